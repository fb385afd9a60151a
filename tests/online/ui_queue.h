// The UI thread's queue in the online tests: the library hooks post into a
// queue that the test thread (the UI thread) runs when it pumps, and
// catalogue doubles that can hold an answer back until released.
#pragma once

#include "library/library_hooks.h"
#include "platform/window/window_system.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class UiQueue {
public:
    // Installs the hooks; the calling thread becomes the UI thread.
    void install() {
        LibraryHooks hooks;
        hooks.post_to_ui_thread = [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
            ++posted_;
            posted_changed_.notify_all();
        };
        install_library_hooks(std::move(hooks));
    }
    // Runs what was posted so far, in order.
    void pump() {
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
            platform::pump_pending();
        }
    }
    // Waits (generously: 10 MB answers under a sanitizer on a loaded machine)
    // until `count` closures were posted in all, then runs them.
    bool pump_after_posts(int count) {
        {
            std::unique_lock lock(mutex_);
            if (!posted_changed_.wait_for(lock, std::chrono::seconds(600), [&] { return posted_ >= count; }))
                return false;
        }
        pump();
        return true;
    }
    int posted() {
        std::lock_guard lock(mutex_);
        return posted_;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_changed_;
    std::deque<std::function<void()>> queue_;
    int posted_ = 0;
};

// Holds the callers of wait() until release().
class Gate {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool wait_for_waiters(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return waiting_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int waiting_ = 0;
};
