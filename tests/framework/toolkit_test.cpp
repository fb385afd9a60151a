#include "framework/toolkit.h"

#include <gtest/gtest.h>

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

// Steps that only note their names and arguments. The window system's start
// and the pictures' loading run side by side: they note theirs under a lock.
ToolkitStartSteps recording_steps(std::vector<std::string>& trace, std::mutex& lock) {
    ToolkitStartSteps steps;
    steps.start_gdiplus = [&] {
        std::lock_guard guard(lock);
        trace.push_back("gdiplus");
        return uintptr_t{1};
    };
    steps.load_shared_skin_images = [&](std::string_view path) {
        std::lock_guard guard(lock);
        trace.push_back("images " + std::string(path));
    };
    steps.register_update_message = [&] { trace.push_back("message"); };
    steps.resolve_entry_points = [&] { trace.push_back("entry points"); };
    steps.register_toolkit_class = [&] { trace.push_back("class"); };
    steps.init_fonts = [&](const std::optional<std::string>&, const std::optional<std::string>& file,
                           const std::optional<WideText>&) { trace.push_back("fonts " + file.value_or("-")); };
    steps.extract_cursor_files = [&](std::string_view folder) { trace.push_back("extract " + std::string(folder)); };
    steps.load_cursors = [&] { trace.push_back("cursors"); };
    return steps;
}

TEST(ToolkitStart, RunsEveryStepOnceInOrderAndCursorsUnlessToldNot) {
    const std::string package = "C:\\player\\BIN\\res\\index.skn";
    const std::vector<std::string> all = {"gdiplus", "images " + package, "message", "entry points", "class",
                                          "fonts a.ttf", "extract C:\\player\\BIN\\res\\", "cursors"};
    struct Case {
        const char* rule;
        std::optional<bool> cursors;
        size_t steps;
    } cases[] = {{"omitted: cursors load", std::nullopt, 8}, {"true", true, 8}, {"false: no cursors", false, 6}};
    for (const Case& c : cases) {
        std::vector<std::string> trace;
        std::mutex lock;
        init_toolkit(package, std::nullopt, std::string("a.ttf"), std::nullopt, c.cursors,
                     recording_steps(trace, lock));
        ASSERT_GE(trace.size(), 2u);
        if (trace[0] != "gdiplus") std::swap(trace[0], trace[1]);  // these two run side by side
        EXPECT_EQ(trace, std::vector<std::string>(all.begin(), all.begin() + c.steps)) << c.rule;
    }
}

TEST(ToolkitStart, LoadsTheSharedPicturesWhileTheWindowSystemStarts) {
    std::vector<std::string> trace;
    std::mutex lock;
    ToolkitStartSteps steps = recording_steps(trace, lock);
    std::condition_variable loaded;
    bool pictures_loaded = false;
    bool loaded_during_start = false;
    steps.load_shared_skin_images = [&](std::string_view) {
        std::lock_guard guard(lock);
        pictures_loaded = true;
        loaded.notify_all();
    };
    steps.start_gdiplus = [&] {
        std::unique_lock guard(lock);
        loaded_during_start = loaded.wait_for(guard, std::chrono::seconds(60), [&] { return pictures_loaded; });
        return uintptr_t{1};
    };
    init_toolkit("index.skn", std::nullopt, std::nullopt, std::nullopt, false, steps);
    EXPECT_TRUE(loaded_during_start);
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
