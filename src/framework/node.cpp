#include "framework/node.h"

#include <atomic>
#include <cstdlib>
#include <vector>

// Never destroyed: nodes still alive at exit unregister as they go.
std::vector<Node*>* node_slots = nullptr;

namespace {

// Atomic although the tree belongs to the UI thread: a change counted twice
// costs one walk, a change lost would leave a stale picture.
std::atomic<uint64_t> generation{1};

std::vector<Node*>& slots() {
    if (!node_slots) node_slots = new std::vector<Node*>(1, nullptr);
    return *node_slots;
}

Handle register_node(Node& node, int32_t sign) {
    auto& s = slots();
    s.push_back(&node);
    node.node.self = sign * static_cast<Handle>(s.size() - 1);
    note_tree_changed();
    return node.node.self;
}

}  // namespace

Node::~Node() {
    if (node_of(node.self) == this) unregister_handle(node.self);
}

Handle register_window_node(Node& window) { return register_node(window, -1); }

Handle register_widget_node(Node& widget) { return register_node(widget, 1); }

void unregister_handle(Handle handle) {
    auto& s = slots();
    size_t index = static_cast<size_t>(std::abs(static_cast<int64_t>(handle)));
    if (handle != 0 && index < s.size()) s[index] = nullptr;
    note_tree_changed();
}

uint64_t tree_generation() { return generation.load(std::memory_order_relaxed); }

void note_tree_changed() { generation.fetch_add(1, std::memory_order_relaxed); }
