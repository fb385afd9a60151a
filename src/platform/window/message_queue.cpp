// The UI thread's queue: sends from other threads, posted messages and
// closures, input, paints and timers, in that order, served by nested loops.
#include <algorithm>

#include "platform/window/window_system_state.h"

namespace platform {

std::shared_ptr<Shared> shared_queue();  // window_system.cpp

namespace {

enum class Fetched { Message, Quit, Done, Nothing };

intptr_t call_window(const Msg& msg) {
    const WindowRecord* window = window_record(msg.window);
    if (!window) return 0;
    WindowProc proc = window->proc;  // the handler may replace or destroy it
    if (!proc) return default_window_proc(msg.window, msg.message, msg.wparam, msg.lparam);
    return proc(msg.window, msg.message, msg.wparam, msg.lparam);
}

// Under the mutex, after every change to what was sent or posted.
void note_waiting(Shared& shared) { shared.waiting = !shared.sent.empty() || !shared.posted.empty(); }

void service_sends(WindowSystemState& s) {
    for (;;) {
        std::shared_ptr<SentRequest> request;
        {
            std::lock_guard lock(s.shared->mutex);
            if (s.shared->sent.empty()) return;
            request = std::move(s.shared->sent.front());
            s.shared->sent.pop_front();
            note_waiting(*s.shared);
        }
        request->result.set_value(call_window(request->msg));
    }
}

// The slack's step is the timers' grid: see timer_due_on_grid.
int64_t on_grid(WindowSystemState& s, int64_t due_ms, uint32_t period_ms) {
    return timer_due_on_grid(due_ms, period_ms, s.backend->timer_slack_ms());
}

// The timer due by `cutoff_ms` (within the slack), with its next due time
// set unless it is only peeked at. One reading of the clock serves both.
std::optional<Timer> take_due_timer(WindowSystemState& s, int64_t cutoff_ms, bool remove) {
    const std::optional<int64_t> earliest = s.timers.earliest_due_ms();
    if (!earliest || *earliest > cutoff_ms) return std::nullopt;
    const int64_t now = s.backend->now_ms();
    const int64_t slack = s.backend->timer_slack_ms();
    const Timer* timer = s.timers.due(std::min(cutoff_ms, now + slack));
    if (!timer) return std::nullopt;
    const Timer taken = *timer;
    if (remove)
        s.timers.reschedule(taken.window, taken.id,
                            timer_due_on_grid(next_timer_due(taken.due_ms, now, taken.period_ms), taken.period_ms,
                                              slack));
    return taken;
}

LoopFrame* frame_of(WindowSystemState& s, int level) {
    for (auto& f : s.loops)
        if (f.level == level) return &f;
    return nullptr;
}

// One step of retrieval. Closures and sends are handled here; messages are
// handed out. `level` 0: never take a quit; the loop's frame is looked up
// afresh each time, since a closure may open (and grow the list of) loops.
// `timer_cutoff`: timers due after it wait for the next call.
Fetched fetch(WindowSystemState& s, Msg& out, PeekMode mode, int level, int64_t timer_cutoff,
              const std::function<bool()>* done) {
    const bool remove = mode == PeekMode::Remove;
    for (;;) {
        const bool waiting = s.shared->waiting;
        if (waiting) service_sends(s);
        if (done && (*done)()) return Fetched::Done;
        Posted posted;
        bool have_posted = false;
        if (waiting) {
            std::lock_guard lock(s.shared->mutex);
            if (!s.shared->posted.empty()) {
                have_posted = true;
                if (remove || s.shared->posted.front().task) {
                    posted = std::move(s.shared->posted.front());
                    s.shared->posted.pop_front();
                    note_waiting(*s.shared);
                } else {
                    posted.msg = s.shared->posted.front().msg;
                }
            }
        }
        if (have_posted) {
            if (posted.task) {
                posted.task();
                continue;
            }
            out = posted.msg;
            return Fetched::Message;
        }
        if (LoopFrame* frame = level ? frame_of(s, level) : nullptr; frame && frame->quit) return Fetched::Quit;
        if (!s.input_messages.empty()) {
            out = s.input_messages.front();
            if (remove) s.input_messages.pop_front();
            return Fetched::Message;
        }
        if (s.raw_input.empty()) {
            std::vector<InputEvent> events;
            s.backend->poll(events);
            for (auto& e : events) s.raw_input.push_back(std::move(e));
        }
        // Like the system it stands for, only the latest of a run of pointer
        // moves over one window is delivered.
        while (s.raw_input.size() > 1 && s.raw_input[0].kind == InputKind::MouseMove &&
               s.raw_input[1].kind == InputKind::MouseMove && s.raw_input[0].window == s.raw_input[1].window)
            s.raw_input.pop_front();
        if (!s.raw_input.empty()) {
            InputEvent event = std::move(s.raw_input.front());
            s.raw_input.pop_front();
            translate_input(s, event);
            continue;
        }
        if (s.paint_may_wait) {
            for (WindowId id : s.creation_order) {
                WindowRecord* window = window_record(id);
                if (window && window->paint_pending && window->visible) {
                    if (remove) window->paint_pending = false;
                    out = Msg{id, WM_PAINT, 0, 0};
                    return Fetched::Message;
                }
            }
            s.paint_may_wait = false;
        }
        if (const std::optional<Timer> timer = take_due_timer(s, timer_cutoff, remove)) {
            out = Msg{timer->window, WM_TIMER, timer->id, 0};
            return Fetched::Message;
        }
        // All handled: what the handlers presented goes out together.
        s.backend->flush();
        return Fetched::Nothing;
    }
}

int64_t no_cutoff() { return INT64_MAX; }

Fetched wait_message(WindowSystemState& s, Msg& out, int level, const std::function<bool()>* done) {
    for (;;) {
        if (s.shared->stopping) return Fetched::Quit;
        Fetched got = fetch(s, out, PeekMode::Remove, level, no_cutoff(), done);
        if (got != Fetched::Nothing) return got;
        if (s.display_lost) {
            // No input will ever come: the loop ends rather than wait for it.
            if (LoopFrame* frame = frame_of(s, level); frame && !frame->quit) frame->quit = 1;
            return Fetched::Quit;
        }
        // A backend coalesces wake-ups: one it already handed over may
        // have stood for a send or post that came in after the checks above.
        if (s.shared->waiting) continue;
        auto due = s.timers.earliest_due_ms();
        s.backend->wait(due ? *due : -1);
    }
}

int push_frame(WindowSystemState& s) {
    LoopFrame frame{s.next_level++, std::nullopt};
    if (s.orphan_quit) {
        frame.quit = s.orphan_quit;
        s.orphan_quit.reset();
    }
    s.loops.push_back(frame);
    return frame.level;
}

void pop_frame(WindowSystemState& s, int level, bool ended_by_quit) {
    auto it = std::find_if(s.loops.begin(), s.loops.end(), [&](const LoopFrame& f) { return f.level == level; });
    if (it == s.loops.end()) return;
    s.loops.erase(it);
    if (ended_by_quit && s.loops.empty()) {
        // The main loop is over: closures posted from now on have no one to run them.
        std::lock_guard lock(s.shared->mutex);
        s.shared->tasks_closed = true;
        std::erase_if(s.shared->posted, [](const Posted& p) { return static_cast<bool>(p.task); });
        note_waiting(*s.shared);
    }
}

}  // namespace

std::optional<int64_t> next_timer_due_ms() {
    WindowSystemState* s = window_state();
    return s ? s->timers.earliest_due_ms() : std::nullopt;
}

// ---- send and post ----------------------------------------------------------

intptr_t send_message(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // The UI thread's own sends (every present a widget asks for) take no lock.
    if (is_ui_thread()) return call_window(Msg{window, message, wparam, lparam});
    auto shared = shared_queue();
    if (!shared) return 0;
    auto request = std::make_shared<SentRequest>();
    request->msg = Msg{window, message, wparam, lparam};
    auto result = request->result.get_future();
    {
        std::lock_guard lock(shared->mutex);
        if (shared->stopping || !shared->live.contains(window)) return 0;
        shared->sent.push_back(request);
        note_waiting(*shared);
        if (shared->backend) shared->backend->wake();
    }
    return result.get();
}

bool post_message(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    auto shared = shared_queue();
    if (!shared) return false;
    std::lock_guard lock(shared->mutex);
    if (shared->stopping || (window != 0 && !shared->live.contains(window))) return false;
    shared->posted.push_back(Posted{Msg{window, message, wparam, lparam}, {}});
    note_waiting(*shared);
    if (shared->backend) shared->backend->wake();
    return true;
}

bool post_to_ui(std::function<void()> task) {
    auto shared = shared_queue();
    if (!shared || !task) return false;
    std::lock_guard lock(shared->mutex);
    if (shared->stopping || shared->tasks_closed) return false;
    shared->posted.push_back(Posted{Msg{}, std::move(task)});
    note_waiting(*shared);
    if (shared->backend) shared->backend->wake();
    return true;
}

// ---- loops --------------------------------------------------------------------

MessageLoop::MessageLoop() {
    if (WindowSystemState* s = window_state()) level_ = push_frame(*s);
}

MessageLoop::~MessageLoop() {
    if (WindowSystemState* s = window_state()) pop_frame(*s, level_, ended_);
}

bool MessageLoop::get_message(Msg& msg) {
    WindowSystemState* s = window_state();
    if (!s || ended_) return false;
    if (wait_message(*s, msg, level_, nullptr) == Fetched::Message) return true;
    if (LoopFrame* frame = frame_of(*s, level_); frame && frame->quit) exit_code_ = *frame->quit;
    ended_ = true;
    return false;
}

void MessageLoop::quit(int exit_code) {
    WindowSystemState* s = window_state();
    if (!s) return;
    if (LoopFrame* frame = frame_of(*s, level_)) frame->quit = exit_code;
}

void post_quit(int exit_code) {
    WindowSystemState* s = window_state();
    if (!s) return;
    for (auto it = s->loops.rbegin(); it != s->loops.rend(); ++it) {
        if (it->takes_quit) {
            it->quit = exit_code;
            return;
        }
    }
    s->orphan_quit = exit_code;
}

int run_message_loop() {
    MessageLoop loop;
    Msg msg;
    while (loop.get_message(msg)) dispatch_message(msg);
    return loop.exit_code();
}

bool run_until(const std::function<bool()>& done) {
    WindowSystemState* s = window_state();
    if (!s) return false;
    if (done()) return true;
    const int level = push_frame(*s);
    frame_of(*s, level)->takes_quit = false;  // a quit posted meanwhile is for the loop that asked for it
    Msg msg;
    bool finished = false;
    for (;;) {
        Fetched got = wait_message(*s, msg, level, &done);
        if (got == Fetched::Message) {
            dispatch_message(msg);
            if (done()) {
                finished = true;
                break;
            }
            continue;
        }
        finished = got == Fetched::Done;
        break;
    }
    pop_frame(*s, level, false);
    return finished;
}

void pump_pending() {
    WindowSystemState* s = window_state();
    if (!s) return;
    const int64_t cutoff = s->backend->now_ms();
    Msg msg;
    while (fetch(*s, msg, PeekMode::Remove, 0, cutoff, nullptr) == Fetched::Message) dispatch_message(msg);
}

bool peek_message(Msg& msg, PeekMode mode) {
    WindowSystemState* s = window_state();
    if (!s) return false;
    return fetch(*s, msg, mode, 0, no_cutoff(), nullptr) == Fetched::Message;
}

intptr_t dispatch_message(const Msg& msg) {
    WindowSystemState* s = window_state();
    if (!s) return 0;
    if (msg.message == WM_TIMER) {
        // Either is null when the timer was killed after it was taken.
        const auto id = static_cast<uint32_t>(msg.wparam);
        if (msg.window == 0) {
            const TimerTick* on_tick = s->timers.on_tick(id);
            if (!on_tick || !*on_tick) return 0;
            const TimerTick tick = *on_tick;  // a copy: the handler may kill its timer
            tick(id);
            return 0;
        }
        if (!s->timers.find(msg.window, id)) return 0;
    }
    return call_window(msg);
}

int loop_depth() {
    WindowSystemState* s = window_state();
    return s ? static_cast<int>(s->loops.size()) : 0;
}

// ---- timers -------------------------------------------------------------------

void set_timer(WindowId window, uint32_t id, uint32_t period_ms) {
    WindowSystemState* s = window_state();
    if (!s || !find_window(window)) return;
    period_ms = std::max(period_ms, kMinimumTimerMs);
    s->timers.set(Timer{window, id, period_ms, on_grid(*s, s->backend->now_ms() + period_ms, period_ms)});
}

bool kill_timer(WindowId window, uint32_t id) {
    WindowSystemState* s = window_state();
    return s && window != 0 && s->timers.kill(window, id);
}

uint32_t set_thread_timer(uint32_t period_ms, std::function<void(uint32_t)> on_tick) {
    WindowSystemState* s = window_state();
    if (!s) return 0;
    const uint32_t id = s->next_thread_timer++;
    period_ms = std::max(period_ms, kMinimumTimerMs);
    s->timers.set(Timer{0, id, period_ms, on_grid(*s, s->backend->now_ms() + period_ms, period_ms)}, std::move(on_tick));
    return id;
}

bool kill_thread_timer(uint32_t id) {
    WindowSystemState* s = window_state();
    return s && s->timers.kill(0, id);
}

int64_t window_clock_ms() {
    WindowSystemState* s = window_state();
    return s ? s->backend->now_ms() : 0;
}

}  // namespace platform
