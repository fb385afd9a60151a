#include "widgets/scroll_offset.h"

#include "widget_host.h"

#include <string>
#include <vector>

namespace {

// A list stand-in: a bar of maximum 100 whose changes come back to it, each
// change of the offset noted with what brought it.
class Scrolled : public Widget {
public:
    bool make(Handle parent) {
        if (!attach(parent, Rect{0, 0, 100, 100})) return false;
        if (!bar.create(handle(), Rect{88, 0, 12, 100}, {.maximum = 100})) return false;
        bar.set_listener(handle());
        return true;
    }
    void wheel(int32_t notches) {
        if (offset.wheel(bar, notches, 30)) changes.push_back("wheel " + std::to_string(offset.value()));
    }

    ScrollBar bar;
    ScrollBar other;
    ScrollOffset offset;
    std::vector<std::string> changes;

protected:
    void on_child_event(const ChildEventArgs& args) override {
        if (offset.follow(bar, args)) changes.push_back("bar " + std::to_string(offset.value()));
    }
};

class ScrollOffsetTest : public WidgetHost {
protected:
    void SetUp() override {
        WidgetHost::SetUp();
        ASSERT_TRUE(list.make(window.handle()));
    }
    Scrolled list;
};

TEST_F(ScrollOffsetTest, ClampsIntoTheBarsRange) {
    const struct {
        int32_t offset;
        BarMove move;
        int32_t expected, position;
    } cases[] = {
        {-40, BarMove::Move, -40, 40},      {-400, BarMove::Move, -100, 100}, {25, BarMove::Move, 0, 0},
        {-60, BarMove::QueryOnly, -60, 0},  {INT32_MIN, BarMove::QueryOnly, -100, 0},
    };
    for (const auto& c : cases) {
        list.bar.position(0);
        EXPECT_EQ(ScrollOffset::clamp(list.bar, c.offset, c.move), c.expected) << c.offset;
        EXPECT_EQ(list.bar.position(), c.position) << c.offset;
    }
}

TEST_F(ScrollOffsetTest, TheWheelMovesTheBarWhoseChangeMovesTheOffset) {
    list.wheel(-1);
    list.wheel(-5);
    list.wheel(-1);  // at the end: nothing moves
    list.wheel(2);
    EXPECT_EQ(list.changes, (std::vector<std::string>{"bar -30", "bar -100", "bar -40"}));
    EXPECT_EQ(list.bar.position(), 40);
}

TEST_F(ScrollOffsetTest, AnOffsetLeftBehindByTheBarIsTakenByTheWheel) {
    list.bar.position(80);
    list.bar.maximum(20);  // the position follows silently
    list.wheel(-1);
    EXPECT_EQ(list.changes, (std::vector<std::string>{"bar -80", "wheel -20"}));
}

TEST_F(ScrollOffsetTest, OnlyTheBarsValueChangedCounts) {
    ASSERT_TRUE(list.other.create(list.handle(), Rect{0, 0, 12, 100}, {.maximum = 100}));
    list.other.set_listener(list.handle());
    list.other.position(50);
    EXPECT_FALSE(list.offset.follow(list.bar, {list.bar.handle(), {NotifyCode::Wheel, 50}}));
    EXPECT_TRUE(list.changes.empty());
    EXPECT_EQ(list.offset.value(), 0);
}

}  // namespace
