#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace std::chrono_literals;

TEST(ThreadedDetachedWorkers, TheWaitEndsWhenTheLastWorkerHasReturned) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> done = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(platform::start_detached_thread([released, &done] {
            released.wait();
            ++done;
        }));
    EXPECT_FALSE(platform::wait_for_detached_threads(20ms));
    release.set_value();
    EXPECT_TRUE(platform::wait_for_detached_threads(60s));
    EXPECT_EQ(done, 3);
}
