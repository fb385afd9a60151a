#include "library/scan_worker.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>

#include "library/library_hooks.h"
#include "library/song_path_index.h"
#include "platform/audio/audio_system.h"
#include "platform/clock.h"
#include "platform/code_page.h"

ScanWorker scan_worker;

namespace {

using Clock = std::chrono::steady_clock;

// Files probed together: four probers take a few each.
constexpr size_t probe_chunk = 16;

// Runs work(0 .. count-1) on `helpers` threads and the caller; returns when all is done.
class ProbePool {
public:
    explicit ProbePool(int helpers) {
        for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { serve(); });
    }
    ~ProbePool() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        start_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void run(size_t count, const std::function<void(size_t)>& work) {
        {
            std::lock_guard lock(mutex_);
            work_ = &work;
            count_ = count;
            next_ = 0;
            busy_helpers_ = threads_.size();
            ++round_;
        }
        start_.notify_all();
        take_turns(work, count);
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return busy_helpers_ == 0; });
        work_ = nullptr;
    }

private:
    void take_turns(const std::function<void(size_t)>& work, size_t count) {
        for (size_t i = next_++; i < count; i = next_++) work(i);
    }

    void serve() {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(size_t)>* work = nullptr;
            size_t count = 0;
            {
                std::unique_lock lock(mutex_);
                start_.wait(lock, [&] { return quit_ || round_ != seen; });
                if (quit_) return;
                seen = round_;
                work = work_;
                count = count_;
            }
            take_turns(*work, count);
            std::lock_guard lock(mutex_);
            if (--busy_helpers_ == 0) finished_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_, finished_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    size_t busy_helpers_ = 0;
    uint64_t round_ = 0;
    bool quit_ = false;
};

std::optional<double> probe_with_own_audio_layer(const std::filesystem::path& path) {
    static const platform::AudioSystem audio;  // decoding needs no output
    return audio.probe_duration(path);
}

bool is_listed_file_there(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

struct ScanWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<AddingJob> queue;
    DurationProbe probe = probe_with_own_audio_layer;
    std::atomic<bool> stop{false};
    bool ended = false;
    std::condition_variable ended_signal;
    // UI thread only: false once stop_and_wait began, so posted work is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

ScanWorker::ScanWorker(DurationProbe probe, Post post) : shared_(std::make_shared<Shared>()), post_(std::move(post)) {
    if (probe) shared_->probe = std::move(probe);
}

ScanWorker::~ScanWorker() { stop_and_wait(std::chrono::milliseconds(2000)); }

void ScanWorker::set_probe(DurationProbe probe) {
    std::lock_guard lock(shared_->mutex);
    shared_->probe = probe ? std::move(probe) : probe_with_own_audio_layer;
}

DurationProbe ScanWorker::probe() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->probe;
}

void ScanWorker::enqueue(AddingJob job) {
    if (shared_->stop) return;
    ++jobs_waiting_;
    // The end is counted here, on the UI thread, before the job's own end runs.
    auto on_end = std::move(job.on_end);
    job.on_end = [this, on_end = std::move(on_end)](const AddingJobEnd& end) {
        --jobs_waiting_;
        if (on_end) on_end(end);
    };
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queue.push_back(std::move(job));
    }
    shared_->wake.notify_one();
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

bool ScanWorker::stop_and_wait(std::chrono::milliseconds limit) {
    *shared_->alive = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->queue.clear();
    }
    shared_->wake.notify_all();
    if (!thread_.joinable()) return true;
    bool ended = false;
    {
        std::unique_lock lock(shared_->mutex);
        ended = shared_->ended_signal.wait_for(lock, limit, [this] { return shared_->ended; });
    }
    if (ended) {
        thread_.join();
    } else {
        thread_.detach();  // it holds what it uses and touches nothing of the program
    }
    return ended;
}

void ScanWorker::resume() {
    if (!shared_->stop) return;
    auto fresh = std::make_shared<Shared>();
    fresh->probe = probe();
    shared_ = std::move(fresh);
    jobs_waiting_ = 0;
}

bool stop_scan_worker(int64_t deadline_ms) {
    int64_t left_ms = std::max<int64_t>(0, deadline_ms - platform::monotonic_ms());
    return scan_worker.stop_and_wait(std::chrono::milliseconds(left_ms));
}

void ScanWorker::run() {
    // Only `shared` and `post` from here on: a worker that outlives its
    // wait must not reach this object.
    std::shared_ptr<Shared> shared = shared_;
    Post post = post_ ? post_ : library_hooks().post_to_ui_thread;
    for (;;) {
        AddingJob job;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
            if (shared->stop) break;
            job = std::move(shared->queue.front());
            shared->queue.pop_front();
        }
        std::sort(job.known_path_hashes.begin(), job.known_path_hashes.end());
        auto known = [&job](const std::string& path) {
            return std::binary_search(job.known_path_hashes.begin(), job.known_path_hashes.end(), path_hash(path));
        };
        DurationProbe probe;
        {
            std::lock_guard lock(shared->mutex);
            probe = shared->probe;
        }
        std::shared_ptr<bool> alive = shared->alive;
        auto to_ui = [&](std::function<void()> work) {
            if (post) post([alive, work = std::move(work)] {
                if (*alive) work();
            });
        };

        ProbePool pool(probes_at_once - 1);
        std::vector<FoundFile> pending, batch;
        Clock::time_point last_post = Clock::now();
        auto hand_over = [&](bool force) {
            if (!pending.empty()) {
                pool.run(pending.size(), [&](size_t i) {
                    if (!shared->stop && !known(pending[i].path))
                        pending[i].duration = file_duration_text(pending[i].file, probe);
                });
                for (FoundFile& file : pending) batch.push_back(std::move(file));
                pending.clear();
            }
            if (batch.empty() || shared->stop) return;
            if (!force && batch.size() < batch_files && Clock::now() - last_post < batch_interval) return;
            to_ui([on_batch = job.on_batch, files = std::move(batch)]() mutable { on_batch(std::move(files)); });
            batch.clear();
            last_post = Clock::now();
        };
        auto take = [&](FoundFile file) {
            pending.push_back(std::move(file));
            if (pending.size() >= probe_chunk || Clock::now() - last_post >= batch_interval) hand_over(false);
        };

        AddingJobEnd end;
        if (job.files.empty()) {
            WalkSummary summary = walk_folder(
                job.folder, job.options,
                [&](WalkedFile walked) {
                    std::string path = platform::utf8_to_gb18030(walked.path.native());
                    take({std::move(walked.path), std::move(path), walked.folder, walked.n, {}});
                },
                shared->stop, job.lister);
            end.not_taken = summary.unreadable_names;
            end.folder_unreadable = !summary.root_readable;
        } else {
            int32_t line = 0;
            for (const std::filesystem::path& file : job.files) {
                if (shared->stop) break;
                ++line;
                if (!is_listed_file_there(file) || !platform::is_valid_utf8(file.native())) {
                    ++end.not_taken;
                    continue;
                }
                take({file, platform::utf8_to_gb18030(file.native()), 1, line, {}});
            }
        }
        hand_over(true);
        to_ui([on_end = job.on_end, end] { on_end(end); });
    }
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
    shared->ended_signal.notify_all();
}
