#include "shell/tray_panel.h"

#include "framework/fonts.h"
#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "golden_picture.h"
#include "library/app_info.h"
#include "platform/code_page.h"
#include "platform/graphics/picture_codec.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string png_of(uint32_t argb, int size) {
    platform::Surface picture(size, size);
    picture.clear(argb);
    const auto png = platform::encode_png(picture);
    return {png.begin(), png.end()};
}

class TrayPanel : public ::testing::Test {
protected:
    void SetUp() override {
        platform::HeadlessOptions options;
        options.screen = {0, 0, 1280, 800};
        screen = platform::start_headless_window_system(options);
        ASSERT_NE(screen, nullptr);
        set_standard_toolkit_defaults();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
        const char* icons[] = {"lrc", "Lock", "Settings", "Update", "Exit"};
        for (const char* icon : icons)
            add_picture(std::string("\\menu\\") + icon + ".png", png_of(0xFF2060C0, 16));
        const char* buttons[] = {"Back", "Play", "Forward"};
        for (const char* b : buttons) {
            add_picture(std::string("\\menu\\") + b + "_normal.png", png_of(0xFF404040, 32));
            add_picture(std::string("\\menu\\") + b + "_hover.png", png_of(0xFFE04040, 32));
        }
        add_picture("\\menu\\Pause_normal.png", png_of(0xFF40A040, 32));
        add_picture("\\menu\\Pause_hover.png", png_of(0xFFE04040, 32));
        app_info.title = "Doumi music";
        SkinWindowOptions main_options;
        main_options.rect = Rect{100, 100, 300, 200};
        ASSERT_TRUE(main_window.create(main_options));
        main_hwnd = main_window.hwnd();
        main_window.visible(true);
        previous = set_tray_commands({
            .open_settings = [this] { calls.push_back("Setting"); },
            .open_about = [this] { calls.push_back("guanyu_"); },
            .exit = [this] { calls.push_back("exit_player"); },
            .activate_main_window = real_tray_commands().activate_main_window,
            .hide_popup_menus = [this] { calls.push_back("hide menus"); },
            .transport = [this](TrayMenuButton b) { calls.push_back("button " + std::to_string(static_cast<int>(b))); },
        });
        setup_tray_menu();
    }
    void TearDown() override {
        tray_icon.set_menu({});
        tray_icon.set_menu_listener({});
        set_tray_commands(previous);
        tray_menu.release();
        destroy_main_window();
        skin_resources.package.release();
        platform::stop_window_system();
    }
    void add_picture(const std::string& name, const std::string& png) {
        skin_resources.package.add_entry(name, SkinPackage::pack_payload(png));
    }
    void open_at(int x, int y) {
        screen->move_pointer(x, y);
        tray_menu.popup_at_cursor();
        platform::pump_pending();
    }
    void click_in_panel(const Rect& rect) {
        screen->click(tray_menu.window().x() + rect.x + rect.w / 2, tray_menu.window().y() + rect.y + rect.h / 2);
        platform::pump_pending();
    }
    bool panel_shown() { return platform::is_visible(tray_menu.window_handle()); }

    platform::HeadlessBackend* screen = nullptr;
    TrayCommands previous;
    std::vector<std::string> calls;
};

TEST_F(TrayPanel, ItemsButtonsAndPanelSize) {
    EXPECT_EQ(tray_menu.item_count(), 7);
    EXPECT_EQ(tray_menu.menu_width(), 200);
    EXPECT_EQ(tray_menu.items_height(), 156);
    const Rect items[] = {{5, 110, 188, 30}, {5, 140, 188, 30}, {5, 170, 188, 3}, {5, 173, 188, 30},
                          {5, 203, 188, 3},  {5, 206, 188, 30}, {5, 236, 188, 30}};
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(tray_menu.item_button(n)->rect(), items[n - 1]) << n;
        EXPECT_EQ(tray_menu.records()[static_cast<size_t>(n - 1)].style,
                  n == 3 || n == 5 ? MenuItemStyle::Separator : MenuItemStyle::Normal);
    }
    EXPECT_EQ(tray_menu.item_button(7)->text_ansi(), platform::utf8_to_gb18030("退出"));
    const Rect buttons[] = {{35, 15, 32, 32}, {85, 15, 32, 32}, {135, 15, 32, 32}};
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(widget_of(tray_menu.button_handle(n))->rect(), buttons[n - 1]) << n;
    EXPECT_EQ(tray_menu.caption().rect(), (Rect{5, 65, 195, 35}));
    EXPECT_EQ(tray_menu.caption().text_ansi(), "Doumi music");
    EXPECT_FALSE(panel_shown());
    open_at(400, 300);
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(tray_menu.window().width(), 200);
    EXPECT_EQ(tray_menu.window().height(), 270);
    EXPECT_TRUE(tray_menu.window().topmost());
    EXPECT_EQ(platform::focus_window(), tray_menu.window_handle());
}

TEST_F(TrayPanel, OpensAtThePointerFlippedAtTheDisplayEdges) {
    struct Row {
        const char* corner;
        int px, py, x, y;
    } rows[] = {
        {"top left", 10, 10, 16, 4},
        {"top right", 1270, 10, 1076, 4},
        {"bottom left", 10, 790, 16, 528},
        {"bottom right", 1270, 790, 1076, 528},
        {"middle", 600, 400, 606, 394},
    };
    for (const Row& row : rows) {
        open_at(row.px, row.py);
        EXPECT_EQ(tray_menu.window().x(), row.x) << row.corner;
        EXPECT_EQ(tray_menu.window().y(), row.y) << row.corner;
        tray_menu.hide();
    }
    // On a second display the flip follows that display's edges.
    EXPECT_EQ(tray_panel_position({2500, 1000}, 200, 156, {1280, 0, 1280, 1024}), (Point{2306, 738}));
}

TEST_F(TrayPanel, ItemsCarryOutTheirCommands) {
    struct Row {
        int item;
        std::vector<std::string> calls;
        bool stays_open;
    } rows[] = {
        {1, {}, false},
        {2, {}, false},
        {4, {"Setting"}, false},
        {6, {"guanyu_"}, false},
        {7, {"exit_player"}, true},
    };
    // A click on the item, or on the entry of the same number in the icon's menu.
    const std::function<void(int)> clicks[] = {
        [this](int item) { click_in_panel(tray_menu.item_button(item)->rect()); },
        [](int item) {
            on_tray_menu_entry(item);
            platform::pump_pending();
        },
    };
    for (const auto& click : clicks)
        for (const Row& row : rows) {
            calls.clear();
            open_at(600, 400);
            click(row.item);
            // The panel losing the focus as it hides closes the menus too.
            std::erase(calls, "hide menus");
            EXPECT_EQ(calls, row.calls) << row.item;
            EXPECT_EQ(panel_shown(), row.stays_open) << row.item;
            tray_menu.hide();
        }
}

TEST_F(TrayPanel, TransportButtonsLeaveThePanelOpen) {
    open_at(600, 400);
    for (int n = 1; n <= 3; ++n) click_in_panel(widget_of(tray_menu.button_handle(n))->rect());
    EXPECT_EQ(calls, (std::vector<std::string>{"button 1", "button 2", "button 3"}));
    EXPECT_TRUE(panel_shown());
    // Separators and the caption do nothing.
    calls.clear();
    on_tray_menu_item(0, tray_menu.item_handle(3), NotifyCode::Click, 0, 0, 0, 0, 0);
    click_in_panel(tray_menu.caption().rect());
    EXPECT_TRUE(calls.empty());
}

TEST_F(TrayPanel, PlayStateAndCaption) {
    open_at(600, 400);
    const Rect play = widget_of(tray_menu.button_handle(2))->rect();
    auto middle_pixel = [&] { return tray_menu.window().composed_buffer().surface->pixel(play.x + 16, play.y + 16); };
    EXPECT_EQ(middle_pixel(), 0xFF404040u);
    tray_menu.set_play_state(1);
    EXPECT_EQ(tray_menu.play_state(), 1);
    EXPECT_EQ(middle_pixel(), 0xFF40A040u);
    tray_menu.set_play_state(3);
    EXPECT_EQ(middle_pixel(), 0xFF404040u);
    tray_menu.set_caption(platform::utf8_to_gb18030("歌手"));
    EXPECT_EQ(tray_menu.caption().text_ansi(), platform::utf8_to_gb18030("歌手"));
}

// Hosts that show only the icon's own menu get the panel's commands there.
TEST_F(TrayPanel, TheIconsMenuListsTheButtonsAndItemsAndFollowsThePlayState) {
    using platform::MenuEntry;
    const std::vector<MenuEntry> stopped = {
        {.id = 101, .label = "上一首"},      {.id = 102, .label = "播放"},       {.id = 103, .label = "下一首"},
        {.id = 100, .separator = true},      {.id = 1, .label = "开启桌面歌词"}, {.id = 2, .label = "锁定桌面歌词"},
        {.id = 3, .separator = true},        {.id = 4, .label = "选项设置"},     {.id = 5, .separator = true},
        {.id = 6, .label = "关于软件"},      {.id = 7, .label = "退出"},
    };
    ASSERT_EQ(tray_icon.menu(), stopped);
    tray_menu.set_play_state(1);
    EXPECT_EQ(tray_icon.menu().at(1).label, "暂停");
    tray_menu.set_play_state(3);
    EXPECT_EQ(tray_icon.menu(), stopped);
    tray_menu.set_item_text(7, platform::utf8_to_gb18030("离开"));
    EXPECT_EQ(tray_icon.menu().at(10).label, "离开");
}

TEST_F(TrayPanel, TheIconsMenuButtonsDoWhatThePanelsButtonsDoAndItsSeparatorsNothing) {
    open_at(600, 400);
    for (const int id : {101, 102, 103, 100, 3, 5}) on_tray_menu_entry(id);
    platform::pump_pending();
    EXPECT_EQ(calls, (std::vector<std::string>{"button 1", "button 2", "button 3"}));
    EXPECT_TRUE(panel_shown());
}

TEST_F(TrayPanel, LosingTheFocusClosesThePanelAndEveryMenu) {
    open_at(600, 400);
    platform::set_focus(main_hwnd);
    platform::pump_pending();
    EXPECT_FALSE(panel_shown());
    EXPECT_EQ(calls, (std::vector<std::string>{"hide menus"}));
    intptr_t result = 0;
    calls.clear();
    EXPECT_EQ(hide_menus(main_hwnd, platform::WM_SETFOCUS, 0, 0, result), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TrayPanel, TrayClicksRestoreTheWindowOrOpenThePanel) {
    for (const int command : {platform::SW_HIDE, platform::SW_MINIMIZE}) {
        main_window.show(command);
        platform::pump_pending();
        on_tray_icon(TrayEvent::LeftButtonUp);
        platform::pump_pending();
        EXPECT_TRUE(platform::is_visible(main_hwnd)) << command;
        EXPECT_FALSE(platform::is_minimized(main_hwnd)) << command;
        EXPECT_EQ(platform::focus_window(), main_hwnd) << command;
    }
    on_tray_icon(TrayEvent::TaskbarCreated);
    on_tray_icon(TrayEvent::RightButtonDown);
    EXPECT_FALSE(panel_shown());
    screen->move_pointer(700, 500);
    on_tray_icon(TrayEvent::RightButtonUp);
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(tray_menu.window().x(), 706);
}

// The panel keeps no picture while closed and looks the same each time it opens.
TEST_F(TrayPanel, GoldenAtRestAndHovered) {
    EXPECT_TRUE(tray_menu.window().composed_buffer().empty());
    open_at(600, 400);
    EXPECT_TRUE(matches_golden("shell", "tray_panel", *tray_menu.window().composed_buffer().surface));
    tray_menu.hide();
    EXPECT_TRUE(tray_menu.window().composed_buffer().empty());
    open_at(600, 400);
    EXPECT_TRUE(matches_golden("shell", "tray_panel", *tray_menu.window().composed_buffer().surface));
    const Rect item = tray_menu.item_button(4)->rect();
    screen->move_pointer(tray_menu.window().x() + item.x + 40, tray_menu.window().y() + item.y + 15);
    platform::pump_pending();
    EXPECT_TRUE(matches_golden("shell", "tray_panel_hovered", *tray_menu.window().composed_buffer().surface));
}

}  // namespace
