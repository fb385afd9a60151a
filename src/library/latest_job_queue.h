// One worker runs the jobs given to it, one after another. A job given while
// another runs waits, and replaces the one that waited before it: quick
// requests (page presses, plays) hold the data of at most the job running and
// the newest, and an answer no longer wanted is never asked for. Whether a
// running job is still wanted is its own affair. Any thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class LatestJobQueue {
public:
    using Job = std::function<void()>;
    // Starts a thread for the worker (a detached one, or one the exit does not wait for).
    using ThreadStarter = bool (*)(std::function<void()>);

    explicit LatestJobQueue(ThreadStarter start_thread) : start_thread_(start_thread) {}

    // False when no worker could be started: `job` is dropped unrun.
    bool start(Job job);

private:
    // Kept by the worker as well: it may outlive the queue at the exit.
    struct Shared {
        std::mutex mutex;
        std::optional<Job> waiting;
        bool working = false;
    };
    static void work(Shared& shared);

    ThreadStarter start_thread_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
