#include "platform/audio/frame_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

using platform::FrameQueue;

namespace {

struct Op {
    enum Kind { Push, Take, Clear } kind;
    int64_t frames = 0;
    int64_t written = 0;  // of a push's reserved frames
};
Op push(int64_t frames) { return {Op::Push, frames, frames}; }
Op push_short(int64_t frames, int64_t written) { return {Op::Push, frames, written}; }
Op take(int64_t frames) { return {Op::Take, frames, 0}; }
Op clear() { return {Op::Clear}; }

// Every sequence gives what a plain first-in, first-out list of samples
// gives, whether the queue writes after the newest, goes back to its front
// or grows. The first push makes room for twice its frames.
TEST(FrameQueue, GivesTheFramesInTheOrderTheyCame) {
    struct Case {
        const char* rule;
        std::vector<Op> ops;
    };
    const Case cases[] = {
        {"taking more than waits gives what waits", {push(4), take(3), take(5), take(1), push(2), take(2)}},
        {"a device's cycle goes back to the front",
         {push(8), take(4), push(8), take(4), take(4), push(8), take(6), push(2), take(20)}},
        {"a take runs on from the oldest frames into those at the front",
         {push(8), take(4), push(8), take(8), push(8), take(12)}},
        {"once written at the front, reads go on there though the end has room",
         {push(8), take(4), push(6), take(8), push(4), push(1), take(10)}},
        {"a run one frame too long for the front grows the room instead",
         {push(8), take(4), push(8), take(8), push(13), take(20)}},
        {"growing while written at the front keeps the order",
         {push(8), take(4), push(8), take(8), push(8), push(8), take(30)}},
        {"a short read leaves the rest of its room free",
         {push_short(8, 3), push(4), take(10), push(8), take(4), push(8), take(8), push_short(8, 2), push(1), take(20)}},
        {"a read that gives nothing at the front", {push(8), take(4), push(8), take(8), push_short(8, 0), take(5)}},
        {"clearing empties, and the room is used again",
         {push(5), take(1), clear(), take(3), push(2), take(3), push(16), take(16)}},
        {"clearing while written at the front", {push(8), take(4), push(8), take(8), push(8), clear(), push(3), take(4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FrameQueue queue;
        std::deque<float> model;
        float next = 1;
        for (size_t step = 0; step < c.ops.size(); ++step) {
            SCOPED_TRACE(step);
            const Op& op = c.ops[step];
            if (op.kind == Op::Push) {
                float* at = queue.reserve(op.frames);
                for (int64_t i = 0; i < 2 * op.written; ++i, ++next) {
                    at[i] = next;
                    model.push_back(next);
                }
                queue.commit(op.written);
            } else if (op.kind == Op::Take) {
                const int64_t expected = std::min<int64_t>(op.frames, static_cast<int64_t>(model.size()) / 2);
                std::vector<float> out(2 * op.frames + 2, -1.f);
                ASSERT_EQ(queue.take(out.data(), op.frames), expected);
                const std::vector<float> oldest(model.begin(), model.begin() + 2 * expected);
                EXPECT_TRUE(std::equal(oldest.begin(), oldest.end(), out.begin()));
                EXPECT_TRUE(std::all_of(out.begin() + 2 * expected, out.end(), [](float x) { return x == -1.f; }))
                    << "written past what it gave";
                model.erase(model.begin(), model.begin() + 2 * expected);
            } else {
                queue.clear();
                model.clear();
            }
            ASSERT_EQ(queue.frames(), static_cast<int64_t>(model.size()) / 2);
        }
    }
}

}  // namespace
