// Jobs given to the queue run one at a time on its worker, and a job given
// while another runs replaces the one that waited.
#include "library/latest_job_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <string>
#include <vector>

#include "platform/worker_thread.h"

namespace {

// What the jobs did, in order, on whichever thread.
class Record {
public:
    void add(const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        changed_.notify_all();
    }
    // The lines once there are `count` (waits 30 s at most).
    std::vector<std::string> lines_when(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return lines_.size() >= count; });
        return lines_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

bool no_thread(std::function<void()>) { return false; }

TEST(ThreadedLatestJobQueue, AJobGivenWhileOneRunsReplacesTheOneWaiting) {
    LatestJobQueue queue(platform::start_unawaited_thread);
    Record record;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(queue.start([&] {
        record.add("first starts");
        released.wait();
        record.add("first ends");
    }));
    ASSERT_EQ(record.lines_when(1), std::vector<std::string>{"first starts"});
    for (const char* name : {"second", "third", "fourth"})
        ASSERT_TRUE(queue.start([&record, name = std::string(name)] { record.add(name); }));
    release.set_value();
    EXPECT_EQ(record.lines_when(3), (std::vector<std::string>{"first starts", "first ends", "fourth"}));

    ASSERT_TRUE(queue.start([&] { record.add("after the worker went idle"); }));
    EXPECT_EQ(record.lines_when(4).back(), "after the worker went idle");
}

TEST(ThreadedLatestJobQueue, WithoutAThreadTheJobIsDroppedUnrun) {
    LatestJobQueue queue(no_thread);
    auto held = std::make_shared<int>(0);
    EXPECT_FALSE(queue.start([held] { ++*held; }));
    EXPECT_EQ(held.use_count(), 1) << "nothing keeps the job";
    EXPECT_EQ(*held, 0);
}

}  // namespace
