#include "framework/toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/callback_registry.h"
#include "framework/cursors.h"
#include "framework/toolkit_defaults.h"
#include "platform/window/headless/headless_backend.h"
#include "temp_folder.h"

namespace {

// Steps that only note their names and arguments. The pictures load side by
// side with the calling thread's steps: every step notes under the lock.
ToolkitStartSteps recording_steps(std::vector<std::string>& trace, std::mutex& lock) {
    ToolkitStartSteps steps;
    auto note = [&trace, &lock](std::string step) {
        std::lock_guard guard(lock);
        trace.push_back(std::move(step));
    };
    steps.begin_gdiplus = [note] {
        note("window system begins");
        return FinishGdiplus([note] {
            note("window system finished");
            return uintptr_t{1};
        });
    };
    steps.while_window_system_starts = [note] { note("own work"); };
    steps.load_shared_skin_images = [note](std::string_view path) { note("images " + std::string(path)); };
    steps.register_update_message = [note] { note("message"); };
    steps.resolve_entry_points = [note] { note("entry points"); };
    steps.register_toolkit_class = [note] { note("class"); };
    steps.init_fonts = [note](const std::optional<std::string>&, const std::optional<std::string>& file,
                              const std::optional<WideText>&) { note("fonts " + file.value_or("-")); };
    steps.extract_cursor_files = [note](std::string_view folder) { note("extract " + std::string(folder)); };
    steps.load_cursors = [note] { note("cursors"); };
    return steps;
}

TEST(ToolkitStart, RunsEveryStepOnceInOrderAndCursorsUnlessToldNot) {
    const std::string package = "C:\\player\\BIN\\res\\index.skn";
    const std::string images = "images " + package;
    const std::vector<std::string> with_cursors = {
        "window system begins", images, "fonts a.ttf", "own work", "extract C:\\player\\BIN\\res\\",
        "window system finished", "message", "entry points", "class", "cursors"};
    const std::vector<std::string> without_cursors = {"window system begins", images, "fonts a.ttf", "own work",
                                                      "window system finished", "message", "entry points", "class"};
    struct Case {
        const char* rule;
        std::optional<bool> cursors;
        const std::vector<std::string>& steps;
    } cases[] = {{"omitted: cursors load", std::nullopt, with_cursors},
                 {"true", true, with_cursors},
                 {"false: no cursors", false, without_cursors}};
    for (const Case& c : cases) {
        std::vector<std::string> trace;
        std::mutex lock;
        init_toolkit(package, std::nullopt, std::string("a.ttf"), std::nullopt, c.cursors,
                     recording_steps(trace, lock));
        // The pictures load on their own thread, side by side with the fonts and the caller's work.
        const auto loaded = std::find(trace.begin(), trace.end(), images);
        ASSERT_NE(loaded, trace.end()) << c.rule;
        trace.erase(loaded);
        trace.insert(trace.begin() + 1, images);
        EXPECT_EQ(trace, c.steps) << c.rule;
    }
}

// The pictures' step and the caller's work each wait for the other to run:
// both finish only if they run side by side, after the window system's start
// began and before it is finished.
TEST(ToolkitStart, LoadsThePicturesBesideTheCallersWorkWhileTheWindowSystemStarts) {
    std::vector<std::string> trace;
    std::mutex lock;
    ToolkitStartSteps steps = recording_steps(trace, lock);
    std::condition_variable changed;
    bool begun = false, finished = false, pictures_running = false, work_running = false;
    bool pictures_met_work = false, work_met_pictures = false, both_while_starting = true;
    steps.begin_gdiplus = [&] {
        std::lock_guard guard(lock);
        begun = true;
        return FinishGdiplus([&] {
            std::lock_guard finish_guard(lock);
            finished = true;
            return uintptr_t{1};
        });
    };
    auto meet = [&](bool& mine, const bool& other, bool& met) {
        std::unique_lock guard(lock);
        both_while_starting = both_while_starting && begun && !finished;
        mine = true;
        changed.notify_all();
        met = changed.wait_for(guard, std::chrono::seconds(60), [&] { return other; });
    };
    steps.load_shared_skin_images = [&](std::string_view) { meet(pictures_running, work_running, pictures_met_work); };
    steps.while_window_system_starts = [&] { meet(work_running, pictures_running, work_met_pictures); };
    init_toolkit("index.skn", std::nullopt, std::nullopt, std::nullopt, false, steps);
    EXPECT_TRUE(pictures_met_work);
    EXPECT_TRUE(work_met_pictures);
    EXPECT_TRUE(both_while_starting);
    EXPECT_TRUE(finished);
}

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(platform::start_headless_window_system(), nullptr); }
    void TearDown() override { platform::stop_window_system(); }
};

TEST_F(ToolkitTest, StartsOnARunningWindowSystemWithoutCursorsOrPackage) {
    TempFolder folder;
    const std::string package = folder.path().string() + "/index.skn";  // missing: every shared picture stays empty
    init_toolkit(package, std::nullopt, std::nullopt, std::string(), false);
    EXPECT_NE(gdiplus_token, 0u);
    EXPECT_EQ(start_gdiplus(), gdiplus_token) << "both halves at once, on the running window system";
    EXPECT_EQ(update_rect_message, platform::register_message("Msg_WM_UPDATERECT"));
    EXPECT_GE(update_rect_message, 0xC000u);
    EXPECT_EQ(def_window_proc_ptr, &platform::default_window_proc);
    EXPECT_NE(alpha_blend_ptr, nullptr);
    EXPECT_NE(platform::find_class(kToolkitClassName), nullptr);
    EXPECT_EQ(default_family_text().to_utf16(), u"微软雅黑");  // an empty FontName keeps the default
    EXPECT_EQ(default_font_size(), 13);
    for (platform::CursorId cursor : cursor_handles) EXPECT_EQ(cursor, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // no cursor files written
}

TEST_F(ToolkitTest, ASecondClassGetsTheSameLookAndRegisteringTwiceIsHarmless) {
    register_toolkit_class();
    EXPECT_FALSE(register_window_class(kToolkitClassName));
    EXPECT_TRUE(register_window_class("windowsqk.win"));
    const platform::WindowClass* toolkit = platform::find_class(kToolkitClassName);
    const platform::WindowClass* main = platform::find_class("windowsqk.win");
    ASSERT_NE(toolkit, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->double_clicks);
    EXPECT_EQ(main->cursor, toolkit->cursor);
    EXPECT_EQ(main->cursor, platform::system_cursor(platform::SystemCursor::Arrow));
    EXPECT_EQ(main->icon.width(), toolkit->icon.width());
}

TEST(CallbackRegistry, AddressesFindTheirRoutineByType) {
    const CallbackAddress add = callback_address(std::function<int(int, int)>([](int a, int b) { return a + b; }));
    const CallbackAddress other = callback_address(std::function<void()>([] {}));
    EXPECT_NE(add, 0);
    EXPECT_NE(add, other);
    ASSERT_TRUE(callback_at<int(int, int)>(add));
    EXPECT_EQ(callback_at<int(int, int)>(add)(2, 3), 5);
    EXPECT_FALSE(callback_at<void()>(add));  // another type finds nothing
    EXPECT_EQ(callback_address(std::function<void()>()), 0);
    forget_callback(add);
    EXPECT_FALSE(callback_at<int(int, int)>(add));
    EXPECT_FALSE(callback_at<void()>(0));
}

TEST(ReleaseComObject, ReturnsTheReferencesLeft) {
    auto shared = std::make_shared<int>(7);
    auto copy = shared;
    EXPECT_EQ(release_com_object(copy), 1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(release_com_object(shared), 0);
    EXPECT_EQ(release_com_object(shared), 0);
}

}  // namespace
