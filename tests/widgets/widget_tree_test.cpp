// The widget tree: attaching in depth order, the derived rectangles, moving
// among siblings and parents, destroying, texts and tags.
#include "widget_host.h"

#include "framework/depth_list.h"
#include "framework/window_props.h"
#include "widgets/widget_tree.h"

#include <functional>

namespace {

using Log = std::vector<std::string>;

TEST(IntersectRects, OpenEdgesAndEqualOrigins) {
    struct Row {
        const char* name;
        Rect a, b;
        bool overlap;
        Rect out;
    };
    const Row rows[] = {
        {"touching edges do not overlap", {0, 0, 10, 10}, {10, 0, 10, 10}, false, {}},
        {"apart", {0, 0, 10, 10}, {20, 0, 5, 5}, false, {}},
        {"corner overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {"inside", {0, 0, 100, 100}, {10, 20, 30, 40}, true, {10, 20, 30, 40}},
        {"equal origins, one empty", {3, 4, 0, 0}, {3, 4, 10, 10}, true, {3, 4, 0, 0}},
        {"negative coordinates", {-10, -10, 50, 50}, {0, 0, 400, 300}, true, {0, 0, 40, 40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rect out;
        EXPECT_EQ(intersect_rects(row.a, row.b, out), row.overlap);
        if (row.overlap) EXPECT_EQ(out, row.out);
        else EXPECT_EQ(out.w, 0);
    }
}

class WidgetTree : public WidgetHost {
protected:
    // The window's entries of the depth list as names, with their depths.
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (Handle cursor = window.handle(); next_in_depth_list(cursor) && cursor > 0;)
            out.push_back(name_of(cursor) + std::to_string(depth_of(cursor)));
        return out;
    }
    std::string name_of(Handle h) {
        for (auto& [name, probe] : probes)
            if (probe->handle() == h) return name;
        return "?";
    }
    Probe& make(const std::string& name) {
        probes.emplace_back(name, std::make_unique<Probe>(name, log));
        return *probes.back().second;
    }

    std::vector<std::string> log;
    std::vector<std::pair<std::string, std::unique_ptr<Probe>>> probes;
};

TEST_F(WidgetTree, ChildrenFollowTheirParentInAttachOrder) {
    Probe& p = make("P");
    Probe& a = make("A");
    Probe& a1 = make("a");
    Probe& b = make("B");
    ASSERT_TRUE(p.attach_to(window.handle(), {10, 10, 200, 200}));
    ASSERT_TRUE(a.attach_to(p.handle(), {0, 0, 50, 50}));
    ASSERT_TRUE(b.attach_to(p.handle(), {60, 0, 50, 50}));
    ASSERT_TRUE(a1.attach_to(a.handle(), {5, 5, 10, 10}));
    EXPECT_EQ(order(), (Log{"P1", "A2", "a3", "B2"}));
    EXPECT_EQ(depth_list_tail(), b.handle());
    Probe& b1 = make("b");
    ASSERT_TRUE(b1.attach_to(b.handle(), {1, 1, 5, 5}));
    EXPECT_EQ(depth_list_tail(), b1.handle());
    EXPECT_EQ(a.parent(), p.handle());
    EXPECT_EQ(p.parent(), window.handle());
    EXPECT_EQ(send_widget_event(a.handle(), WidgetEvent::QueryParent, 0, 0), p.handle());
    for (int32_t unknown : {25, 29, 33, 1000}) EXPECT_EQ(send_widget_event(a.handle(), WidgetEvent(unknown), 1, 2), 0);
}

TEST_F(WidgetTree, SecondAttachChangesNothing) {
    Probe& a = make("A");
    ASSERT_TRUE(a.attach(window.handle(), {1, 2, 3, 4}, make_wide_text("one")));
    EXPECT_FALSE(a.attach(window.handle(), {5, 6, 7, 8}, make_wide_text("two")));
    EXPECT_EQ(a.rect(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(a.text_ansi(), "one");
    EXPECT_EQ(order(), (Log{"A1"}));
    Probe& orphan = make("O");
    EXPECT_FALSE(orphan.attach(12345, {0, 0, 1, 1}));  // no such parent
}

TEST_F(WidgetTree, DerivedRectanglesClipToEveryAncestor) {
    Probe& top = make("T");
    Probe& parent = make("P");
    Probe& child = make("C");
    Probe& grandchild = make("G");
    Probe& outside = make("O");
    ASSERT_TRUE(top.attach_to(window.handle(), {-10, -10, 50, 50}));
    EXPECT_EQ(top.visible_rect(), (Rect{-10, -10, 50, 50}));  // not clipped to the window

    ASSERT_TRUE(parent.attach_to(window.handle(), {100, 100, 50, 50}));
    ASSERT_TRUE(child.attach_to(parent.handle(), {-5, 0, 20, 10}));
    EXPECT_EQ(child.abs_rect(), (Rect{95, 100, 20, 10}));
    EXPECT_EQ(child.visible_rect(), (Rect{100, 100, 15, 10}));
    EXPECT_EQ(compute_visible_rect_in_parent(child.handle()), (Rect{0, 0, 15, 10}));

    // Clipped at the left by its parent's clipping: the visible part keeps its place.
    ASSERT_TRUE(grandchild.attach_to(child.handle(), {0, 2, 10, 5}));
    EXPECT_EQ(grandchild.abs_rect(), (Rect{95, 102, 10, 5}));
    EXPECT_EQ(grandchild.visible_rect(), (Rect{100, 102, 5, 5}));

    ASSERT_TRUE(outside.attach_to(parent.handle(), {60, 0, 10, 10}));
    EXPECT_EQ(outside.visible_rect().w, 0);
    EXPECT_EQ(widget_at_point(window.handle(), {160, 105}), 0);
}

TEST_F(WidgetTree, MoveResizeTellsWhatChanged) {
    Probe& a = make("A");
    Probe& child = make("C");
    ASSERT_TRUE(a.attach_to(window.handle(), {10, 10, 50, 50}));
    ASSERT_TRUE(child.attach_to(a.handle(), {5, 5, 10, 10}));
    log.clear();
    EXPECT_FALSE(a.move_resize());
    EXPECT_FALSE(a.move_resize(10, 10, 50, 50));
    EXPECT_TRUE(log.empty());

    const platform::Surface* buffer = a.back_buffer_dc();
    EXPECT_TRUE(a.move_resize(20, 30));
    EXPECT_EQ(log, (Log{"A:Moved"}));
    EXPECT_EQ(a.back_buffer_dc(), buffer);
    EXPECT_EQ(child.abs_rect(), (Rect{25, 35, 10, 10}));

    log.clear();
    EXPECT_TRUE(a.move_resize(std::nullopt, std::nullopt, 80));
    EXPECT_EQ(log, (Log{"A:Resized"}));
    EXPECT_EQ(a.back_buffer_dc()->width(), 80);

    log.clear();
    EXPECT_TRUE(a.move_resize(0, 0, 10, 10));
    EXPECT_EQ(log, (Log{"A:Resized", "A:Moved"}));
    EXPECT_EQ(child.visible_rect(), (Rect{5, 5, 5, 5}));
}

TEST_F(WidgetTree, ZOrderStepsAmongSiblingsOnly) {
    Probe& a = make("A");
    Probe& a1 = make("a");
    Probe& b = make("B");
    Probe& b1 = make("b");
    ASSERT_TRUE(a.attach_to(window.handle(), {0, 0, 10, 10}));
    ASSERT_TRUE(a1.attach_to(a.handle(), {0, 0, 5, 5}));
    ASSERT_TRUE(b.attach_to(window.handle(), {0, 0, 10, 10}));
    ASSERT_TRUE(b1.attach_to(b.handle(), {0, 0, 5, 5}));
    EXPECT_FALSE(a.set_z_order(true));    // first child
    EXPECT_FALSE(b.set_z_order(false));   // last child
    EXPECT_FALSE(a1.set_z_order(false));  // only child
    EXPECT_EQ(order(), (Log{"A1", "a2", "B1", "b2"}));

    EXPECT_TRUE(b.set_z_order(true));  // the subtree that ended the list goes back
    EXPECT_EQ(order(), (Log{"B1", "b2", "A1", "a2"}));
    EXPECT_EQ(depth_list_tail(), a1.handle());
    EXPECT_EQ(widget_at_point(window.handle(), {2, 2}), a1.handle());

    EXPECT_TRUE(b.set_z_order(false));
    EXPECT_EQ(order(), (Log{"A1", "a2", "B1", "b2"}));
    EXPECT_EQ(depth_list_tail(), b1.handle());
    EXPECT_EQ(prev_in_depth_list(a.handle()), window.handle());
}

TEST_F(WidgetTree, SetParentMovesTheSubtreeAndItsDepths) {
    Probe& a = make("A");
    Probe& a1 = make("a");
    Probe& b = make("B");
    Probe& b1 = make("b");
    ASSERT_TRUE(a.attach_to(window.handle(), {10, 10, 100, 100}));
    ASSERT_TRUE(a1.attach_to(a.handle(), {1, 1, 5, 5}));
    ASSERT_TRUE(b.attach_to(window.handle(), {200, 10, 100, 100}));
    ASSERT_TRUE(b1.attach_to(b.handle(), {1, 1, 5, 5}));

    EXPECT_EQ(b.set_parent(b1.handle()), 0);  // into its own subtree: refused
    EXPECT_EQ(b.set_parent(a1.handle()), window.handle());
    EXPECT_EQ(order(), (Log{"A1", "a2", "B3", "b4"}));
    EXPECT_EQ(depth_list_tail(), b1.handle());
    EXPECT_EQ(b1.abs_rect(), (Rect{212, 22, 5, 5}));

    EXPECT_EQ(a1.set_parent(window.handle()), a.handle());
    EXPECT_EQ(order(), (Log{"A1", "a1", "B2", "b3"}));
    EXPECT_EQ(depth_list_tail(), b1.handle());
    EXPECT_EQ(b1.abs_rect(), (Rect{202, 12, 5, 5}));
}

TEST_F(WidgetTree, DestroyReachesTheSubtreeThenTheWidgetAndLeavesStaleHandles) {
    Probe& a = make("A");
    Probe& a1 = make("a");
    Probe& a2 = make("x");
    Probe& b = make("B");
    ASSERT_TRUE(a.attach_to(window.handle(), {10, 10, 100, 100}, true));
    ASSERT_TRUE(a1.attach_to(a.handle(), {1, 1, 5, 5}));
    ASSERT_TRUE(a2.attach_to(a1.handle(), {1, 1, 2, 2}));
    ASSERT_TRUE(b.attach_to(window.handle(), {200, 10, 100, 100}));
    a.set_focus();
    const Handle old = a.handle();
    log.clear();
    a.destroy();
    EXPECT_EQ(log, (Log{"a:Destroy", "x:Destroy", "A:Destroy"}));
    EXPECT_EQ(order(), (Log{"B1"}));
    EXPECT_EQ(a.handle(), 0);
    EXPECT_EQ(widget_of(old), nullptr);
    EXPECT_EQ(send_widget_event(old, WidgetEvent::QueryParent, 0, 0), 0);
    EXPECT_EQ(get_window_prop(window.hwnd(), WindowProp::FocusWidget), 0);
    a.destroy();  // not attached: nothing
    EXPECT_EQ(a.destroys, 1);

    // Attached again, it is reached by the same handle.
    ASSERT_TRUE(a.attach_to(window.handle(), {0, 0, 5, 5}));
    EXPECT_EQ(a.handle(), old);
    EXPECT_EQ(order(), (Log{"B1", "A1"}));
}

TEST_F(WidgetTree, ReleaseRunsOnDestroyTwiceAndFreesTheText) {
    Probe& a = make("A");
    ASSERT_TRUE(a.attach(window.handle(), {0, 0, 5, 5}, make_wide_text("text")));
    a.release();
    EXPECT_EQ(a.destroys, 2);
    EXPECT_EQ(a.text_length(), 0);
    EXPECT_EQ(a.back_buffer_dc(), nullptr);
}

TEST_F(WidgetTree, TextsAndTags) {
    Probe& a = make("A");
    ASSERT_TRUE(a.attach_to(window.handle(), {0, 0, 5, 5}));
    struct Counter : Widget {
        int changes = 0;
        int paints = 0;
        void on_text_changed() override { ++changes; }
        void paint(platform::Graphics&) override { ++paints; }
    } w;
    ASSERT_TRUE(w.attach(window.handle(), {0, 0, 5, 5}, make_wide_text("abc")));
    EXPECT_EQ(w.changes, 1);
    w.set_text(make_wide_text("one"));
    w.set_text_utf16(ansi_to_utf16("two"));
    EXPECT_EQ(w.paints, 0);
    w.set_text_ansi("\xc4\xe3\xba\xc3");  // "你好" in GB18030
    EXPECT_EQ(w.changes, 4);
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(w.text_length(), 2);
    EXPECT_EQ(w.text_ansi(), "\xc4\xe3\xba\xc3");
    EXPECT_EQ(wrap_wide_bytes(w.text_utf16()).to_ansi(), "\xc4\xe3\xba\xc3");
    EXPECT_EQ(w.text().to_ansi(), "\xc4\xe3\xba\xc3");

    w.set_tag(make_wide_text("tag"), 7);
    w.set_tag(std::nullopt, 8);
    WideText tag;
    int32_t value = 0;
    w.get_tag(&tag, &value);
    EXPECT_EQ(tag.to_ansi(), "tag");
    EXPECT_EQ(value, 8);
}

TEST_F(WidgetTree, StateSettersTellTheWidgetOfEverySetting) {
    Probe& a = make("A");
    Probe& child = make("C");
    ASSERT_TRUE(a.attach_to(window.handle(), {0, 0, 50, 50}));
    ASSERT_TRUE(child.attach_to(a.handle(), {0, 0, 5, 5}));
    log.clear();
    a.visible(true);
    a.visible(false);
    a.disabled(true);
    a.disabled(true);
    a.disabled(false);
    EXPECT_EQ(log, (Log{"A:Visibility(1)", "A:Visibility(0)", "A:Enabled(0)", "A:Enabled(0)", "A:Enabled(1)"}));
    EXPECT_FALSE(child.is_visible());
    a.disabled(true);
    EXPECT_TRUE(child.is_disabled());
    EXPECT_EQ(a.transparency(300), 255);
    EXPECT_EQ(a.transparency(-1), 0);
    EXPECT_EQ(alpha_of(a.handle()), 255);
    EXPECT_EQ(alpha_of(0), 0);
}

// Setting the value a widget has already does the setter's whole work:
// callers that repeat a value in a hot path skip it themselves.
TEST_F(WidgetTree, StateSettersDoTheirWorkForTheCurrentValueToo) {
    struct Case {
        const char* name;
        bool hidden, disabled;
        std::function<void(Widget&)> set;
        Log events;
        bool composes, defers;
    };
    const Case cases[] = {
        {"shown again", false, false, [](Widget& w) { w.visible(true); }, {"W:Visibility(1)"}, true, true},
        {"hidden again", true, false, [](Widget& w) { w.visible(false); }, {"W:Visibility(0)"}, true, true},
        {"enabled again", false, false, [](Widget& w) { w.disabled(false); }, {"W:Enabled(1)"}, true, false},
        {"disabled again", false, true, [](Widget& w) { w.disabled(true); }, {"W:Enabled(0)"}, true, false},
        {"the same transparency, redrawn", false, false, [](Widget& w) { w.transparency(0, true); }, {}, true, true},
        {"the same transparency alone", false, false, [](Widget& w) { w.transparency(0); }, {}, false, false},
    };
    constexpr uint32_t spoilt = 0xFF123456;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& w = make("W");
        ASSERT_TRUE(w.attach_to(window.handle(), {20, 20, 50, 50}));
        w.visible(!c.hidden);
        w.disabled(c.disabled);
        platform::pump_pending();
        log.clear();
        window.composed_buffer().surface->set_pixel(30, 30, spoilt);
        c.set(w);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(composed_pixel(30, 30) != spoilt, c.composes);
        EXPECT_EQ(w.repaint_deferred(), c.defers);
        w.destroy();
        platform::pump_pending();
    }
}

}  // namespace

namespace {

TEST_F(WidgetTree, SetParentCarriesTheSubtreeToAnotherWindow) {
    SkinWindow other;
    ASSERT_TRUE(other.create({.rect = Rect{600, 100, 300, 200}, .style = 0, .frame = 1, .caption_drag = 0}));
    other.visible(true);
    other.refresh_all();
    Probe& a = make("A");
    Probe& a1 = make("a");
    Probe& host = make("H");
    ASSERT_TRUE(a.attach_to(window.handle(), {10, 10, 50, 50}, true));
    ASSERT_TRUE(a1.attach_to(a.handle(), {5, 5, 10, 10}));
    ASSERT_TRUE(host.attach_to(other.handle(), {100, 100, 100, 80}));
    a.set_focus();
    EXPECT_EQ(a.set_parent(host.handle()), window.handle());
    EXPECT_EQ(order(), (Log{}));
    EXPECT_EQ(a.host(), other.hwnd());
    EXPECT_EQ(get_window_prop(window.hwnd(), WindowProp::FocusWidget), 0);  // keys no longer go there
    EXPECT_EQ(a1.host(), other.hwnd());
    EXPECT_EQ(depth_of(a1.handle()), 3);
    EXPECT_EQ(a1.abs_rect(), (Rect{115, 115, 10, 10}));
    EXPECT_EQ(widget_at_point(other.handle(), {120, 120}), a1.handle());
    EXPECT_EQ(composed_pixel(20, 20), background_pixel(20, 20));  // the old place is restored
    EXPECT_EQ(other.composed_buffer().surface->pixel(120, 120), a1.colour);
    other.destroy();
    EXPECT_EQ(a.handle(), 0);
    EXPECT_EQ(a1.handle(), 0);
}

}  // namespace
