#include "widgets/popup_menu.h"

#include "control_host.h"
#include "platform/random.h"

namespace {

// A menu of seven items with a separator after the third, a Label fifth item.
class PopupMenuTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        platform::seed_random(7);
        ASSERT_TRUE(menu.create());
        for (int i = 1; i <= 7; ++i) {
            menu.add_item("item " + std::to_string(i), std::nullopt, {},
                          i == 5 ? std::optional<int32_t>(MenuItemStyle::Label) : std::nullopt);
            if (i == 3) menu.add_item("", std::nullopt, {}, MenuItemStyle::Separator);
        }
        menu.set_item_handler([this](int32_t host, Handle item, NotifyCode code, int32_t, int32_t, int32_t, int32_t,
                                     int32_t) {
            if (code == NotifyCode::Click) clicks.push_back({host, item});
            return 0;
        });
        menu.set_window_hook([this](int32_t, uint32_t message, uintptr_t, intptr_t, intptr_t&) {
            hook_messages.push_back(message);
            return 0;
        });
    }
    // Screen point of a menu-window point.
    void over_menu(int x, int y) {
        screen->move_pointer(menu.window().x() + x, menu.window().y() + y);
        platform::pump_pending();
    }
    int item_at(int32_t n) const {
        return static_cast<int>(menu.items()[static_cast<size_t>(n - 1)].rect.y) + 10;
    }

    PopupMenu menu;
    std::vector<std::pair<int32_t, Handle>> clicks;
    std::vector<uint32_t> hook_messages;
};

TEST_F(PopupMenuTest, LayoutOfItemsAndSeparators) {
    EXPECT_EQ(menu.item_count(), 8);
    EXPECT_EQ(menu.layout(), 8);
    EXPECT_EQ(menu.menu_height(), 223);
    EXPECT_EQ(menu.menu_width(), 170);
    const int32_t ys[] = {5, 35, 65, 95, 98, 128, 158, 188};
    for (int32_t n = 1; n <= 8; ++n) EXPECT_EQ(menu.items()[static_cast<size_t>(n - 1)].rect.y, ys[n - 1]);
    EXPECT_EQ(menu.item_style(4), MenuItemStyle::Separator);
    EXPECT_EQ(menu.item_style(1), MenuItemStyle::Normal);
    EXPECT_EQ(menu.item_text(2), "item 2");
    EXPECT_EQ(std::string(platform::window_class_name(menu.window_hwnd())), "QK.Menu.Window");
    EXPECT_FALSE(menu.create());  // a menu has one window
}

TEST_F(PopupMenuTest, OpensAtThePointerInsideTheDisplay) {
    struct Row {
        int px, py, x, y;
    };
    const Row rows[] = {{100, 200, 106, 194}, {1900, 1000, 1736, 771}, {1744, 300, 1750, 294}, {100, 2, 106, 0}};
    for (const Row& row : rows) {
        screen->move_pointer(row.px, row.py);
        platform::pump_pending();
        menu.popup();
        platform::pump_pending();
        EXPECT_EQ(menu.window().x(), row.x);
        EXPECT_EQ(menu.window().y(), row.y);
        EXPECT_EQ(menu.window().height(), 223);
        EXPECT_TRUE(menu.window().visible());
        EXPECT_TRUE(menu.window().topmost());
        menu.hide();
        EXPECT_FALSE(menu.window().visible());
    }
}

TEST_F(PopupMenuTest, HoverAndClickReportTheItem) {
    screen->move_pointer(300, 300);
    menu.popup();
    platform::pump_pending();
    over_menu(60, item_at(2));
    auto* second = dynamic_cast<SkinButton*>(widget_of(menu.item_handle(2)));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mouse_state(), 1);
    screen->press();
    screen->release();
    platform::pump_pending();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, menu.window_hwnd());
    EXPECT_EQ(clicks[0].second, menu.item_handle(2));
    over_menu(60, item_at(6));  // the Label item has no handler
    screen->press();
    screen->release();
    platform::pump_pending();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PopupMenuTest, ClickOutsideReachesTheHookAsKillFocus) {
    screen->move_pointer(300, 300);
    menu.popup();
    platform::pump_pending();
    hook_messages.clear();
    screen->click(900, 900);
    platform::pump_pending();
    EXPECT_NE(std::find(hook_messages.begin(), hook_messages.end(), platform::WM_KILLFOCUS), hook_messages.end());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PopupMenuTest, ItemOperations) {
    EXPECT_EQ(menu.item_handle(0), 0);
    EXPECT_EQ(menu.item_handle(101), 0);
    EXPECT_EQ(menu.item_handle(9), 0);  // never created
    EXPECT_EQ(menu.item_style(9), 0);
    EXPECT_EQ(menu.item_text(200), "");
    menu.set_item_text(200, WideText::from_utf16(u"x"));  // ignored
    menu.set_item_text(1, WideText::from_utf16(u"播放"));
    EXPECT_EQ(widget_of(menu.item_handle(1))->text().to_utf16(), u"播放");
    menu.set_item_label(2, 1);
    EXPECT_EQ(menu.item_style(2), MenuItemStyle::Label);
    menu.set_item_label(2, 0);
    EXPECT_EQ(menu.item_style(2), MenuItemStyle::Normal);
    menu.set_item_icon(1, solid_png(16, 16, 0xFF00FF00));
    menu.set_item_icon(1, {});
    menu.set_colours(0xFF202020, 0x64FFFFFF, std::nullopt);
    EXPECT_EQ(menu.window().background_colour(), 0x202020);
}

TEST_F(PopupMenuTest, LabelAfterTheHandlerStillReports) {
    menu.set_item_label(1, 1);
    screen->move_pointer(300, 300);
    menu.popup();
    platform::pump_pending();
    over_menu(60, item_at(1));
    screen->press();
    screen->release();
    platform::pump_pending();
    EXPECT_EQ(clicks.size(), 1u);
}

// A closed menu keeps no pictures, its items' included, and shows the same
// pixels when it opens again, with what changed while it was closed.
TEST_F(PopupMenuTest, AClosedMenuKeepsNoPicturesAndShowsTheSameOnceOpenAgain) {
    const auto holds_pictures = [&] {
        int held = menu.window().composed_buffer().empty() ? 0 : 1;
        for (int32_t n = 1; n <= menu.item_count(); ++n) held += source_dc_of(menu.item_handle(n)) != nullptr;
        return held;
    };
    const auto open_and_show = [&] {
        screen->move_pointer(300, 300);
        platform::pump_pending();
        menu.popup();
        platform::pump_pending();
        const platform::Surface* shown = screen->window_picture(menu.window_hwnd());
        return shown ? *shown : platform::Surface();
    };
    const auto same = [](const platform::Surface& a, const platform::Surface& b) {
        if (a.width() != b.width() || a.height() != b.height() || a.empty()) return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    };
    EXPECT_EQ(holds_pictures(), 0);  // made closed
    menu.set_item_icon(2, solid_png(16, 16, 0xFF00A0FF));

    const platform::Surface first = open_and_show();
    EXPECT_GT(holds_pictures(), 1);
    EXPECT_EQ(first.pixel(22, item_at(2) + 4), 0xFF00A0FFu);  // the icon, 8 pixels into the item
    menu.hide();
    EXPECT_EQ(holds_pictures(), 0);
    EXPECT_TRUE(same(open_and_show(), first));

    menu.hide();
    menu.set_item_text(3, WideText::from_utf16(u"播放"));
    const platform::Surface renamed = open_and_show();
    EXPECT_FALSE(same(renamed, first));
    menu.hide();
    EXPECT_EQ(holds_pictures(), 0);
    EXPECT_TRUE(same(open_and_show(), renamed));
}

TEST_F(PopupMenuTest, ItemCountIsBounded) {
    PopupMenu full;
    ASSERT_TRUE(full.create());
    for (int i = 0; i < kMenuMaxItems; ++i) ASSERT_TRUE(full.add_item("x"));
    EXPECT_FALSE(full.add_item("one too many"));
    EXPECT_EQ(full.item_count(), kMenuMaxItems);
    PopupMenu no_window;
    EXPECT_FALSE(no_window.add_item("x"));
}

}  // namespace
