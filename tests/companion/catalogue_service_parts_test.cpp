// The service's pure parts: request parsing, byte ranges, failure rules,
// data-file checks and highlight tags.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "byte_range.h"
#include "catalogue.h"
#include "catalogue_routes.h"
#include "fault_rule.h"
#include "http_request.h"
#include "platform/percent_encoding.h"
#include "route_access.h"

namespace catalogue {
namespace {

struct RequestCase {
    const char* name;
    std::string head;
    int status;
};

TEST(CatalogueServiceRequest, RefusesBadRequestsWithClearStatus) {
    const std::string long_value(600, 'x');
    const RequestCase cases[] = {
        {"plain_get", "GET /sousou?keyword=a&page=1 HTTP/1.1\r\nHost: h\r\n\r\n", 0},
        {"head", "HEAD /media/a.mp3 HTTP/1.0\r\n\r\n", 0},
        {"post", "POST /_control/clear HTTP/1.1\r\n\r\n", 0},
        {"put", "PUT /sousou HTTP/1.1\r\n\r\n", 405},
        {"two_hosts", "GET /kg_somi HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
        {"http2", "GET / HTTP/2.0\r\n\r\n", 505},
        {"no_path", "GET sousou HTTP/1.1\r\n\r\n", 400},
        {"garbage", "GARBAGE\r\n\r\n", 400},
        {"broken_escape", "GET /sousou?keyword=%G1 HTTP/1.1\r\n\r\n", 400},
        {"short_escape", "GET /sousou?keyword=%4 HTTP/1.1\r\n\r\n", 400},
        {"not_utf8", "GET /sousou?keyword=%FF HTTP/1.1\r\n\r\n", 400},
        {"overlong_utf8", "GET /sousou?keyword=%C0%AF HTTP/1.1\r\n\r\n", 400},
        {"long_value", "GET /sousou?keyword=" + long_value + " HTTP/1.1\r\n\r\n", 414},
        {"long_target", "GET /" + std::string(5000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"body", "GET /kg_somi HTTP/1.1\r\nContent-Length: 5\r\n\r\n", 413},
        {"chunked", "GET /kg_somi HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"header_without_colon", "GET /kg_somi HTTP/1.1\r\nbroken\r\n\r\n", 400},
        {"huge_head", "GET /kg_somi HTTP/1.1\r\nX: " + std::string(20000, 'y') + "\r\n\r\n", 431},
        {"nul_in_path", "GET /kg%00somi HTTP/1.1\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_http_request(c.head).status, c.status) << c.name;
    }
}

TEST(CatalogueServiceRequest, ControlRoutesTakeOnlyAPostThatNamesTheService) {
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        const char* host;
        int status;
    };
    const Case cases[] = {
        {"control post", "POST", "/_control/fault", "127.0.0.1:8080", 0},
        {"control get", "GET", "/_control/clear", "127.0.0.1:8080", 405},
        {"control head", "HEAD", "/_control/log", "127.0.0.1:8080", 405},
        {"another host", "POST", "/_control/clear", "rebound.example:8080", 403},
        {"another port", "POST", "/_control/clear", "127.0.0.1:80", 403},
        {"no host", "POST", "/_control/clear", "", 403},
        {"data get, any host", "GET", "/sousou", "rebound.example", 0},
        {"media head", "HEAD", "/media/a1.mp3", "", 0},
        {"data post", "POST", "/kg_somi", "127.0.0.1:8080", 405},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.method = c.method;
        request.path = c.path;
        request.host = c.host;
        RouteAccess access = check_route_access(request, "127.0.0.1:8080");
        EXPECT_EQ(access.status, c.status) << c.name;
        EXPECT_EQ(access.reason.empty(), c.status == 0) << c.name;
    }
}

TEST(CatalogueServiceRequest, DecodesPathQueryAndHeaders) {
    ParsedRequest parsed = parse_http_request(
        "GET /sousou?keyword=%E6%9D%B1+%E9%A2%A8&page=2&&flag HTTP/1.1\r\nhost:  127.0.0.1:80 \r\nRANGE: "
        "bytes=1-2\r\n\r\n");
    ASSERT_EQ(parsed.status, 0) << parsed.reason;
    const HttpRequest& request = parsed.request;
    EXPECT_EQ(request.path, "/sousou");
    EXPECT_EQ(request.parameter("keyword"), "東 風");
    EXPECT_EQ(request.parameter("page"), "2");
    EXPECT_EQ(request.parameter("flag"), "");
    EXPECT_EQ(request.parameter("missing"), std::nullopt);
    EXPECT_EQ(request.host, "127.0.0.1:80");
    EXPECT_EQ(request.range, "bytes=1-2");
}

TEST(CatalogueServiceRequest, PercentEncodingRoundTrips) {
    const std::string text = "東風 a+b/c?&=%";
    EXPECT_EQ(platform::percent_decoded(platform::percent_encoded(text), true), text);
}

TEST(CatalogueServiceRange, ResolvesSingleRanges) {
    struct Case {
        const char* header;
        RangeOutcome outcome;
        size_t first, last;
    };
    const Case cases[] = {
        {"", RangeOutcome::Whole, 0, 0},
        {"bytes=0-3", RangeOutcome::Partial, 0, 3},
        {"bytes=10-", RangeOutcome::Partial, 10, 99},
        {"bytes=90-500", RangeOutcome::Partial, 90, 99},
        {"bytes=-4", RangeOutcome::Partial, 96, 99},
        {"bytes=-500", RangeOutcome::Partial, 0, 99},
        {"bytes=100-", RangeOutcome::Unsatisfiable, 0, 0},
        {"bytes=-0", RangeOutcome::Unsatisfiable, 0, 0},
        {"bytes=5-2", RangeOutcome::Whole, 0, 0},
        {"bytes=0-1,5-6", RangeOutcome::Whole, 0, 0},
        {"items=0-1", RangeOutcome::Whole, 0, 0},
        {"bytes=x-1", RangeOutcome::Whole, 0, 0},
        {"bytes=99999999999999999999999-", RangeOutcome::Whole, 0, 0},
    };
    for (const auto& c : cases) {
        ByteRange range = resolve_byte_range(c.header, 100);
        EXPECT_EQ(range.outcome, c.outcome) << c.header;
        if (c.outcome == RangeOutcome::Partial) {
            EXPECT_EQ(range.first, c.first) << c.header;
            EXPECT_EQ(range.last, c.last) << c.header;
        }
    }
}

TEST(CatalogueServiceFaultRule, ParsesRuleFieldsAndRefusesBadOnes) {
    std::string error;
    auto rule = parse_fault_rule({{"route", "kgjx"},
                                  {"id", "H"},
                                  {"page", "2"},
                                  {"delay_ms", "5"},
                                  {"close", "true"},
                                  {"status", "503"},
                                  {"body_hex", "00FF7c"},
                                  {"rows", "3"},
                                  {"cut_after", "1"},
                                  {"trickle_interval_ms", "4"},
                                  {"times", "2"}},
                                 error);
    ASSERT_TRUE(rule) << error;
    EXPECT_EQ(rule->route, "kgjx");
    EXPECT_EQ(rule->page, 2);
    EXPECT_TRUE(rule->close);
    EXPECT_EQ(rule->body, std::string("\0\xFF|", 3));
    EXPECT_EQ(rule->trickle_bytes, 1) << "an interval alone trickles byte by byte";
    EXPECT_EQ(rule->times, 2);

    const FieldList bad[] = {{{"colour", "red"}},  {{"status", "99"}},    {{"status", "abc"}},
                             {{"delay_ms", "-1"}}, {{"body_hex", "abc"}}, {{"body_hex", "zz"}},
                             {{"close", "yes"}},   {{"times", "0"}},      {{"page", "0"}}};
    for (const auto& fields : bad) {
        EXPECT_FALSE(parse_fault_rule(fields, error)) << fields.front().first << "=" << fields.front().second;
        EXPECT_FALSE(error.empty());
    }
}

TEST(CatalogueServiceFaultRule, MatchesByRouteKeywordIdAndPage) {
    struct Case {
        const char* name;
        FaultRule rule;
        bool matches;
    };
    const RouteCall call{"sousou", "東風", "", 2};
    const Case cases[] = {
        {"any", FaultRule{}, true},
        {"star", FaultRule{.route = "*"}, true},
        {"route", FaultRule{.route = "sousou"}, true},
        {"other_route", FaultRule{.route = "kgjx"}, false},
        {"keyword", FaultRule{.route = "sousou", .keyword = "東風"}, true},
        {"other_keyword", FaultRule{.keyword = "東"}, false},
        {"page", FaultRule{.page = 2}, true},
        {"other_page", FaultRule{.page = 1}, false},
        {"id", FaultRule{.id = "H1"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rule_matches(c.rule, call), c.matches) << c.name;
}

TEST(CatalogueServiceData, RefusesEntriesThatBreakTheFormat) {
    const char* bad[] = {
        "[]",
        "{\"songs\": [{\"id\": \"a\", \"title\": \"x|y\", \"artist\": \"b\", \"album\": \"c\"}]}",
        "{\"songs\": [{\"id\": \"a\", \"title\": \"x\\r\\ny\", \"artist\": \"b\", \"album\": \"c\"}]}",
        "{\"songs\": [{\"id\": \"a\", \"title\": \"x\", \"artist\": \"b\"}]}",
        "{\"songs\": [{\"id\": \"../a\", \"title\": \"x\", \"artist\": \"b\", \"album\": \"c\"}]}",
        "{\"songs\": [{\"id\": \"a\", \"title\": \"x\", \"artist\": \"b\", \"album\": \"c\"},"
        " {\"id\": \"a\", \"title\": \"y\", \"artist\": \"b\", \"album\": \"c\"}]}",
        "{\"songs\": [{\"id\": \"a\", \"title\": \"x\", \"artist\": \"b\", \"album\": \"c\", \"audio\": \"ogg\"}]}",
        "{\"songs\": [{\"id\": \"a\", \"title\": \"x\", \"artist\": \"b\", \"album\": \"c\", \"lyric\": [\"a|b\"]}]}",
        "{\"songs\": [{\"id\": \"a\", \"title\": \"x\", \"artist\": \"b\", \"album\": \"c\", \"sources\": "
        "[\"radio\"]}]}",
        "{\"hot_keywords\": [\"a|b\"]}",
        "{\"page_size\": 0}",
        "{\"faults\": [{\"route\": \"kgjx\", \"status\": 1000}]}",
    };
    for (const char* json : bad) EXPECT_THROW(load_catalogue(json), CatalogueError) << json;
}

TEST(CatalogueServiceData, DerivesMissingHashesAndIds) {
    Catalogue catalogue = load_catalogue(
        "{\"songs\": [{\"id\": \"a\", \"title\": \"x\", \"artist\": \"b\", \"album\": \"c\"},"
        " {\"id\": \"b\", \"title\": \"y\", \"artist\": \"b\", \"album\": \"c\"}]}");
    ASSERT_EQ(catalogue.songs.size(), 2u);
    EXPECT_EQ(catalogue.songs[0].hash.size(), 32u);
    EXPECT_NE(catalogue.songs[0].hash, catalogue.songs[1].hash);
    EXPECT_NE(catalogue.songs[0].djkk_id, catalogue.songs[1].djkk_id);
    EXPECT_NE(catalogue.songs[0].tone_hz, catalogue.songs[1].tone_hz);
    EXPECT_EQ(catalogue.find_by_hash(catalogue.songs[1].hash), &catalogue.songs[1]);
}

TEST(CatalogueServiceData, DemoCatalogueLoads) {
    std::ifstream file(std::string(PLAYER_PROGRAM_DIR) + "/catalogue_demo.json");
    std::stringstream text;
    text << file.rdbuf();
    Catalogue catalogue = load_catalogue(text.str());
    EXPECT_GE(catalogue.songs.size(), 30u);
    EXPECT_FALSE(catalogue.hot_keywords.empty());
    EXPECT_FALSE(catalogue.ranking_keywords.empty());
}

TEST(CatalogueServiceHighlight, WrapsEveryMatchIgnoringAsciiCase) {
    struct Case {
        const char* text;
        const char* keyword;
        const char* expected;
    };
    const Case cases[] = {
        {"Moon moon", "MOON", "<em>Moon</em> <em>moon</em>"},
        {"東風東風", "東風", "<em>東風</em><em>東風</em>"},
        {"Harbour", "moon", "Harbour"},
        {"Harbour", "", "Harbour"},
        {"a b", " ", "a<em> </em>b"},
    };
    for (const auto& c : cases) EXPECT_EQ(emphasise(c.text, c.keyword), c.expected) << c.text;
}

}  // namespace
}  // namespace catalogue
