// The catalogue stand-in (lib/VidazAvavizi.so) against the catalogue service
// on 127.0.0.1: every routine answers what the service serves, and every
// failure gives an empty answer within the time-out and a trace line.
#include "companion/catalogue_service_fixture.h"
#include "companion/loader/companion_routines.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "shell/companion_folder.h"
#include "gb_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

namespace {

class CatalogueStandIn : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(service.port(), 0); }

    void write_settings(const std::string& base_url, int timeout_ms = 10000) {
        std::ofstream(folder.path() / "lib/VidazAvavizi.ini")
            << "[Service]\r\nBaseUrl=" << base_url << "\r\nTimeoutMs=" << timeout_ms << "\r\n";
    }
    // The service's own answer to the request the stand-in makes.
    std::string served(const std::string& target) { return service.get(target).body; }
    std::string trace_log() { return platform::read_file(folder.path() / "BIN/config/BUG.log").value_or(""); }

    catalogue_test::CatalogueService service;
    CompanionFolder folder{built_program_folder(), {{"lib/VidazAvavizi.so", "lib/VidazAvavizi.so"}}};
};

}  // namespace

TEST_F(CatalogueStandIn, EveryRoutineAnswersWhatTheServiceServes) {
    write_settings(service.base_url());
    const std::string wind = gb("风");
    struct Case {
        const char* name;
        std::function<std::string()> call;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"sousou", [&] { return companion::sousou(wind, 1); }, "/sousou?keyword=%E9%A3%8E&page=1"},
        {"djkk_so", [&] { return companion::djkk_so(wind, 2); }, "/djkk_so?keyword=%E9%A3%8E&page=2"},
        {"So_qqmusic", [&] { return companion::So_qqmusic("Moon", 1); }, "/So_qqmusic?keyword=Moon&page=1"},
        {"kuwo_so", [&] { return companion::kuwo_so(gb("東"), 1); }, "/kuwo_so?keyword=%E6%9D%B1&page=1"},
        {"kg_sokeyword", [] { return companion::kg_sokeyword(); }, "/kg_sokeyword"},
        {"kg_somi", [] { return companion::kg_somi(); }, "/kg_somi"},
        {"kgnew", [] { return companion::kgnew(1); }, "/kgnew?page=1"},
        {"kg_bsp", [] { return companion::kg_bsp(1); }, "/kg_bsp?page=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = served(c.target);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(c.call(), expected);
    }
    // The resolvers, with a hash and an id the searches gave.
    const std::string row = companion::sousou(wind, 1);
    const size_t second = row.find('|', row.find('|') + 1);
    const std::string song_hash = row.substr(second + 1, row.find('|', second + 1) - second - 1);
    EXPECT_EQ(companion::kgjx(song_hash), served("/kgjx?hash=" + song_hash));
    EXPECT_EQ(companion::kg_hashurl(song_hash), served("/kg_hashurl?hash=" + song_hash));
    EXPECT_NE(companion::kg_hashurl(song_hash), "");
    const std::string djkk = companion::djkk_so(wind, 1);
    const std::string id = djkk.substr(0, djkk.find('|'));
    EXPECT_EQ(companion::djkk_jx(id), served("/djkk_jx?id=" + id));
    EXPECT_NE(companion::djkk_jx(id), "");
}

TEST_F(CatalogueStandIn, WithoutItsSettingsFileEveryAnswerIsEmptyAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(companion::sousou(gb("风"), 1), "");
    EXPECT_EQ(companion::kg_somi(), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(service.request_log(), "");
}

TEST_F(CatalogueStandIn, FailuresGiveEmptyAnswersWithinTheTimeOutAndATraceLine) {
    struct Case {
        const char* name;
        std::string fault;     // a failure rule of the service, or empty
        std::string base_url;  // empty: the service
        const char* reason;    // in the trace line
    };
    const std::vector<Case> cases = {
        {"status 500", "route=kg_somi&status=500", "", "HTTP 500"},
        {"status 404", "route=kg_somi&status=404", "", "HTTP 404"},
        {"stalled past the time-out", "route=kg_somi&delay_ms=5000", "", "Timeout"},
        {"closed unanswered", "route=kg_somi&close=true", "", "kg_somi,"},
        {"cut short", "route=kg_somi&cut_after=3", "", "kg_somi,"},
        {"nobody listening", "", "http://127.0.0.1:1", "kg_somi,"},
        {"not http", "", "file:///etc/passwd", "not http"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.clear_faults();
        if (!c.fault.empty()) {
            ASSERT_TRUE(service.add_fault(c.fault));
        }
        write_settings(c.base_url.empty() ? service.base_url() : c.base_url, 1000);
        std::filesystem::remove(folder.path() / "BIN/config/BUG.log");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(companion::kg_somi(), "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        EXPECT_NE(trace_log().find(c.reason), std::string::npos) << trace_log();
        EXPECT_NE(trace_log().find("Companion=NO,kg_somi"), std::string::npos) << trace_log();
    }
}

TEST_F(CatalogueStandIn, AnAnswerEndsAtItsFirstNulByte) {
    write_settings(service.base_url());
    ASSERT_TRUE(service.add_fault("route=kg_sokeyword&body_hex=967C7C00414243"));
    EXPECT_EQ(companion::kg_sokeyword(), "\x96\x7C|");
}

TEST_F(CatalogueStandIn, AnAnswerOverSixteenMebibytesIsRefusedWhole) {
    write_settings(service.base_url(), 60000);
    ASSERT_TRUE(service.add_fault("route=kuwo_so&keyword=big&rows=200000"));    // about 18 MB
    ASSERT_TRUE(service.add_fault("route=kuwo_so&keyword=large&rows=100000"));  // about 9 MB
    EXPECT_EQ(companion::kuwo_so("big", 1), "");
    EXPECT_NE(trace_log().find("Companion=NO,kuwo_so"), std::string::npos) << trace_log();
    EXPECT_EQ(companion::kuwo_so("large", 1).size(), served("/kuwo_so?keyword=large&page=1").size());
}
