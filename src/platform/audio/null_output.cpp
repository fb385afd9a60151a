#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_output.h"

namespace platform {
namespace {

class NullOutput final : public AudioOutput {
public:
    NullOutput(int rate, NullClock clock, RenderFrames render)
        : rate_(rate), real_time_(clock == NullClock::RealTime), render_(std::move(render)) {
        set_running(true);
    }
    ~NullOutput() override { set_running(false); }
    int rate() const override { return rate_; }
    bool is_null() const override { return true; }

    bool set_running(bool running) override {
        if (!real_time_ || running == thread_.joinable()) return true;
        if (running) {
            stopping_ = false;
            thread_ = std::thread([this] { run(); });
            return true;
        }
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
        return true;
    }

    // Renders what is due so far, so a stream just started is heard from at once.
    void render_soon() override { wake_.notify_all(); }

    void advance_ms(uint32_t ms) override {
        if (real_time_) return;
        // Carry the remainder so many short steps add up to exact frame counts.
        remainder_ += int64_t{ms} * rate_;
        render(remainder_ / 1000);
        remainder_ %= 1000;
    }

private:
    void render(int64_t frames) {
        while (frames > 0) {
            int n = static_cast<int>(std::min<int64_t>(frames, 1024));
            buffer_.resize(static_cast<size_t>(n) * 2);
            render_(buffer_.data(), n, rate_);
            frames -= n;
        }
    }

    void run() {
        using clock = std::chrono::steady_clock;
        auto start = clock::now();
        int64_t rendered = 0;
        const auto block = std::chrono::microseconds(int64_t{output_block_frames} * 1000000 / rate_);
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, block);
            if (stopping_) break;
            auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - start).count();
            int64_t due = elapsed * rate_ / 1000000;
            lock.unlock();
            render(due - rendered);
            rendered = due;
            lock.lock();
        }
    }

    int rate_;
    bool real_time_;
    RenderFrames render_;
    std::vector<float> buffer_;
    int64_t remainder_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioOutput> make_null_output(int rate, NullClock clock, RenderFrames render) {
    return std::make_unique<NullOutput>(rate, clock, std::move(render));
}

}  // namespace platform
