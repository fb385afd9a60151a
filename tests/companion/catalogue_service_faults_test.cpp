// Each failure rule of the catalogue service does what it says, from the
// control route and from the data file.
#include <gtest/gtest.h>

#include <chrono>

#include "companion/catalogue_service_fixture.h"
#include "companion/catalogue_service_test_data.h"
#include "platform/code_page.h"
#include "gb_text.h"

namespace catalogue_test {
namespace {

class CatalogueServiceFaults : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(service_.port(), 0) << "the catalogue service did not start"; }

    CatalogueService service_{{.data_json = small_catalogue_json}};
};

TEST_F(CatalogueServiceFaults, StatusRuleAnswersOnlyItsRoute) {
    ASSERT_TRUE(service_.add_fault("route=kgjx&status=500"));
    EXPECT_EQ(service_.get("/kgjx?hash=HASHA1").status, 500);
    EXPECT_EQ(service_.get("/kg_hashurl?hash=HASHA1").status, 200);
}

TEST_F(CatalogueServiceFaults, RulesMatchByKeywordIdAndPage) {
    ASSERT_TRUE(service_.add_fault("route=sousou&keyword=moon&page=2&status=503"));
    ASSERT_TRUE(service_.add_fault("route=kgjx&id=HASHA2&status=404"));
    EXPECT_EQ(service_.get("/sousou?keyword=moon&page=1").status, 200);
    EXPECT_EQ(service_.get("/sousou?keyword=moon&page=2").status, 503);
    EXPECT_EQ(service_.get("/sousou?keyword=lin&page=2").status, 200);
    EXPECT_EQ(service_.get("/kgjx?hash=HASHA1").status, 200);
    EXPECT_EQ(service_.get("/kgjx?hash=HASHA2").status, 404);
}

TEST_F(CatalogueServiceFaults, CloseRuleDropsTheConnectionUnanswered) {
    ASSERT_TRUE(service_.add_fault("route=sousou&keyword=moon&close=true"));
    HttpReply reply = service_.get("/sousou?keyword=moon&page=1");
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.headers.empty());
    EXPECT_EQ(service_.get("/sousou?keyword=lin&page=1").status, 200);
    EXPECT_NE(service_.request_log().find("sousou\tkeyword=moon&page=1\t0\n"), std::string::npos);
}

TEST_F(CatalogueServiceFaults, DelayRuleHoldsTheAnswerBack) {
    ASSERT_TRUE(service_.add_fault("route=kg_somi&delay_ms=150"));
    auto start = std::chrono::steady_clock::now();
    HttpReply reply = service_.get("/kg_somi");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(reply.body, gb("億万|Tide|墊"));
}

TEST_F(CatalogueServiceFaults, TrickleRuleSendsTheBodyInPieces) {
    ASSERT_TRUE(service_.add_fault("route=kg_somi&trickle_bytes=2&trickle_interval_ms=15"));
    auto start = std::chrono::steady_clock::now();
    HttpReply reply = service_.get("/kg_somi");
    EXPECT_EQ(reply.body, gb("億万|Tide|墊"));
    EXPECT_TRUE(reply.complete());
    // Six pieces, five pauses between them; how many reads they take depends
    // on how busy the machine is.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5 * 15));
}

TEST_F(CatalogueServiceFaults, CutRuleEndsTheBodyShortOfItsLength) {
    ASSERT_TRUE(service_.add_fault("route=kgnew&cut_after=5"));
    ASSERT_TRUE(service_.add_fault("route=media&id=a2&cut_after=100"));
    HttpReply chart = service_.get("/kgnew?page=1");
    EXPECT_EQ(chart.body, "Lin|\x96");  // the cut falls inside 東 (96 7C)
    EXPECT_FALSE(chart.complete());
    HttpReply audio = service_.get("/media/a2.wav");
    EXPECT_EQ(audio.body.size(), 100u);
    EXPECT_EQ(audio.headers["content-length"], std::to_string(44 + 44100 * 4));
}

TEST_F(CatalogueServiceFaults, RawBodyRuleSendsHostileBytesUnchanged) {
    // NUL, CR inside a field, and the trail bytes 0x7C (東 96 7C) and 0x5C (81 5C).
    const std::string hostile = std::string(1, '\0') + "AB|B\rC|\x96\x7C\x81\x5C|0\r\n";
    ASSERT_TRUE(service_.add_fault("route=kgjx&id=HASHA1&body_hex=0041427C420D437C967C815C7C300D0A"));
    EXPECT_EQ(service_.get("/kgjx?hash=HASHA1").body, hostile);
    EXPECT_EQ(service_.get("/kgjx?hash=HASHA2").body, "0|0|0");
}

TEST_F(CatalogueServiceFaults, RowsRuleGeneratesThatManyRowsInTheRoutineFormat) {
    ASSERT_TRUE(service_.add_fault("route=sousou&rows=1000"));
    ASSERT_TRUE(service_.add_fault("route=kg_somi&rows=7"));
    HttpReply search = service_.get("/sousou?keyword=x&page=1");
    std::string_view body = search.body;
    size_t rows = 0;
    for (size_t from = 0; from <= body.size(); ++rows) {
        size_t end = body.find("\r\n", from);
        std::string_view row = body.substr(from, end == std::string_view::npos ? end : end - from);
        size_t fields = 1;
        for (size_t at = platform::find_ascii(row, '|'); at != std::string_view::npos;
             at = platform::find_ascii(row, '|', at + 1)) {
            ++fields;
        }
        EXPECT_EQ(fields, 4u) << row;
        if (end == std::string_view::npos) {
            ++rows;
            break;
        }
        from = end + 2;
    }
    EXPECT_EQ(rows, 1000u);
    HttpReply words = service_.get("/kg_somi");
    EXPECT_EQ(std::count(words.body.begin(), words.body.end(), '|'), 6);
}

TEST_F(CatalogueServiceFaults, TimesLimitsHowOftenARuleApplies) {
    ASSERT_TRUE(service_.add_fault("route=kg_somi&status=500&times=1"));
    EXPECT_EQ(service_.get("/kg_somi").status, 500);
    EXPECT_EQ(service_.get("/kg_somi").status, 200);
}

TEST_F(CatalogueServiceFaults, ClearRemovesEveryRule) {
    ASSERT_TRUE(service_.add_fault("status=500"));
    EXPECT_EQ(service_.get("/kg_sokeyword").status, 500);
    ASSERT_TRUE(service_.clear_faults());
    EXPECT_EQ(service_.get("/kg_sokeyword").status, 200);
}

TEST_F(CatalogueServiceFaults, BadRuleIsRefused) {
    HttpReply reply = service_.post("/_control/fault?route=kgjx&colour=red");
    EXPECT_EQ(reply.status, 400);
    EXPECT_NE(reply.body.find("colour"), std::string::npos);
    EXPECT_EQ(service_.get("/kgjx?hash=HASHA1").status, 200);
}

TEST(CatalogueServiceDataFaults, RulesFromTheDataFileApplyFromTheStart) {
    CatalogueService service({.data_json = R"({
    "hot_keywords": ["a"],
    "faults": [{"route": "kg_sokeyword", "status": 503, "times": 1},
               {"route": "kg_somi", "body_hex": "7C7C"}]})"});
    ASSERT_NE(service.port(), 0);
    EXPECT_EQ(service.get("/kg_sokeyword").status, 503);
    EXPECT_EQ(service.get("/kg_sokeyword").body, "a");
    EXPECT_EQ(service.get("/kg_somi").body, "||");
}

}  // namespace
}  // namespace catalogue_test
