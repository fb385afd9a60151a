#include "platform/desktop/file_chooser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/fake_zenity.h"
#include "platform/desktop/file_chooser_parts.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace {

using fake_zenity::FakeZenity;
using platform::ChooserAnswer;
using platform::ChooserKind;
using platform::ChooserRequest;
using platform::ChooserResult;
using Strings = std::vector<std::string>;

// ---- the pure pieces ----------------------------------------------------------

TEST(FileChooserParts, UrisArePercentDecodedToBytes) {
    struct Case {
        const char* name;
        std::string uri;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"plain", "file:///home/u/a.mp3", "/home/u/a.mp3"},
        {"escapes", "file:///home/u/Don%27t%20Stop%0A.mp3", "/home/u/Don't Stop\n.mp3"},
        {"utf-8 bytes", "file:///m/%E6%9D%B1.mp3", "/m/\xE6\x9D\xB1.mp3"},
        {"not utf-8", "file:///m/%B6%AB.mp3", "/m/\xB6\xAB.mp3"},
        {"authority", "file://localhost/x/y", "/x/y"},
        {"other scheme", "https://host/x", std::nullopt},
        {"broken escape", "file:///x%2", std::nullopt},
        {"bad hex", "file:///x%zz", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::path_of_file_uri(c.uri), c.path) << c.name;
}

TEST(FileChooserParts, ZenityOutputSplitsAtDoubleSlashes) {
    struct Case {
        const char* name;
        std::string output;
        Strings paths;
    };
    const Case cases[] = {
        {"one", "/a/b.mp3\n", {"/a/b.mp3"}},
        {"several", "/a/b.mp3///a/c.mp3\n", {"/a/b.mp3", "/a/c.mp3"}},
        {"line break in a name", "/a/x\ny.mp3///a/z\n.mp3\n", {"/a/x\ny.mp3", "/a/z\n.mp3"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::split_zenity_output(c.output), c.paths) << c.name;
}

TEST(FileChooserParts, PatternsInBothCases) {
    EXPECT_EQ(platform::pattern_in_both_cases("*.Mp3"), (Strings{"*.mp3", "*.MP3"}));
    EXPECT_EQ(platform::pattern_in_both_cases("*.*"), (Strings{"*.*"}));
}

TEST(FileChooserParts, ZenityArguments) {
    ChooserRequest request{.title = "T", .initial_folder = "/m", .filters = {{"Audio", {"*.mp3", "*.wav"}}},
                           .parent_x11_window = 0x1234};
    EXPECT_EQ(platform::zenity_arguments(ChooserKind::Folder, request),
              (Strings{"--file-selection", "--title=T", "--directory", "--filename=/m/", "--modal", "--attach=4660"}));
    request.parent_x11_window = 0;
    request.initial_folder.clear();
    EXPECT_EQ(platform::zenity_arguments(ChooserKind::Files, request),
              (Strings{"--file-selection", "--title=T", "--multiple", "--separator=//",
                       "--file-filter=Audio | *.mp3 *.MP3 *.wav *.WAV"}));
}

TEST(FileChooserParts, TheChooserAnswersInUtf8WhateverTheCallersLocale) {
    const Strings utf8_forced = {"PATH=/bin", "LC_ALL=C.UTF-8"};
    struct Case {
        const char* name;
        Strings caller;
        Strings chooser;
    };
    const Case cases[] = {
        {"no locale at all", {"PATH=/bin"}, utf8_forced},
        {"LANG in UTF-8", {"PATH=/bin", "LANG=zh_CN.UTF-8"}, {"PATH=/bin", "LANG=zh_CN.UTF-8"}},
        {"spelled utf8", {"LANG=en_US.utf8"}, {"LANG=en_US.utf8"}},
        {"LANG in GB18030", {"PATH=/bin", "LANG=zh_CN.GB18030"}, {"PATH=/bin", "LANG=zh_CN.GB18030", "LC_ALL=C.UTF-8"}},
        {"LC_ALL C over a UTF-8 LANG", {"LANG=C.UTF-8", "PATH=/bin", "LC_ALL=C"}, {"LANG=C.UTF-8", "PATH=/bin", "LC_ALL=C.UTF-8"}},
        {"LC_CTYPE decides before LANG", {"LC_CTYPE=POSIX", "LANG=C.UTF-8"}, {"LC_CTYPE=POSIX", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}},
        {"an empty LC_ALL counts as unset", {"LC_ALL=", "LANG=C.UTF-8"}, {"LC_ALL=", "LANG=C.UTF-8"}},
        {"a name that only starts alike", {"LC_ALLX=C.UTF-8", "LANG=C"}, {"LC_ALLX=C.UTF-8", "LANG=C", "LC_ALL=C.UTF-8"}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::chooser_environment(c.caller), c.chooser) << c.name;
}

TEST(FileChooserParts, RequestPathFollowsTheSenderAndToken) {
    EXPECT_EQ(platform::portal_request_path(":1.42", "player7"),
              "/org/freedesktop/portal/desktop/request/1_42/player7");
}

// ---- a portal on a private bus --------------------------------------------------

struct PortalScript {
    uint32_t version = 4;
    uint32_t response = 0;
    Strings uris;
};

// org.freedesktop.portal.Desktop with a FileChooser that answers every
// OpenFile at once from the script and records the options it was given.
class FakePortal {
public:
    FakePortal(const std::string& address, PortalScript script) : script_(std::move(script)) {
        sd_bus_new(&bus_);
        sd_bus_set_address(bus_, address.c_str());
        sd_bus_set_bus_client(bus_, 1);
        sd_bus_start(bus_);
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", on_open_file, 0),
            SD_BUS_PROPERTY("version", "u", on_version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
            SD_BUS_VTABLE_END,
        };
        sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.FileChooser",
                                 vtable, this);
        sd_bus_request_name(bus_, "org.freedesktop.portal.Desktop", 0);
        thread_ = std::thread([this] {
            while (!stop_) {
                while (sd_bus_process(bus_, nullptr) > 0) {
                }
                pollfd fd{sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0};
                poll(&fd, 1, 2);
            }
        });
    }
    ~FakePortal() {
        stop_ = true;
        thread_.join();
        sd_bus_flush_close_unref(bus_);
    }

    std::map<std::string, std::string> options() {
        std::lock_guard lock(mutex_);
        return options_;
    }

private:
    static int on_version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* self,
                          sd_bus_error*) {
        return sd_bus_message_append(reply, "u", static_cast<FakePortal*>(self)->script_.version);
    }

    static std::string read_option(sd_bus_message* m, const std::string& key) {
        const char* text = "";
        int flag = 0;
        if (key == "handle_token") {
            sd_bus_message_read(m, "v", "s", &text);
            return text;
        }
        if (key == "modal" || key == "multiple" || key == "directory") {
            sd_bus_message_read(m, "v", "b", &flag);
            return flag ? "true" : "false";
        }
        if (key == "current_folder") {
            const void* bytes = nullptr;
            size_t size = 0;
            sd_bus_message_enter_container(m, 'v', "ay");
            sd_bus_message_read_array(m, 'y', &bytes, &size);
            sd_bus_message_exit_container(m);
            return std::string(static_cast<const char*>(bytes), size);
        }
        if (key == "filters") {
            std::string all;
            sd_bus_message_enter_container(m, 'v', "a(sa(us))");
            sd_bus_message_enter_container(m, 'a', "(sa(us))");
            while (sd_bus_message_enter_container(m, 'r', "sa(us)") > 0) {
                sd_bus_message_read(m, "s", &text);
                all += std::string(text) + ":";
                sd_bus_message_enter_container(m, 'a', "(us)");
                uint32_t kind = 0;
                while (sd_bus_message_read(m, "(us)", &kind, &text) > 0) all += " " + std::to_string(kind) + text;
                sd_bus_message_exit_container(m);
                sd_bus_message_exit_container(m);
                all += ";";
            }
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
            return all;
        }
        sd_bus_message_skip(m, "v");
        return "?";
    }

    static int on_open_file(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* portal = static_cast<FakePortal*>(self);
        const char *parent = "", *title = "";
        sd_bus_message_read(m, "ss", &parent, &title);
        std::map<std::string, std::string> options{{"parent", parent}, {"title", title}};
        sd_bus_message_enter_container(m, 'a', "{sv}");
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key = "";
            sd_bus_message_read(m, "s", &key);
            options[key] = read_option(m, key);
            sd_bus_message_exit_container(m);
        }
        std::string path = platform::portal_request_path(sd_bus_message_get_sender(m), options["handle_token"]);
        {
            std::lock_guard lock(portal->mutex_);
            portal->options_ = options;
        }
        sd_bus_reply_method_return(m, "o", path.c_str());

        sd_bus_message* signal = nullptr;
        sd_bus_message_new_signal(portal->bus_, &signal, path.c_str(), "org.freedesktop.portal.Request", "Response");
        sd_bus_message_append(signal, "u", portal->script_.response);
        sd_bus_message_open_container(signal, 'a', "{sv}");
        sd_bus_message_open_container(signal, 'e', "sv");
        sd_bus_message_append(signal, "s", "uris");
        sd_bus_message_open_container(signal, 'v', "as");
        sd_bus_message_open_container(signal, 'a', "s");
        for (const std::string& uri : portal->script_.uris) sd_bus_message_append(signal, "s", uri.c_str());
        sd_bus_message_close_container(signal);
        sd_bus_message_close_container(signal);
        sd_bus_message_close_container(signal);
        sd_bus_message_close_container(signal);
        sd_bus_send(portal->bus_, signal, nullptr);
        sd_bus_message_unref(signal);
        return 1;
    }

    PortalScript script_;
    sd_bus* bus_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<std::string, std::string> options_;
};

struct FileChooserFixture : testing::Test {
    fake_desktop::PrivateBus daemon;
    std::shared_ptr<platform::DesktopBus> bus = platform::DesktopBus::connect(daemon.address());
    platform::ChooserPlaces places{.bus = bus, .zenity = "zenity"};
    ChooserRequest request{.title = "添加歌曲",
                           .initial_folder = "/music/老歌",
                           .filters = {{"所有音频文件", {"*.mp3", "*.flac"}}, {"所有文件", {"*.*"}}}};
};

TEST_F(FileChooserFixture, PortalVersion3GetsNoInitialFolder) {
    FakePortal portal(daemon.address(), {.version = 3, .uris = {"file:///m/a%20b.mp3", "file:///m/c.flac"}});
    ChooserAnswer answer = platform::choose_files(request, places);
    EXPECT_EQ(answer.result, ChooserResult::Chosen);
    EXPECT_EQ(answer.paths, (Strings{"/m/a b.mp3", "/m/c.flac"}));
    auto options = portal.options();
    EXPECT_EQ(options["title"], "添加歌曲");
    EXPECT_EQ(options["parent"], "");
    EXPECT_EQ(options["modal"], "true");
    EXPECT_EQ(options["multiple"], "true");
    EXPECT_EQ(options["filters"], "所有音频文件: 0*.mp3 0*.MP3 0*.flac 0*.FLAC;所有文件: 0*.*;");
    EXPECT_FALSE(options.contains("current_folder"));
    EXPECT_FALSE(options.contains("directory"));
    EXPECT_TRUE(options["handle_token"].starts_with("player"));
}

TEST_F(FileChooserFixture, PortalVersion4ChoosesAFolderFromTheInitialOne) {
    FakePortal portal(daemon.address(), {.version = 4, .uris = {"file:///music/%E8%80%81%E6%AD%8C/new"}});
    request.parent_x11_window = 0x2a00007;
    ChooserAnswer answer = platform::choose_folder(request, places);
    EXPECT_EQ(answer.result, ChooserResult::Chosen);
    EXPECT_EQ(answer.paths, (Strings{"/music/老歌/new"}));
    auto options = portal.options();
    EXPECT_EQ(options["parent"], "x11:2a00007");
    EXPECT_EQ(options["directory"], "true");
    EXPECT_EQ(options["multiple"], "false");
    EXPECT_EQ(options["current_folder"], std::string("/music/老歌") + '\0');
    EXPECT_FALSE(options.contains("filters"));
}

TEST_F(FileChooserFixture, PortalCancelAndFailure) {
    {
        FakePortal portal(daemon.address(), {.response = 1, .uris = {}});
        EXPECT_EQ(platform::choose_files(request, places).result, ChooserResult::Cancelled);
    }
    FakePortal portal(daemon.address(), {.response = 2, .uris = {"file:///x"}});
    ChooserAnswer answer = platform::choose_files(request, places);
    EXPECT_EQ(answer.result, ChooserResult::Failed);
    EXPECT_TRUE(answer.paths.empty());
}

TEST_F(FileChooserFixture, WithoutAPortalZenityChooses) {
    FakeZenity zenity("/m/a.mp3///m/b\n.mp3\n", 0);
    ChooserAnswer answer = platform::choose_files(request, places);
    EXPECT_EQ(answer.result, ChooserResult::Chosen);
    EXPECT_EQ(answer.paths, (Strings{"/m/a.mp3", "/m/b\n.mp3"}));
    EXPECT_EQ(zenity.arguments(),
              (Strings{"--file-selection", "--title=添加歌曲", "--multiple", "--separator=//",
                       "--file-filter=所有音频文件 | *.mp3 *.MP3 *.flac *.FLAC", "--file-filter=所有文件 | *.*",
                       "--filename=/music/老歌/"}));
}

// A portal before version 3 cannot choose folders.
TEST_F(FileChooserFixture, AnOldPortalLeavesFoldersToZenity) {
    FakePortal portal(daemon.address(), {.version = 2, .uris = {"file:///wrong"}});
    FakeZenity zenity("/m/folder\n", 0);
    EXPECT_EQ(platform::choose_folder(request, places).paths, Strings{"/m/folder"});
}

TEST_F(FileChooserFixture, ZenityCancelAndFailure) {
    {
        FakeZenity zenity("", 1);
        EXPECT_EQ(platform::choose_folder(request, places).result, ChooserResult::Cancelled);
    }
    FakeZenity zenity("", 5);
    EXPECT_EQ(platform::choose_folder(request, places).result, ChooserResult::Failed);
}

TEST_F(FileChooserFixture, NeitherChooserIsReported) {
    places.zenity = "player-no-such-chooser";
    EXPECT_EQ(platform::choose_files(request, places).result, ChooserResult::NoChooser);
    EXPECT_EQ(platform::choose_folder(request, {.bus = nullptr, .use_portal = false, .zenity = places.zenity}).result,
              ChooserResult::NoChooser);
}

// The window loop goes on while a chooser is open: here the loop's own work
// is what lets zenity answer.
TEST_F(FileChooserFixture, ChoosersWaitInANestedLoop) {
    ASSERT_TRUE(platform::start_window_system(std::make_unique<platform::HeadlessBackend>()));
    {
        FakePortal portal(daemon.address(), {.uris = {"file:///m/a.mp3"}});
        EXPECT_EQ(platform::choose_files(request, places).paths, Strings{"/m/a.mp3"});
    }
    FakeZenity zenity("/m/b.mp3\n", 0, true);
    int depth_inside = 0;
    platform::post_to_ui([&] {
        depth_inside = platform::loop_depth();
        zenity.go();
    });
    places.use_portal = false;
    EXPECT_EQ(platform::choose_files(request, places).paths, Strings{"/m/b.mp3"});
    EXPECT_EQ(depth_inside, 1);
    platform::stop_window_system();
}

}  // namespace
