// The real zenity on a private X server, answered by xdotool.
#include "platform/desktop/file_chooser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "temp_folder.h"
// Last: Xlib's macros clash with names above.
#include "platform/window/xvfb_session.h"

namespace {

TEST(FileChooserXvfb, ZenityChoosesTheFolderItOpenedAt) {
    if (!platform::XvfbSession::installed() || std::system("command -v zenity > /dev/null 2>&1") != 0 ||
        std::system("command -v xdotool > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs Xvfb, zenity and xdotool";
    platform::XvfbSession x;
    ASSERT_TRUE(x.start(1024, 768, false));
    TempFolder temp;
    std::filesystem::path folder = temp.path() / "歌曲 folder";
    std::filesystem::create_directory(folder);

    // zenity under a time limit, so a lost key press fails the test instead of hanging it.
    std::filesystem::path limited = temp.path() / "zenity";
    std::ofstream(limited) << "#!/bin/sh\nexec timeout 120 zenity \"$@\"\n";
    std::filesystem::permissions(limited, std::filesystem::perms::owner_all);

    // Enter, again until the chooser has answered: a busy machine may show
    // the dialog late or lose the first key.
    std::atomic<bool> answered{false};
    std::thread user([&] {
        for (int attempt = 0; attempt < 60 && !answered; ++attempt) {
            x.run("timeout 10 xdotool search --sync --name 'choose-me-now' windowfocus --sync sleep 0.5 key Return "
                  "> /dev/null 2>&1");
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    platform::ChooserAnswer answer =
        platform::choose_folder({.title = "choose-me-now", .initial_folder = folder, .filters = {}},
                                {.bus = nullptr, .use_portal = false, .zenity = limited.string()});
    answered = true;
    user.join();
    EXPECT_EQ(answer.result, platform::ChooserResult::Chosen);
    EXPECT_EQ(answer.paths, std::vector<std::string>{folder.string()});
}

}  // namespace
