// The real zenity on a private X server, answered by xdotool.
#include "platform/desktop/file_chooser.h"

#include <gtest/gtest.h>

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

    // Enter once the chooser shows; the chooser waits meanwhile.
    std::thread user([&] {
        x.run("timeout 20 xdotool search --sync --name 'choose-me-now' windowfocus --sync sleep 0.5 key Return");
    });
    platform::ChooserAnswer answer =
        platform::choose_folder({.title = "choose-me-now", .initial_folder = folder, .filters = {}},
                                {.bus = nullptr, .use_portal = false, .zenity = "zenity"});
    user.join();
    EXPECT_EQ(answer.result, platform::ChooserResult::Chosen);
    EXPECT_EQ(answer.paths, std::vector<std::string>{folder.string()});
}

}  // namespace
