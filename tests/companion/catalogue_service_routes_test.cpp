// The service's answers over HTTP: each routine's rows and fields, paging,
// GB18030 bytes, media with ranges, and pictures.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <memory>

#include "companion/catalogue_service_fixture.h"
#include "companion/catalogue_service_test_data.h"
#include "platform/code_page.h"

namespace catalogue_test {
namespace {

class CatalogueServiceRoutes : public testing::Test {
protected:
    static void SetUpTestSuite() {
        service_ = new CatalogueService({.data_json = small_catalogue_json});
        ASSERT_NE(service_->port(), 0) << "the catalogue service did not start";
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }

    static std::string base() { return service_->base_url(); }
    static CatalogueService* service_;
};

CatalogueService* CatalogueServiceRoutes::service_ = nullptr;

// Splits at `separator` the way the program does: only at character boundaries.
std::vector<std::string> split_gb18030(const std::string& text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    size_t from = 0;
    for (;;) {
        size_t at = from;
        while (at < text.size() && text.compare(at, separator.size(), separator) != 0) {
            at += platform::gb18030_char_length(text, at);
        }
        pieces.push_back(text.substr(from, at - from));
        if (at >= text.size()) break;
        from = at + separator.size();
    }
    return pieces;
}

TEST_F(CatalogueServiceRoutes, EachRoutineAnswersItsRowsInGb18030) {
    struct Case {
        std::string target;
        std::string expected_utf8;
    };
    const std::string b = base();
    const Case cases[] = {
        {"/sousou?keyword=moon&page=1",
         "Lin|東風 <em>Moon</em>|HASHA1|Tide\r\n億安|<em>moon</em> ladder'|HASHA2|Glass"},
        {"/sousou?keyword=moon&page=2", "<em>MOON</em> band|Harbour|HASHA3|墊"},
        {"/sousou?keyword=moon&page=3", ""},
        {"/sousou?keyword=%E6%9D%B1%E9%A2%A8&page=1", "Lin|<em>東風</em> Moon|HASHA1|Tide"},
        {"/sousou?keyword=nothing&page=1", ""},
        {"/djkk_so?keyword=MOON&page=1", "501|東風 Moon|Tide|Lin\r\n502|moon ladder'|Glass|億安"},
        {"/djkk_so?keyword=MOON&page=2", ""},
        {"/So_qqmusic?keyword=lin&page=1", "東風 Moon|Lin|" + b + "/media/a1.mp3"},
        {"/kuwo_so?keyword=moon&page=1", "東風 Moon|Lin|Tide|" + b + "/media/a1.mp3|" + b +
                                             "/picture/a1.png\r\nmoon ladder'|億安|Glass|" + b + "/media/a2.wav|0"},
        {"/kg_sokeyword", "東風|Moon"},
        {"/kg_somi", "億万|Tide|墊"},
        {"/kgnew?page=1",
         "Lin|東風 Moon|HQ|HASHA1|Tide|2026-12-01 08:00:00\r\nMOON band|Harbour|0|HASHA3|墊|2026-11-30 20:00:00"},
        {"/kgnew?page=2", ""},
        {"/kg_bsp?page=1", "Lin|東風 Moon|up 5|HASHA1|Tide"},
        {"/kgjx?hash=HASHA1", b + "/picture/a1.png|" + b + "/media/a1.mp3|[00:01.00]東風起\r\n[00:02.00]Moon"},
        {"/kgjx?hash=HASHA2", "0|0|0"},
        {"/kgjx?hash=UNKNOWN", "0|0|0"},
        {"/kg_hashurl?hash=HASHA2", b + "/media/a2.wav"},
        {"/kg_hashurl?hash=UNKNOWN", ""},
        {"/djkk_jx?id=502", b + "/media/a2.wav"},
        {"/djkk_jx?id=999", ""},
    };
    for (const auto& c : cases) {
        HttpReply reply = service_->get(c.target);
        EXPECT_EQ(reply.status, 200) << c.target;
        EXPECT_EQ(reply.headers["content-type"], "text/plain; charset=GB18030") << c.target;
        EXPECT_EQ(reply.body, platform::utf8_to_gb18030(c.expected_utf8)) << c.target;
    }
}

TEST_F(CatalogueServiceRoutes, TrailBytesStayInsideTheirCharacters) {
    HttpReply reply = service_->get("/sousou?keyword=moon&page=1");
    // 東 and 億 end in 0x7C, so a byte-wise split would see extra fields.
    size_t raw_bars = std::count(reply.body.begin(), reply.body.end(), '|');
    std::vector<std::string> rows = split_gb18030(reply.body, "\r\n");
    ASSERT_EQ(rows.size(), 2u);
    size_t field_bars = 0;
    for (const auto& row : rows) {
        EXPECT_EQ(split_gb18030(row, "|").size(), 4u);
        field_bars += 3;
    }
    EXPECT_GT(raw_bars, field_bars);
    EXPECT_EQ(platform::gb18030_to_utf8(split_gb18030(rows[1], "|")[0]), "億安");
}

TEST_F(CatalogueServiceRoutes, AudioIsServedWholeAndByRange) {
    HttpReply mp3 = service_->get("/media/a1.mp3");
    ASSERT_EQ(mp3.status, 200);
    EXPECT_EQ(mp3.headers["content-type"], "audio/mpeg");
    EXPECT_EQ(mp3.headers["accept-ranges"], "bytes");
    ASSERT_GT(mp3.body.size(), 1000u);
    EXPECT_EQ(static_cast<unsigned char>(mp3.body[0]), 0xFF) << "starts with an MPEG frame";
    EXPECT_EQ(static_cast<unsigned char>(mp3.body[1]) & 0xE0, 0xE0);

    HttpReply wav = service_->get("/media/a2.wav");
    ASSERT_EQ(wav.status, 200);
    const std::string& whole = wav.body;
    ASSERT_EQ(whole.size(), 44u + 44100u * 4u) << "one second of 16-bit stereo";
    EXPECT_EQ(whole.substr(0, 4), "RIFF");
    const std::string size = std::to_string(whole.size());

    struct Case {
        std::string range;
        int status;
        std::string body;
        std::string content_range;
    };
    const Case cases[] = {
        {"bytes=0-3", 206, "RIFF", "bytes 0-3/" + size},
        {"bytes=100-", 206, whole.substr(100), "bytes 100-" + std::to_string(whole.size() - 1) + "/" + size},
        {"bytes=-4", 206, whole.substr(whole.size() - 4),
         "bytes " + std::to_string(whole.size() - 4) + "-" + std::to_string(whole.size() - 1) + "/" + size},
        {"bytes=" + size + "-", 416, "", "bytes */" + size},
        {"bytes=0-1,4-5", 200, whole, ""},
    };
    for (const auto& c : cases) {
        HttpReply reply = service_->get("/media/a2.wav", {"Range: " + c.range});
        EXPECT_EQ(reply.status, c.status) << c.range;
        EXPECT_TRUE(reply.body == c.body) << c.range;
        EXPECT_EQ(reply.headers["content-range"], c.content_range) << c.range;
    }
    HttpReply head = http_exchange(service_->port(), "HEAD /media/a2.wav HTTP/1.1\r\n\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers["content-length"], size);
    EXPECT_TRUE(head.body.empty());

    EXPECT_EQ(service_->get("/media/a1.wav").status, 200) << "either format for any song";
    EXPECT_EQ(service_->get("/media/a1.ogg").status, 404);
    EXPECT_EQ(service_->get("/media/zz.mp3").status, 404);
}

TEST_F(CatalogueServiceRoutes, PicturesDecode) {
    HttpReply reply = service_->get("/picture/a1.png");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.headers["content-type"], "image/png");
    EXPECT_GT(reply.body.size(), 800u) << "large enough for the album cache";
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(reply.body.data()), static_cast<int>(reply.body.size()),
                              &width, &height, &channels, 3),
        stbi_image_free);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 240);
    EXPECT_NE(service_->get("/picture/a3.png").body, reply.body) << "each song has its own picture";
    EXPECT_EQ(service_->get("/picture/a2.png").status, 404) << "a song without a picture";
}

TEST_F(CatalogueServiceRoutes, RedirectsCountDownToTheirTarget) {
    HttpReply last = service_->get("/redirect?to=file%3A%2F%2F%2Fetc%2Fpasswd");
    EXPECT_EQ(last.status, 302);
    EXPECT_EQ(last.headers["location"], "file:///etc/passwd") << "the target as given, whatever its scheme";
    HttpReply first = service_->get("/redirect?hops=3&to=http%3A%2F%2Fx%2Fa%20b");
    EXPECT_EQ(first.status, 302);
    EXPECT_EQ(first.headers["location"], "/redirect?hops=2&to=http%3A%2F%2Fx%2Fa%20b");
    for (const char* bad : {"/redirect", "/redirect?to=", "/redirect?to=x&hops=0", "/redirect?to=x&hops=21",
                            "/redirect?to=x&hops=2x"})
        EXPECT_EQ(service_->get(bad).status, 400) << bad;
}

TEST_F(CatalogueServiceRoutes, RequestLogNamesRouteParametersAndStatus) {
    service_->get("/sousou?keyword=%E6%9D%B1%E9%A2%A8&page=1");
    service_->get("/kgjx");
    service_->get("/media/a2.wav", {"Range: bytes=0-1"});
    std::string log = service_->request_log();
    EXPECT_NE(log.find("sousou\tkeyword=東風&page=1\t200\n"), std::string::npos) << log;
    EXPECT_NE(log.find("kgjx\t\t400\n"), std::string::npos) << log;
    EXPECT_NE(log.find("media/a2.wav\tRange=bytes=0-1\t206\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("_control"), std::string::npos) << "control requests stay out of the log";
}

}  // namespace
}  // namespace catalogue_test
