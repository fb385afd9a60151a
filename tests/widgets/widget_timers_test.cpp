// Widget timers on the headless virtual clock: keyed per widget, restarted,
// stopped, and never reaching a destroyed widget.
#include "widget_host.h"

#include "widgets/widget_timers.h"

#include <algorithm>
#include <memory>

namespace {

struct Tick {
    Handle widget;
    int32_t key;
    int32_t value;
    friend bool operator==(const Tick&, const Tick&) = default;
};

class Ticker : public Widget {
public:
    explicit Ticker(std::vector<Tick>& ticks) : ticks_(ticks) {}
    int32_t stop_after = 0;  // stops its own timer at this many ticks

protected:
    void on_timer(const TimerEvent& e) override {
        ticks_.push_back({handle(), e.key, e.value});
        if (stop_after != 0 && static_cast<int32_t>(ticks_.size()) == stop_after) stop_timer(e.key);
    }

private:
    std::vector<Tick>& ticks_;
};

class WidgetTimers : public WidgetHost {
protected:
    void SetUp() override {
        WidgetHost::SetUp();
        ASSERT_TRUE(a.attach(window.handle(), {0, 0, 10, 10}));
        ASSERT_TRUE(b.attach(window.handle(), {20, 0, 10, 10}));
    }
    size_t records_of(Handle widget) {
        return static_cast<size_t>(std::count_if(widget_timers().begin(), widget_timers().end(),
                                                 [&](const WidgetTimer& t) { return t.owner == widget; }));
    }

    std::vector<Tick> ticks;
    Ticker a{ticks};
    Ticker b{ticks};
};

TEST_F(WidgetTimers, KeyedTimersTickWithTheirValue) {
    ASSERT_TRUE(a.start_timer(400, 50, 7));
    screen->run_for(160);
    const Tick tick{a.handle(), 400, 7};
    EXPECT_EQ(ticks, (std::vector<Tick>{tick, tick, tick}));
    EXPECT_TRUE(a.stop_timer(400));
    EXPECT_FALSE(a.stop_timer(400));
    EXPECT_FALSE(a.stop_timer(401));  // never started
    screen->run_for(200);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(WidgetTimers, RestartingAKeyKeepsOneRecordWithTheNewValue) {
    ASSERT_TRUE(a.start_timer(400, 50, 1));
    screen->run_for(30);
    ASSERT_TRUE(a.start_timer(400, 50, 2));
    EXPECT_EQ(records_of(a.handle()), 1u);
    screen->run_for(110);
    EXPECT_EQ(ticks, (std::vector<Tick>{{a.handle(), 400, 2}, {a.handle(), 400, 2}}));
}

TEST_F(WidgetTimers, SameKeyOnTwoWidgetsAndInBothKinds) {
    ASSERT_TRUE(a.start_timer(302, 100));
    ASSERT_TRUE(b.start_timer(302, 100));
    ASSERT_TRUE(a.start_mm_timer(302, 100, 9));
    EXPECT_EQ(records_of(a.handle()), 2u);
    EXPECT_TRUE(b.stop_timer(302));
    EXPECT_FALSE(b.stop_mm_timer(302));
    screen->run_for(100);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), Tick{a.handle(), 302, 0}), 1);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), Tick{a.handle(), 302, 9}), 1);
    EXPECT_TRUE(a.stop_mm_timer(302));
    EXPECT_TRUE(a.stop_timer(302));
}

TEST_F(WidgetTimers, AHandlerMayStopItsOwnTimer) {
    a.stop_after = 2;
    ASSERT_TRUE(a.start_timer(1004, 20));
    screen->run_for(200);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(records_of(a.handle()), 0u);
}

TEST_F(WidgetTimers, DestroyStopsTheWidgetsTimers) {
    ASSERT_TRUE(a.start_timer(1, 20));
    ASSERT_TRUE(a.start_mm_timer(2, 20));
    ASSERT_TRUE(b.start_timer(1, 20));
    const Handle old = a.handle();
    a.destroy();
    EXPECT_EQ(records_of(old), 0u);
    ASSERT_TRUE(a.attach(window.handle(), {0, 0, 10, 10}));  // reachable again: still no ticks
    screen->run_for(50);
    EXPECT_TRUE(std::all_of(ticks.begin(), ticks.end(), [&](const Tick& t) { return t.widget == b.handle(); }));
    EXPECT_FALSE(ticks.empty());
    EXPECT_FALSE(a.stop_timer(1));
}

TEST_F(WidgetTimers, ADeletedWidgetGetsNoTicks) {
    auto doomed = std::make_unique<Ticker>(ticks);
    ASSERT_TRUE(doomed->attach(window.handle(), {0, 0, 10, 10}));
    ASSERT_TRUE(doomed->start_timer(22878, 10));
    const Handle old = doomed->handle();
    doomed.reset();
    screen->run_for(100);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(records_of(old), 0u);
}

TEST_F(WidgetTimers, AnUnattachedWidgetGetsNoTimer) {
    Ticker loose{ticks};
    EXPECT_FALSE(loose.start_timer(1, 10));
    EXPECT_TRUE(widget_timers().empty());
}

}  // namespace

// The window system ends with its windows; a new one numbers its timers from
// the start again, so a record kept from the old one must not take their ticks.
TEST_F(WidgetTimers, ATimerOfAnEndedWindowSystemTakesNoTickOfTheNext) {
    ASSERT_TRUE(a.start_timer(5, 20));
    platform::stop_window_system();
    screen = platform::start_headless_window_system(options);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(window.create({.rect = Rect{100, 100, 400, 300}, .style = 0, .background_colour = 0x00FF00,
                               .frame = 1, .caption_drag = 0}));
    ASSERT_TRUE(b.attach(window.handle(), {20, 0, 10, 10}));
    ticks.clear();
    ASSERT_TRUE(b.start_timer(6, 20));
    screen->run_for(50);
    EXPECT_FALSE(ticks.empty());
    EXPECT_TRUE(std::all_of(ticks.begin(), ticks.end(), [&](const Tick& t) { return t == Tick{b.handle(), 6, 0}; }));
}
