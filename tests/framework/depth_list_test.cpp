#include "framework/depth_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Received {
    Handle handle;
    WidgetEvent event;
};

class TestNode : public Node {
public:
    explicit TestNode(std::vector<Received>* log) : log_(log) {}
    int32_t dispatch(WidgetEvent event, int32_t, int32_t) override {
        log_->push_back({node.self, event});
        return 7;
    }
    bool is_window_enabled() const override { return enabled; }
    bool enabled = true;

private:
    std::vector<Received>* log_;
};

// Builds windows and widgets in the one global list and takes them all out
// again, so every test starts from an empty list.
class DepthList : public ::testing::Test {
protected:
    void TearDown() override {
        for (Handle w : windows_) unlink_handle(w);
        EXPECT_EQ(depth_list_tail(), 0);
        EXPECT_EQ(window_list_tail(), 0);
    }

    Handle window() {
        nodes_.push_back(std::make_unique<TestNode>(&log));
        Handle h = register_window_node(*nodes_.back());
        append_window(h);
        windows_.push_back(h);
        return h;
    }

    // A visible, enabled widget as the last child of `parent`, at window rect r.
    Handle widget(Handle parent, Rect r) {
        nodes_.push_back(std::make_unique<TestNode>(&log));
        NodeFields& f = nodes_.back()->node;
        Handle h = register_widget_node(*nodes_.back());
        f.parent = parent;
        f.depth = depth_of(parent) + 1;
        f.visible = 1;
        f.abs_rect = f.visible_rect = r;
        Handle anchor = parent;
        for (Handle c = parent; next_in_depth_list(c) && depth_of(c) > depth_of(parent);) anchor = c;
        insert_after(anchor, h);
        return h;
    }

    TestNode& object(Handle h) { return static_cast<TestNode&>(*node_of(h)); }

    std::vector<Handle> list() {
        std::vector<Handle> all;
        for (Handle c = 0; step_back(c);) all.insert(all.begin(), c);
        return all;
    }

    std::vector<Received> log;
    std::vector<std::unique_ptr<TestNode>> nodes_;
    std::vector<Handle> windows_;
};

TEST(PointInRect, OpenOnAllSides) {
    const Rect r{10, 10, 20, 20};
    struct Case { Point p; bool inside; };
    const Case cases[] = {{{10, 15}, false}, {{30, 15}, false}, {{11, 15}, true}, {{29, 15}, true},
                          {{15, 10}, false}, {{15, 30}, false}, {{15, 29}, true}};
    for (const auto& c : cases) EXPECT_EQ(point_in_rect(r, c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(point_in_rect({0, 0, 1, 1}, {0, 0}));
    EXPECT_FALSE(point_in_rect({0, 0, 2, 2}, {1, 0}));
    EXPECT_TRUE(point_in_rect({0, 0, 2, 2}, {1, 1}));
}

TEST(Words, SignAndHalves) {
    EXPECT_EQ(high_word(-65536), -1);
    EXPECT_EQ(low_word(-65536), 0);
    EXPECT_EQ(high_word(65535), 0);
    EXPECT_EQ(low_word(65535), 65535);
    EXPECT_EQ(abs_int(-5), 5);
}

TEST_F(DepthList, HandlesAreSignedAndNeverReused) {
    Handle w = window();
    Handle a = widget(w, {0, 0, 10, 10});
    EXPECT_LT(w, 0);
    EXPECT_GT(a, 0);
    EXPECT_NE(-w, a);
    EXPECT_EQ(node_of(-a), nullptr);  // a widget's slot is not reached by the negated handle
    unlink_handle(a);
    unregister_handle(a);
    EXPECT_EQ(node_of(a), nullptr);
    EXPECT_EQ(send_widget_event(a, WidgetEvent::Click, 0, 0), 0);
    Handle b = widget(w, {0, 0, 10, 10});
    EXPECT_NE(b, a);
}

TEST_F(DepthList, WindowsAreFollowedByTheirWidgetsInTreeOrder) {
    Handle w1 = window();
    Handle a = widget(w1, {0, 0, 50, 50});
    Handle w2 = window();
    Handle b = widget(w1, {0, 0, 50, 50});
    Handle a1 = widget(a, {0, 0, 10, 10});
    Handle c = widget(w2, {0, 0, 50, 50});
    EXPECT_EQ(list(), (std::vector<Handle>{w1, a, a1, b, w2, c}));
    EXPECT_EQ(depth_of(a1), 2);
    EXPECT_EQ(depth_of(w2), 0);
    EXPECT_EQ(parent_of(w1), 0);
    EXPECT_EQ(parent_of(a1), a);
}

TEST_F(DepthList, HitTestFindsTheTopmostShownEnabledWidget) {
    Handle w = window();
    EXPECT_EQ(widget_at_point(w, {5, 5}), 0);  // no widgets at all
    Handle under = widget(w, {0, 0, 100, 100});
    Handle over = widget(w, {50, 50, 100, 100});
    Handle later_window = window();
    widget(later_window, {0, 0, 200, 200});

    EXPECT_EQ(widget_at_point(w, {60, 60}), over);
    EXPECT_EQ(widget_at_point(w, {10, 10}), under);
    EXPECT_EQ(widget_at_point(w, {0, 0}), 0);  // on the edge

    object(over).node.disabled = 1;
    EXPECT_EQ(widget_at_point(w, {60, 60}), under);  // a disabled widget is passed over
    object(over).node.disabled = 0;

    Handle child = widget(under, {20, 20, 10, 10});
    object(under).node.visible = 0;
    EXPECT_EQ(widget_at_point(w, {25, 25}), 0);  // visible itself, but under a hidden parent
    object(under).node.visible = 1;
    EXPECT_EQ(widget_at_point(w, {25, 25}), child);

    object(w).enabled = false;
    EXPECT_EQ(widget_at_point(w, {25, 25}), 0);
    EXPECT_TRUE(is_disabled(child));
    object(w).enabled = true;

    // The last window starts from the end of the list.
    EXPECT_NE(widget_at_point(later_window, {5, 5}), 0);
    EXPECT_EQ(widget_at_point(0, {5, 5}), 0);
}

TEST_F(DepthList, UnlinkingAWidgetDestroysItsSubtreeParentsFirst) {
    Handle w = window();
    Handle a = widget(w, {});
    Handle m = widget(w, {});
    Handle m1 = widget(m, {});
    Handle m11 = widget(m1, {});
    Handle m2 = widget(m, {});
    Handle z = widget(w, {});
    log.clear();

    unlink_handle(m);
    EXPECT_EQ(list(), (std::vector<Handle>{w, a, z}));
    EXPECT_EQ(prev_in_depth_list(z), a);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].handle, m1);
    EXPECT_EQ(log[1].handle, m11);
    EXPECT_EQ(log[2].handle, m2);
    EXPECT_EQ(log[3].handle, m);
    for (const auto& r : log) EXPECT_EQ(r.event, WidgetEvent::Destroy);
    EXPECT_EQ(peek_field(m1, NodeField::Next), 0);

    unlink_handle(z);  // the subtree ran to the end: the tail moves back
    EXPECT_EQ(depth_list_tail(), a);
}

TEST_F(DepthList, UnlinkingWindowsKeepsBothListsWhole) {
    Handle w1 = window();
    Handle w2 = window();
    Handle b = widget(w2, {});
    Handle w3 = window();
    log.clear();
    unlink_handle(w2);
    windows_.erase(windows_.begin() + 1);
    EXPECT_EQ(list(), (std::vector<Handle>{w1, w3}));
    EXPECT_EQ(peek_field(w1, NodeField::WindowNext), w3);
    EXPECT_EQ(peek_field(w3, NodeField::WindowPrev), w1);
    ASSERT_EQ(log.size(), 1u);  // the window's own Destroy goes nowhere: windows get no widget events
    EXPECT_EQ(log[0].handle, b);

    unlink_handle(w3);
    windows_.pop_back();
    EXPECT_EQ(window_list_tail(), w1);
    EXPECT_EQ(peek_field(w1, NodeField::WindowNext), 0);
}

TEST_F(DepthList, BroadcastReachesTheSubtreeOnly) {
    Handle w = window();
    Handle a = widget(w, {});
    Handle a1 = widget(a, {});
    Handle b = widget(w, {});
    Handle other = window();
    widget(other, {});
    log.clear();

    broadcast_to_subtree(a1, WidgetEvent::Repaint, 0, 0);
    EXPECT_TRUE(log.empty());

    broadcast_to_subtree(a, WidgetEvent::Repaint, 0, 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].handle, a1);

    log.clear();
    broadcast_to_subtree(w, WidgetEvent::Repaint, 0, 0);
    std::vector<Handle> reached;
    for (const auto& r : log) reached.push_back(r.handle);
    EXPECT_EQ(reached, (std::vector<Handle>{a, a1, b}));
}

TEST_F(DepthList, FieldAccessThroughHandles) {
    Handle w = window();
    Handle a = widget(w, {1, 2, 3, 4});
    EXPECT_EQ(send_widget_event(w, WidgetEvent::Click, 0, 0), 0);
    EXPECT_EQ(send_widget_event(a, WidgetEvent::Click, 0, 0), 7);
    EXPECT_FALSE(set_left_pressed(a, true));
    EXPECT_TRUE(set_left_pressed(a, false));
    EXPECT_FALSE(set_right_pressed(0, true));
    EXPECT_EQ(poke_field(a, NodeField::Focusable, 1), 0);
    EXPECT_TRUE(is_focusable(a));
    EXPECT_EQ(poke_field(0, NodeField::Focusable, 1), 0);
    EXPECT_EQ(peek_object_field(w, NodeField::Depth), 0);
    EXPECT_EQ(peek_object_field(a, NodeField::Depth), 1);
    EXPECT_EQ(abs_rect_of(a), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(abs_rect_of(w), Rect{});
    EXPECT_TRUE(is_shown(w));
    EXPECT_FALSE(is_shown(0));
    EXPECT_FALSE(is_disabled(0));
}

}  // namespace
