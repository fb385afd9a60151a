#include "online/search_rank_strip.h"

#include "online_host.h"
#include "platform/random.h"
#include "widgets/widget_timers.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// A 310 x 35 strip at (300, 4), as the top bar places it on a narrow window.
class SearchRankStripTest : public OnlineHost {
protected:
    void SetUp() override {
        OnlineHost::SetUp();
        platform::seed_random(7);
        ASSERT_TRUE(strip.create(window.handle(), Rect{300, 4, 310, 35}));
        reports.listen(strip);
    }
    void words(int n) {
        for (int i = 1; i <= n; ++i) strip.add_keyword("word " + std::to_string(i));
        strip.refresh();
    }
    int32_t position() { return strip.scroll_bar().position(); }
    bool timer_running() {
        return std::any_of(widget_timers().begin(), widget_timers().end(), [&](const WidgetTimer& t) {
            return t.owner == strip.handle() && t.key == SearchRankStrip::scroll_timer;
        });
    }
    void rest_on_forward() { at(strip, 295, 12); }

    SearchRankStrip strip;
    Reports reports;
};

TEST_F(SearchRankStripTest, BeforeAnyWordItShowsItsTextAndIgnoresInput) {
    EXPECT_TRUE(drawn_in(strip, 0, 5, 310, 20));
    at(strip, 295, 12);
    EXPECT_TRUE(strip.mouse_inside());
    EXPECT_FALSE(drawn_in(strip, 280, 26, 30, 4)) << "no >> box";
    EXPECT_FALSE(timer_running());
    press_at(strip, 100, 18);
    press_at(strip, 15, 12);
    EXPECT_TRUE(reports.of(NotifyCode::KeywordClicked).empty());
    EXPECT_EQ(strip.keyword(1), "");
}

TEST_F(SearchRankStripTest, TenWordsIn310PixelsScroll540) {
    words(10);
    EXPECT_EQ(strip.scroll_bar().maximum(), 540);
    EXPECT_TRUE(strip.scroll_bar().visible());
    EXPECT_EQ(strip.pill(2)->rect, (RectF{90, 8, 80, 20}));
    EXPECT_EQ(strip.keyword(10), "word 10");
    EXPECT_EQ(strip.keyword(0), "");
    EXPECT_EQ(strip.keyword(11), "");
}

TEST_F(SearchRankStripTest, RestingOnTheForwardBoxScrollsUntilTheLastPillShows) {
    words(10);
    rest_on_forward();
    EXPECT_TRUE(timer_running());
    screen->run_for(50);
    EXPECT_EQ(position(), 10);
    screen->run_for(100);
    EXPECT_EQ(position(), 30);
    EXPECT_EQ(strip.pill(1)->rect.x, -25);
    screen->run_for(5000);
    EXPECT_EQ(position(), 540);
    EXPECT_EQ(strip.scroll_offset(), -540);
    EXPECT_EQ(strip.pill(10)->rect.x + 80, 310) << "the last pill in view";
    EXPECT_FALSE(timer_running()) << "the row stopped at its end";
    at(strip, 15, 12);  // resting on the back box
    screen->run_for(200);
    EXPECT_EQ(position(), 500);
}

TEST_F(SearchRankStripTest, PressesOnTheBoxesJumpToTheEnds) {
    words(10);
    press_at(strip, 295, 12);
    EXPECT_EQ(position(), 540);
    EXPECT_EQ(strip.scroll_offset(), -540);
    press_at(strip, 15, 12);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(strip.pill(1)->rect.x, 5);
}

TEST_F(SearchRankStripTest, TheWheelMovesThirtyAStep) {
    words(10);
    wheel(strip, -1);
    EXPECT_EQ(strip.scroll_offset(), -30);
    EXPECT_EQ(position(), 30);
    wheel(strip, -30);
    EXPECT_EQ(strip.scroll_offset(), -540);
    wheel(strip, 100);
    EXPECT_EQ(strip.scroll_offset(), 0);
}

TEST_F(SearchRankStripTest, APillPressFiresItsIndex) {
    words(10);
    press_at(strip, 130, 18);
    wheel(strip, -3);  // 90 pixels: pill 4 now at 170
    press_at(strip, 200, 18);
    press_at(strip, 82, 18);  // the gap between pills 2 and 3
    EXPECT_EQ(reports.of(NotifyCode::KeywordClicked),
              (std::vector<EventBlock>{{NotifyCode::KeywordClicked, 2}, {NotifyCode::KeywordClicked, 4}}));
}

TEST_F(SearchRankStripTest, LeavingHidesTheBoxesAndNoTickFollows) {
    words(10);
    at(strip, 130, 18);
    EXPECT_EQ(strip.hover_pill(), 2);
    rest_on_forward();
    EXPECT_EQ(own_pixel(strip, 295, 29), 0xFF606060u) << ">> box";
    move_to(300, 300);
    EXPECT_FALSE(strip.mouse_inside());
    EXPECT_EQ(strip.hover_pill(), 0);
    EXPECT_FALSE(timer_running());
    const int32_t before = position();
    screen->run_for(500);
    EXPECT_EQ(position(), before);
    EXPECT_NE(own_pixel(strip, 295, 29), 0xFF606060u);
}

TEST_F(SearchRankStripTest, EveryWordGetsItsOwnColourWithinTenTo200) {
    words(10);
    std::set<uint32_t> colours;
    for (int i = 1; i <= 10; ++i) {
        const uint32_t c = strip.pill(i)->colour;
        for (const int shift : {0, 8, 16}) {
            EXPECT_GE((c >> shift) & 255, 10u);
            EXPECT_LE((c >> shift) & 255, 200u);
        }
        colours.insert(c);
    }
    EXPECT_GT(colours.size(), 1u);
    platform::seed_random(7);
    SearchRankStrip again;
    again.add_keyword("x");
    EXPECT_EQ(again.pill(1)->colour, strip.pill(1)->colour) << "seeded, the colours repeat";
}

TEST_F(SearchRankStripTest, WordsAddedTogetherGetTheColoursOfWordsAddedOneByOne) {
    strip.add_keyword("first");
    platform::seed_random(11);
    strip.add_keywords({"a", "b", "c"});
    platform::seed_random(11);
    SearchRankStrip one_by_one;
    for (const char* word : {"a", "b", "c"}) one_by_one.add_keyword(word);
    ASSERT_EQ(strip.count(), 4);
    EXPECT_EQ(strip.keyword(1), "first");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(strip.keyword(i + 1), one_by_one.keyword(i));
        EXPECT_EQ(strip.pill(i + 1)->colour, one_by_one.pill(i)->colour);
    }
}

TEST_F(SearchRankStripTest, TheStripKeepsNoMoreThanItsLimitOfPills) {
    const size_t over = SearchRankStrip::max_pills + 50;
    strip.add_keywords(std::vector<std::string>(SearchRankStrip::max_pills - 1, "w"));
    strip.add_keywords({"last", "dropped"});
    strip.add_keyword("dropped too");
    ASSERT_EQ(strip.count(), static_cast<int32_t>(SearchRankStrip::max_pills));
    EXPECT_EQ(strip.keyword(strip.count()), "last");
    SearchRankStrip one_by_one;
    for (size_t i = 0; i < over; ++i) one_by_one.add_keyword("w");
    EXPECT_EQ(one_by_one.count(), static_cast<int32_t>(SearchRankStrip::max_pills));
}

TEST_F(SearchRankStripTest, Looks) {
    strip.add_keyword("one");
    strip.add_keyword("<b>two</b>");
    strip.add_keyword("three");
    strip.add_keyword("four");
    strip.refresh();
    at(strip, 130, 18);
    EXPECT_TRUE(matches_golden("online", "search_rank_strip", shot(strip)));
}

TEST_F(SearchRankStripTest, DestroyingTheStripWhileItsTimerRuns) {
    auto doomed = std::make_unique<SearchRankStrip>();
    ASSERT_TRUE(doomed->create(window.handle(), Rect{300, 100, 310, 35}));
    for (int i = 0; i < 10; ++i) doomed->add_keyword("w");
    doomed->refresh();
    const Handle handle = doomed->handle();
    move_to(300 + 295, 100 + 12);
    ASSERT_TRUE(std::any_of(widget_timers().begin(), widget_timers().end(),
                            [&](const WidgetTimer& t) { return t.owner == handle; }));
    doomed.reset();
    screen->run_for(500);
    EXPECT_TRUE(std::none_of(widget_timers().begin(), widget_timers().end(),
                             [&](const WidgetTimer& t) { return t.owner == handle; }));
}

}  // namespace

namespace {

TEST_F(SearchRankStripTest, HostileWordsStayInTheirPills) {
    strip.add_keyword(std::string(1 << 20, 'W'));  // a megabyte-long word
    strip.add_keyword(std::string("nul\0after", 9));
    strip.add_keyword("");
    strip.add_keyword("<span size=\"99999\">x</span>");
    strip.refresh();
    EXPECT_EQ(strip.keyword(2), std::string("nul\0after", 9)) << "the word is kept whole";
    EXPECT_FALSE(drawn_in(strip, 0, 0, 310, 7)) << "nothing above the pills";
    press_at(strip, 215, 18);
    EXPECT_EQ(reports.of(NotifyCode::KeywordClicked), (std::vector<EventBlock>{{NotifyCode::KeywordClicked, 3}}))
        << "an empty pill still reports; searching nothing is the handler's business";
}

}  // namespace
