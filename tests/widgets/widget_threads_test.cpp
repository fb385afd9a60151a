// Workers invalidating widgets while the UI thread moves and destroys them:
// every request runs whole on the UI thread. Threaded* suites also run under
// ThreadSanitizer.
#include "widget_host.h"

#include <atomic>
#include <memory>
#include <thread>

namespace platform {

namespace {

class ThreadedWidgets : public WidgetHost {
protected:
    ThreadedWidgets() { options.capture_pictures = false; }
};

TEST_F(ThreadedWidgets, InvalidateOnAWorkerReturnsAfterTheHostPresented) {
    std::vector<std::string> log;
    Probe a{"A", log};
    ASSERT_TRUE(a.attach_to(window.handle(), {10, 10, 50, 20}));
    std::atomic<int> presents{0};
    window.set_hooks(std::nullopt, [&](int32_t, uint32_t message, uintptr_t, intptr_t, intptr_t&) {
        if (message == SkinWindow::repaint_message()) ++presents;
        return 0;
    });
    std::atomic<bool> seen_after_return{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        a.invalidate();
        seen_after_return = presents.load() == 1;
        done = true;
        post_to_ui([] {});  // wakes the loop to look at `done`
    });
    run_until([&] { return done.load(); });
    worker.join();
    EXPECT_TRUE(seen_after_return);
}

TEST_F(ThreadedWidgets, WorkersInvalidateWhileTheUiMovesAndDestroys) {
    constexpr int widget_count = 40, workers = 4, requests_per_worker = 2500;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Probe>> widgets;
    for (int i = 0; i < widget_count; ++i) {
        widgets.push_back(std::make_unique<Probe>("W", log, 0xFF000000u | static_cast<uint32_t>(i * 6000)));
        ASSERT_TRUE(widgets.back()->attach_to(window.handle(), {(i % 8) * 45, (i / 8) * 50 + 30, 40, 40}));
    }
    // The UI thread's own changes, on a timer between the workers' requests.
    int step = 0;
    const uint32_t timer = set_thread_timer(10, [&](uint32_t) {
        Probe& w = *widgets[static_cast<size_t>(step % widget_count)];
        if (step % 3 == 0) w.move_resize(w.x() + 3, w.y());
        else if (step % 3 == 1) w.destroy();
        else if (w.handle() == 0) w.attach_to(window.handle(), {(step % 8) * 45, 40, 30, 30});
        ++step;
    });

    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < workers; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < requests_per_worker; ++i)
                widgets[static_cast<size_t>((i * 7 + t) % widget_count)]->invalidate();
            ++finished;
            post_to_ui([] {});
        });
    run_until([&] { return finished.load() == workers; });
    for (std::thread& t : threads) t.join();
    kill_thread_timer(timer);
    EXPECT_GT(step, 0);
    for (auto& w : widgets) EXPECT_GT(w->paints, 0);
}

}  // namespace

namespace {

TEST_F(ThreadedWidgets, AWaitingWorkerIsReleasedWhenTheWindowSystemStops) {
    std::vector<std::string> log;
    Probe a{"A", log};
    ASSERT_TRUE(a.attach_to(window.handle(), {10, 10, 50, 20}));
    std::thread worker([&] { a.invalidate(); });  // nothing on the UI thread runs its request
    window.destroy();
    stop_window_system();
    worker.join();
    EXPECT_EQ(a.handle(), 0);
}

}  // namespace

}  // namespace platform
