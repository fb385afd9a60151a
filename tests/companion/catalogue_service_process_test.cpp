// The catalogue service as a process: bad requests never crash it, it serves
// many clients at once, and it ends by itself after its lifetime, when its
// parent dies and on SIGTERM.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "companion/catalogue_service_fixture.h"
#include "companion/catalogue_service_test_data.h"
#include "platform/code_page.h"

namespace catalogue_test {
namespace {

bool exited_cleanly(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

TEST(CatalogueServiceProcess, BadRequestsGetAClearStatusAndTheServiceGoesOn) {
    CatalogueService service({.data_json = small_catalogue_json});
    ASSERT_NE(service.port(), 0);
    struct Case {
        const char* name;
        std::string raw;
        int status;
    };
    const Case cases[] = {
        {"unknown_route", "GET /nope HTTP/1.1\r\n\r\n", 404},
        {"missing_keyword", "GET /sousou?page=1 HTTP/1.1\r\n\r\n", 400},
        {"missing_page", "GET /djkk_so?keyword=a HTTP/1.1\r\n\r\n", 400},
        {"page_zero", "GET /sousou?keyword=a&page=0 HTTP/1.1\r\n\r\n", 400},
        {"page_text", "GET /kgnew?page=abc HTTP/1.1\r\n\r\n", 400},
        {"missing_hash", "GET /kgjx HTTP/1.1\r\n\r\n", 400},
        {"missing_id", "GET /djkk_jx HTTP/1.1\r\n\r\n", 400},
        {"oversized_keyword", "GET /sousou?keyword=" + std::string(600, 'a') + "&page=1 HTTP/1.1\r\n\r\n", 414},
        {"oversized_target", "GET /" + std::string(5000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"oversized_head", "GET /kg_somi HTTP/1.1\r\nX: " + std::string(40000, 'y') + "\r\n\r\n", 431},
        {"post", "POST /kg_somi HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405},
        {"put", "PUT /kg_somi HTTP/1.1\r\n\r\n", 405},
        {"garbage", "\x01\x02\x03\r\n\r\n", 400},
        {"not_utf8", "GET /sousou?keyword=%FF&page=1 HTTP/1.1\r\n\r\n", 400},
        {"unknown_control", "POST /_control/nope HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(service.port()) +
                                "\r\n\r\n", 404},
        {"bad_picture_name", "GET /picture/..%2Fetc.png HTTP/1.1\r\n\r\n", 404},
    };
    for (const auto& c : cases) {
        HttpReply reply = http_exchange(service.port(), c.raw);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_FALSE(reply.body.empty()) << c.name << ": says why";
    }
    // A client that sends half a request and goes away.
    http_exchange(service.port(), "GET /kg_s", 200);
    EXPECT_EQ(service.get("/kg_somi").body, platform::utf8_to_gb18030("億万|Tide|墊"));
    EXPECT_TRUE(exited_cleanly(service.stop())) << "SIGTERM ends it cleanly";
}

// Also run under ThreadSanitizer, service included.
TEST(ThreadedCatalogueService, ServesEightClientsAtOnce) {
    CatalogueService service({.data_json = small_catalogue_json});
    ASSERT_NE(service.port(), 0);
    ASSERT_TRUE(service.add_fault("route=kg_bsp&delay_ms=20"));
    const std::string search = service.get("/sousou?keyword=moon&page=1").body;
    const std::string chart = service.get("/kg_bsp?page=1").body;
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int client = 0; client < 8; ++client) {
        clients.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                if (service.get("/sousou?keyword=moon&page=1").body != search) ++wrong;
                if (service.get("/kg_bsp?page=1").body != chart) ++wrong;
                // The first clients here make the tone together.
                if (service.get("/media/a2.wav").body.size() != 44u + 44100u * 4u) ++wrong;
            }
        });
    }
    for (auto& client : clients) client.join();
    EXPECT_EQ(wrong, 0);
    const std::string log = service.request_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 + 8 * 10 * 3) << "every request logged once";
    EXPECT_TRUE(exited_cleanly(service.stop())) << "a sanitizer report in the service fails its exit";
}

TEST(CatalogueServiceProcess, EndsAfterItsLifetime) {
    CatalogueService service({.data_json = small_catalogue_json, .lifetime_seconds = 0.3});
    ASSERT_NE(service.port(), 0);
    EXPECT_TRUE(exited_cleanly(service.wait(10000)));
}

TEST(CatalogueServiceProcess, EndsWhenItsParentDies) {
    // Orphans come back to this process, so it can reap the service.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::string program = catalogue_service_program();
    std::string data = demo_catalogue_path();
    std::vector<char*> argv = {
        program.data(), const_cast<char*>("--port"),     const_cast<char*>("0"),  const_cast<char*>("--data"),
        data.data(),    const_cast<char*>("--lifetime"), const_cast<char*>("60"), nullptr};
    int port_pipe[2], report_pipe[2];
    ASSERT_EQ(pipe(port_pipe), 0);
    ASSERT_EQ(pipe(report_pipe), 0);

    // The parent-to-be starts the service, waits until it runs, reports its
    // process id and dies. Only async-signal-safe calls after fork.
    pid_t parent = fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        pid_t child = fork();
        if (child == 0) {
            dup2(port_pipe[1], STDOUT_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        char byte;
        while (read(port_pipe[0], &byte, 1) == 1 && byte != '\n') {
        }
        ssize_t written = write(report_pipe[1], &child, sizeof child);
        _exit(written == sizeof child ? 0 : 1);
    }
    close(port_pipe[1]);
    close(report_pipe[1]);
    pid_t service = 0;
    ASSERT_EQ(read(report_pipe[0], &service, sizeof service), static_cast<ssize_t>(sizeof service));
    close(port_pipe[0]);
    close(report_pipe[0]);
    ASSERT_TRUE(wait_for_exit(parent, 10000));

    std::optional<int> status = wait_for_exit(service, 10000);
    if (!status) kill(service, SIGKILL);
    EXPECT_TRUE(exited_cleanly(status));
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(CatalogueServiceProcess, RefusesABrokenDataFile) {
    CatalogueService service({.data_json = R"({"songs": [{"id": "a", "title": "x|y", "artist": "b", "album": "c"}]})"});
    EXPECT_EQ(service.port(), 0);
    std::optional<int> status = service.wait(10000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0);
}

TEST(CatalogueServiceProcess, DemoCatalogueFillsSeveralPagesChartsAndWords) {
    CatalogueService service;
    ASSERT_NE(service.port(), 0);
    auto rows = [&](const std::string& target) {
        std::string body = service.get(target).body;
        size_t count = body.empty() ? 0 : 1;
        for (size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at + 2)) ++count;
        return count;
    };
    EXPECT_EQ(rows("/sousou?keyword=%E9%A3%8E&page=1"), 10u);
    EXPECT_EQ(rows("/sousou?keyword=%E9%A3%8E&page=3"), 5u);
    EXPECT_EQ(rows("/sousou?keyword=%E9%A3%8E&page=4"), 0u);
    EXPECT_EQ(rows("/kgnew?page=1"), 10u);
    EXPECT_EQ(rows("/kg_bsp?page=1"), 10u);
    EXPECT_FALSE(service.get("/kg_sokeyword").body.empty());
    EXPECT_FALSE(service.get("/kg_somi").body.empty());
}

int connect_idle_client(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

TEST(CatalogueServiceProcess, BoundsConnectionsAndIdleClients) {
    CatalogueService service(
        {.data_json = small_catalogue_json, .extra_arguments = {"--max-connections", "1", "--io-timeout-ms", "300"}});
    ASSERT_NE(service.port(), 0);
    int idle = connect_idle_client(service.port());
    EXPECT_EQ(service.get("/kg_somi").status, 503) << "the idle client holds the only connection";
    char byte;
    EXPECT_EQ(recv(idle, &byte, 1, 0), 0) << "the service drops a client that sends nothing";
    close(idle);

    int half = connect_idle_client(service.port());
    send(half, "GET /kg_somi HTTP/1.1\r\n", 23, MSG_NOSIGNAL);
    std::string answer;
    char buffer[256];
    for (ssize_t got; (got = recv(half, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    close(half);
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 408") << "a request left half-sent times out";
    EXPECT_EQ(service.get("/kg_somi").status, 200) << "a closed connection makes room at once";
}

TEST(CatalogueServiceProcess, ControlRoutesTakeOnlyAPostThatNamesTheService) {
    CatalogueService service({.data_json = small_catalogue_json});
    ASSERT_NE(service.port(), 0);
    const std::string rule = "/_control/fault?route=kg_somi&status=500";
    EXPECT_EQ(service.get(rule).status, 405);
    EXPECT_EQ(service.post(rule, {"Host: rebound.example:" + std::to_string(service.port())}).status, 403);
    EXPECT_EQ(service.post(rule, {"Host: 127.0.0.1:1"}).status, 403);
    EXPECT_EQ(http_exchange(service.port(), "POST " + rule + " HTTP/1.0\r\n\r\n").status, 403) << "no Host";
    EXPECT_EQ(service.get("/kg_somi").status, 200) << "no refused request added its rule";
    EXPECT_EQ(service.post(rule).status, 200);
    EXPECT_EQ(service.get("/kg_somi").status, 500);
}

TEST(CatalogueServiceProcess, UrlsInAnswersNameTheServiceWhateverTheHost) {
    CatalogueService service({.data_json = small_catalogue_json});
    ASSERT_NE(service.port(), 0);
    for (const char* host : {"Host: rebound.example:80", "Host: a b/c@d", "X-No-Host: 1"}) {
        HttpReply reply = service.get("/So_qqmusic?keyword=moon&page=1", {host});
        ASSERT_EQ(reply.status, 200) << host;
        EXPECT_NE(reply.body.find(service.base_url() + "/media/a1.mp3"), std::string::npos) << host;
        EXPECT_EQ(reply.body.find("rebound"), std::string::npos) << host;
        EXPECT_EQ(reply.body.find("a b"), std::string::npos) << host;
    }
}

TEST(CatalogueServiceProcess, ASlowReaderLosesItsConnectionAtTheAnswerDeadline) {
    // A minute of WAV (10 MB) read at 80 KB/s would hold the only connection
    // for two minutes; the answer's deadline ends it after 300 ms.
    CatalogueService service({.data_json = R"({"songs": [{"id": "long", "title": "t", "artist": "a", "album": "b",
                                                          "audio": "wav", "seconds": 60}]})",
                              .extra_arguments = {"--max-connections", "1", "--io-timeout-ms", "300"}});
    ASSERT_NE(service.port(), 0);
    ASSERT_EQ(service.get("/media/long.wav", {"Range: bytes=0-0"}).status, 206) << "the tone is made";
    int slow = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int small_buffer = 4096;
    setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &small_buffer, sizeof small_buffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(service.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /media/long.wav HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(send(slow, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    std::atomic<bool> stop{false};
    std::atomic<size_t> received{0};
    std::thread reader([&] {
        char buffer[4096];
        while (!stop) {
            ssize_t got = recv(slow, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) break;
            if (got > 0) received += static_cast<size_t>(got);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (received == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int status = 0;
    while ((status = service.get("/kg_somi").status) != 200 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop = true;
    reader.join();
    close(slow);
    EXPECT_EQ(status, 200) << "the slow reader still held the only connection";
    EXPECT_LT(received, size_t{44100 * 4 * 60 / 2}) << "the reader was slower than the answer";
}

// Whether /proc/net/tcp lists a listening socket on `port` at 127.0.0.1 only.
bool listens_on_loopback_only(uint16_t port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    char wanted_port[8];
    std::snprintf(wanted_port, sizeof wanted_port, ":%04X", port);
    bool loopback = false;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state != "0A" || local.size() < 5 || local.substr(local.size() - 5) != wanted_port) continue;
        if (local.substr(0, 8) != "0100007F") return false;
        loopback = true;
    }
    return loopback;
}

TEST(CatalogueServiceProcess, ListensOnLoopbackUnlessToldOtherwise) {
    CatalogueService service({.data_json = small_catalogue_json, .address = ""});
    ASSERT_NE(service.port(), 0);
    EXPECT_TRUE(listens_on_loopback_only(service.port()));
}

}  // namespace
}  // namespace catalogue_test
