// Painting and compositing: widgets blended into the host's composed buffer
// in depth order, hidden and transparent widgets, moves without ghosts, and
// what reaches the screen when.
#include "widget_host.h"

#include "framework/depth_list.h"
#include "golden_picture.h"
#include "platform/graphics/blit.h"
#include "widgets/compositing.h"
#include "widgets/glyph_icon.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

namespace {

// Channels of two premultiplied pixels within `tolerance` of each other.
testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 255), e = static_cast<int>((expected >> shift) & 255);
        if (std::abs(a - e) > tolerance)
            return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return testing::AssertionSuccess();
}

// A translucent disc on a transparent buffer.
class Disc : public Widget {
public:
    explicit Disc(ARGB colour) : colour_(colour) {}

protected:
    void paint(Graphics& g) override {
        g.set_smoothing_mode(SmoothingMode::AntiAlias);
        g.fill_ellipse(SolidBrush{colour_}, platform::RectF{0, 0, static_cast<float>(width()), static_cast<float>(height())});
    }

private:
    ARGB colour_;
};

class WidgetPaint : public WidgetHost {
protected:
    std::vector<std::string> log;
    Probe a{"A", log, 0xFFFF0000};
    Probe b{"B", log, 0x800000FF};
};

TEST_F(WidgetPaint, LaterSiblingsLieOnTopInTheOverlap) {
    ASSERT_TRUE(a.attach_to(window.handle(), {50, 50, 100, 100}));
    ASSERT_TRUE(b.attach_to(window.handle(), {100, 100, 100, 100}));
    EXPECT_TRUE(near(composed_pixel(60, 60), 0xFFFF0000));
    EXPECT_TRUE(near(composed_pixel(120, 120), 0xFF7F0080));  // half blue over red
    // A repaint of the lower widget keeps the upper one over it.
    a.colour = 0xFF00FF00;
    a.invalidate();
    EXPECT_TRUE(near(composed_pixel(60, 60), 0xFF00FF00));
    EXPECT_TRUE(near(composed_pixel(120, 120), 0xFF007F80));
    EXPECT_TRUE(near(shown_pixel(120, 120), 0xFF007F80));  // presented before invalidate returned
}

TEST_F(WidgetPaint, TranslucentWidgetsMatchTheGoldenPicture) {
    Disc red{0xC0FF2020}, green{0x8020FF20}, blue{0x602020FF};
    ASSERT_TRUE(red.attach(window.handle(), {40, 40, 120, 120}));
    ASSERT_TRUE(green.attach(window.handle(), {100, 40, 120, 120}));
    ASSERT_TRUE(blue.attach(green.handle(), {-30, 50, 120, 120}));  // clipped by its parent
    for (Widget* w : {static_cast<Widget*>(&red), static_cast<Widget*>(&green), static_cast<Widget*>(&blue)})
        w->invalidate();
    Surface area(200, 140);
    copy_pixels(area, 0, 0, 200, 140, *window.composed_buffer().surface, 30, 30);
    EXPECT_TRUE(matches_golden("composited_widgets", area));
}

TEST_F(WidgetPaint, HiddenWidgetsAreNotCompositedAndPaintOnceShownAgain) {
    ASSERT_TRUE(a.attach_to(window.handle(), {50, 50, 100, 100}));
    ASSERT_TRUE(b.attach(a.handle(), {10, 10, 20, 20}));
    b.colour = 0xFF0000FF;
    b.invalidate();
    const uint32_t under_b = composed_pixel(65, 65);
    EXPECT_EQ(shown_pixel(65, 65), under_b);
    a.visible(false);
    EXPECT_EQ(composed_pixel(65, 65), background_pixel(65, 65));  // restored at once
    EXPECT_TRUE(near(shown_pixel(65, 65), under_b));               // the screen follows...
    pump_pending();
    EXPECT_EQ(shown_pixel(65, 65), background_pixel(65, 65));       // ...with the next turn of the loop

    const int paints = b.paints;
    b.repaint();  // parent hidden: lets its buffer go, composes nothing
    EXPECT_EQ(b.paints, paints);
    EXPECT_EQ(b.back_buffer_dc(), nullptr);
    EXPECT_EQ(composed_pixel(65, 65), background_pixel(65, 65));
    b.colour = 0xFF00FFFF;
    b.invalidate();
    EXPECT_EQ(composed_pixel(65, 65), background_pixel(65, 65));
    EXPECT_EQ(b.paints, paints);

    a.visible(true);  // painted once, as its area is composed
    EXPECT_EQ(b.paints, paints + 1);
    ASSERT_NE(b.back_buffer_dc(), nullptr);
    EXPECT_TRUE(near(composed_pixel(65, 65), 0xFF00FFFF));
    b.colour = 0xFF0000FF;
    b.invalidate();
    EXPECT_TRUE(near(composed_pixel(65, 65), 0xFF0000FF));
    EXPECT_TRUE(near(composed_pixel(55, 55), 0xFFFF0000));
    b.visible(false);
    b.repaint(true);  // forced: its area rebuilt without it
    EXPECT_TRUE(near(composed_pixel(65, 65), 0xFFFF0000));
}

TEST_F(WidgetPaint, AHiddenSubtreeHidesOnlyItsOwnEntries) {
    // Pages stacked as the main window's are: a hidden one between shown ones.
    Probe page1{"P1", log, 0xFF00FF00}, hidden_page{"P2", log, 0xFFFF00FF}, page3{"P3", log, 0xFF202020};
    Probe on_hidden{"H", log, 0xFFFFFF00}, deeper{"D", log, 0xFF00FFFF}, on_page3{"C", log, 0xFFFF0000};
    ASSERT_TRUE(page1.attach_to(window.handle(), {40, 40, 200, 100}));
    ASSERT_TRUE(hidden_page.attach_to(window.handle(), {40, 40, 200, 100}));
    ASSERT_TRUE(on_hidden.attach_to(hidden_page.handle(), {0, 0, 100, 100}));
    ASSERT_TRUE(deeper.attach_to(on_hidden.handle(), {0, 0, 50, 50}));
    ASSERT_TRUE(page3.attach_to(window.handle(), {140, 40, 100, 100}));
    ASSERT_TRUE(on_page3.attach_to(page3.handle(), {0, 50, 50, 50}));
    hidden_page.visible(false);
    page1.invalidate();
    EXPECT_TRUE(near(composed_pixel(60, 60), 0xFF00FF00)) << "neither the hidden page nor its subtree";
    EXPECT_TRUE(near(composed_pixel(120, 120), 0xFF00FF00));
    EXPECT_TRUE(near(composed_pixel(160, 60), 0xFF202020)) << "the sibling after the hidden page";
    EXPECT_TRUE(near(composed_pixel(160, 120), 0xFFFF0000)) << "and its child";
    hidden_page.visible(true);
    page1.invalidate();
    EXPECT_TRUE(near(composed_pixel(60, 60), 0xFF00FFFF));
    EXPECT_TRUE(near(composed_pixel(120, 120), 0xFFFFFF00));
    EXPECT_TRUE(near(composed_pixel(160, 120), 0xFFFF0000));
}

TEST_F(WidgetPaint, FullyTransparentWidgetsAreInvisibleButStillHit) {
    ASSERT_TRUE(a.attach_to(window.handle(), {50, 50, 100, 100}));
    a.transparency(255, true);
    EXPECT_EQ(composed_pixel(60, 60), background_pixel(60, 60));
    EXPECT_EQ(widget_at_point(window.handle(), {60, 60}), a.handle());
    a.transparency(128, true);
    const uint32_t half = composed_pixel(60, 60);
    EXPECT_NE(half, background_pixel(60, 60));
    EXPECT_NE(half, 0xFFFF0000u);
    pump_pending();
    EXPECT_EQ(shown_pixel(60, 60), half);
    EXPECT_FALSE(a.repaint_deferred());
}

TEST_F(WidgetPaint, DebugOutlineDrawsOnePixelFrame) {
    struct Empty : Widget {} w;
    ASSERT_TRUE(w.attach(window.handle(), {50, 50, 20, 10}));
    debug_outline_flag(1);
    w.invalidate();
    debug_outline_flag(0);
    const Surface& buffer = *w.back_buffer_dc();
    EXPECT_EQ(buffer.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(buffer.pixel(19, 9), 0xFF000000u);
    EXPECT_EQ(buffer.pixel(10, 9), 0xFF000000u);
    EXPECT_EQ(buffer.pixel(10, 5), 0u);
    EXPECT_EQ(composed_pixel(50, 50), 0xFF000000u);
}

TEST_F(WidgetPaint, MovingLeavesNoGhostOfTheWidgetOrItsChildren) {
    ASSERT_TRUE(a.attach_to(window.handle(), {50, 50, 60, 60}));
    Probe child{"C", log, 0xFF0000FF};
    ASSERT_TRUE(child.attach_to(a.handle(), {10, 10, 20, 20}));
    EXPECT_TRUE(near(composed_pixel(65, 65), 0xFF0000FF));
    EXPECT_TRUE(a.move_resize(200, 150));
    EXPECT_EQ(composed_pixel(65, 65), background_pixel(65, 65));
    EXPECT_EQ(composed_pixel(55, 55), background_pixel(55, 55));
    EXPECT_TRUE(near(composed_pixel(215, 165), 0xFF0000FF));
    EXPECT_TRUE(near(composed_pixel(205, 155), 0xFFFF0000));
    pump_pending();
    EXPECT_EQ(shown_pixel(65, 65), background_pixel(65, 65));
    EXPECT_TRUE(near(shown_pixel(215, 165), 0xFF0000FF));
}

// Shows itself again as soon as its size changes, as the lists do.
class RepaintedOnResize : public Probe {
public:
    using Probe::Probe;

protected:
    void on_resized() override { invalidate(); }
};

TEST_F(WidgetPaint, AWidgetShowingItselfFromItsResizeLeavesNoGhostWhereItWas) {
    RepaintedOnResize list{"L", log, 0xFFFF0000};
    ASSERT_TRUE(list.attach_to(window.handle(), {50, 50, 60, 60}));
    EXPECT_TRUE(list.move_resize(std::nullopt, 100, std::nullopt, 40));
    EXPECT_EQ(composed_pixel(60, 60), background_pixel(60, 60));
    EXPECT_TRUE(near(composed_pixel(60, 120), 0xFFFF0000));
    pump_pending();
    EXPECT_EQ(shown_pixel(60, 60), background_pixel(60, 60));
    EXPECT_TRUE(near(shown_pixel(60, 120), 0xFFFF0000));
}

TEST_F(WidgetPaint, DestroyRestoresWhatLayUnder) {
    ASSERT_TRUE(a.attach_to(window.handle(), {50, 50, 100, 100}));
    ASSERT_TRUE(b.attach_to(window.handle(), {100, 100, 100, 100}));
    b.destroy();
    EXPECT_TRUE(near(composed_pixel(120, 120), 0xFFFF0000));
    EXPECT_EQ(composed_pixel(180, 180), background_pixel(180, 180));
}

TEST_F(WidgetPaint, WindowRefreshRepaintsAndComposesEveryWidget) {
    ASSERT_TRUE(a.attach_to(window.handle(), {50, 50, 100, 100}));
    ASSERT_TRUE(b.attach_to(window.handle(), {100, 100, 100, 100}));
    const int paints_a = a.paints, paints_b = b.paints;
    window.refresh_all();
    EXPECT_EQ(a.paints, paints_a + 1);
    EXPECT_EQ(b.paints, paints_b + 1);
    EXPECT_TRUE(near(composed_pixel(120, 120), 0xFF7F0080));
    EXPECT_TRUE(near(shown_pixel(120, 120), 0xFF7F0080));
}

TEST_F(WidgetPaint, ZOrderChangesShowAtOnceInTheComposedBuffer) {
    ASSERT_TRUE(a.attach_to(window.handle(), {50, 50, 100, 100}));
    b.colour = 0xFF0000FF;
    ASSERT_TRUE(b.attach_to(window.handle(), {100, 100, 100, 100}));
    EXPECT_TRUE(a.set_z_order(false));
    EXPECT_TRUE(near(composed_pixel(120, 120), 0xFFFF0000));
    EXPECT_EQ(widget_at_point(window.handle(), {120, 120}), a.handle());
}

// Composing keeps the window's shown widgets from one area to the next: after
// every kind of change to the tree, an area composes as a fresh walk of the
// tree composes it.
TEST_F(WidgetPaint, ComposingFollowsEveryChangeToTheTree) {
    struct Widgets {
        Probe& page;
        Probe& child;
        Probe& other;
        Probe& spare;
    };
    struct Change {
        const char* name;
        std::function<void(Widgets&)> apply;
    };
    const Change changes[] = {
        {"child hidden", [](Widgets& w) { w.child.visible(false); }},
        {"page hidden", [](Widgets& w) { w.page.visible(false); }},
        {"hidden page shown",
         [](Widgets& w) {
             w.page.visible(false);
             w.page.visible(true);
         }},
        {"child moved", [](Widgets& w) { w.child.move_resize(60, 50, std::nullopt, std::nullopt); }},
        {"page moved", [](Widgets& w) { w.page.move_resize(120, 60, std::nullopt, std::nullopt); }},
        {"page shrunk over its child", [](Widgets& w) { w.page.move_resize(std::nullopt, std::nullopt, 40, 40); }},
        {"child to another parent", [](Widgets& w) { w.child.set_parent(w.other.handle()); }},
        {"page behind the other", [](Widgets& w) { w.other.set_z_order(true); }},
        {"child destroyed", [](Widgets& w) { w.child.destroy(); }},
        {"widget attached", [](Widgets& w) { w.spare.attach_to(w.page.handle(), {10, 10, 50, 50}); }},
        {"widget attached hidden",
         [](Widgets& w) { w.spare.attach(w.page.handle(), {10, 10, 50, 50}, {}, false, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Probe page{"P", log, 0xFF00FF00}, child{"C", log, 0x80FF0000}, grandchild{"G", log, 0xFFFFFF00};
        Probe other{"O", log, 0xC00000FF}, spare{"S", log, 0xFF00FFFF};
        ASSERT_TRUE(page.attach_to(window.handle(), {40, 40, 150, 120}));
        ASSERT_TRUE(child.attach_to(page.handle(), {20, 20, 80, 80}));
        ASSERT_TRUE(grandchild.attach_to(child.handle(), {50, 50, 50, 50}));
        ASSERT_TRUE(other.attach_to(window.handle(), {150, 100, 120, 100}));
        Widgets widgets{page, child, other, spare};
        change.apply(widgets);
        const Rect all{0, 0, 400, 300};
        compose_area(window, all);
        const Surface kept = *window.composed_buffer().surface;
        note_tree_changed();
        compose_area(window, all);
        EXPECT_TRUE(same_pixels(kept, *window.composed_buffer().surface));
    }
}

// An area beside a widget passes over its subtree, and only it.
TEST_F(WidgetPaint, AnAreaBesideAWidgetStillReachesTheWidgetsAfterItsSubtree) {
    Probe left{"L", log, 0xFF00FF00}, on_left{"LC", log, 0xFFFFFF00}, under_left{"LG", log, 0xFF00FFFF};
    Probe right{"R", log, 0xFF202020}, on_right{"RC", log, 0xFFFF0000};
    ASSERT_TRUE(left.attach_to(window.handle(), {20, 40, 100, 100}));
    ASSERT_TRUE(on_left.attach_to(left.handle(), {0, 0, 60, 60}));
    ASSERT_TRUE(under_left.attach_to(on_left.handle(), {0, 0, 30, 30}));
    ASSERT_TRUE(right.attach_to(window.handle(), {200, 40, 100, 100}));
    ASSERT_TRUE(on_right.attach_to(right.handle(), {10, 10, 30, 30}));
    on_right.colour = 0xFF0000FF;
    on_right.invalidate_within({0, 0, 30, 30});
    EXPECT_TRUE(near(composed_pixel(215, 55), 0xFF0000FF));
    EXPECT_TRUE(near(composed_pixel(25, 45), 0xFF00FFFF));
}

// Panels of one colour over a flat background are composed as one colour:
// the area must come out as restoring it and blending every widget over it
// one by one gives, whichever panels cover it, at whatever strength, and
// whatever lies over or under them.
TEST_F(WidgetPaint, PanelsOfOneColourComposeAsBlendingEachOfThem) {
    struct Layer {
        int parent;  // index of an earlier layer; -1: the window
        Rect rect;
        ARGB fill;         // a panel of one colour; 0: a painted disc instead
        int32_t transparency;
    };
    struct Case {
        const char* name;
        std::vector<Layer> layers;
        Rect area;
    };
    const Rect in_band{60, 60, 80, 40};
    const Case cases[] = {
        {"the background alone", {}, in_band},
        {"one opaque panel", {{-1, {20, 20, 300, 200}, 0xFF203040, 0}}, in_band},
        {"a see-through panel in another",
         {{-1, {20, 20, 300, 200}, 0x80000000, 0}, {0, {10, 10, 250, 150}, 0x60000000, 0}},
         in_band},
        {"see-through panels under a painted widget",
         {{-1, {20, 20, 300, 200}, 0x80000000, 0}, {0, {10, 10, 250, 150}, 0x60102030, 0},
          {1, {30, 30, 60, 60}, 0, 0}},
         in_band},
        {"a panel at part strength", {{-1, {20, 20, 300, 200}, 0x80000000, 0}, {0, {0, 0, 250, 150}, 0xFF0000FF, 100}},
         in_band},
        {"a panel over part of the area",
         {{-1, {20, 20, 300, 200}, 0x80000000, 0}, {0, {50, 50, 40, 30}, 0xC0FF0000, 0}},
         in_band},
        {"a panel over a painted widget",
         {{-1, {40, 40, 100, 100}, 0, 0}, {-1, {20, 20, 300, 200}, 0x80000000, 0}},
         in_band},
        {"a panel whose picture stops a pixel short",
         {{-1, {20, 20, 120, 80}, 0xFF808080, 0}},
         in_band},
        {"an area into the window's edge", {{-1, {0, 0, 400, 300}, 0x80000000, 0}}, {0, 0, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Widget>> widgets;
        for (const Layer& layer : c.layers) {
            const Handle parent = layer.parent < 0 ? window.handle() : widgets[static_cast<size_t>(layer.parent)]->handle();
            if (layer.fill != 0) {
                auto panel = std::make_unique<GlyphIcon>();
                ASSERT_TRUE(panel->create(parent, layer.rect,
                                          {.shape = static_cast<int32_t>(GlyphShape::Rectangle), .fill_colour = layer.fill}));
                widgets.push_back(std::move(panel));
            } else {
                auto disc = std::make_unique<Disc>(0xA0FF8000);
                ASSERT_TRUE(disc->attach(parent, layer.rect));
                disc->repaint();
                widgets.push_back(std::move(disc));
            }
            widgets.back()->transparency(layer.transparency);
        }
        Surface& composed = *window.composed_buffer().surface;
        const auto spoil = [&] {
            for (int y = c.area.y; y < c.area.y + c.area.h; ++y)
                for (int x = c.area.x; x < c.area.x + c.area.w; ++x) composed.set_pixel(x, y, 0xFF123456);
        };
        spoil();
        compose_area(window, c.area);
        const Surface fused = composed;
        spoil();
        window.restore_background(c.area);
        for (const auto& widget : widgets) blend_widget(window.composed_buffer(), *widget, c.area);
        EXPECT_TRUE(same_pixels(fused, composed));
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) (*it)->destroy();
    }
}

}  // namespace

}  // namespace platform
