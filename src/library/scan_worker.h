// The one worker that adds songs: a folder scan or a list of chosen files,
// one job at a time, later jobs queued behind. For each job it walks (or
// takes the list), probes the durations of paths not known at the start (up
// to four at once) and hands the files to the UI thread in batches of 64
// files or every 100 ms; the UI thread decides and writes (scan_rows.h).
// The worker touches neither the song list nor the database.
//
// Threads: enqueue, busy and stop_and_wait on the UI thread. A job's
// callbacks run on the UI thread through the posting function, never after
// stop_and_wait began.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "library/folder_scan.h"
#include "library/scan_rows.h"

struct AddingJobEnd {
    int32_t not_taken = 0;        // names that are not UTF-8, listed files that are gone
    bool folder_unreadable = false;
};

struct AddingJob {
    // A folder scan when `files` is empty.
    std::filesystem::path folder;
    WalkOptions options;
    std::vector<std::filesystem::path> files;
    // path_hash of the song list's paths when the job began, in any order. A
    // known path is not probed here: the UI thread finds it is a duplicate
    // (and probes, in the unlikely case of a hash shared with a new path).
    std::vector<uint64_t> known_path_hashes;
    std::function<void(std::vector<FoundFile> batch)> on_batch;
    std::function<void(const AddingJobEnd& end)> on_end;
    FolderLister lister = list_folder;
};

class ScanWorker {
public:
    static constexpr size_t batch_files = 64;
    static constexpr std::chrono::milliseconds batch_interval{100};
    static constexpr int probes_at_once = 4;

    using Post = std::function<void(std::function<void()>)>;
    // `post` runs a closure on the UI thread (library_hooks().post_to_ui_thread when empty).
    explicit ScanWorker(DurationProbe probe = {}, Post post = {});
    ~ScanWorker();
    ScanWorker(const ScanWorker&) = delete;
    ScanWorker& operator=(const ScanWorker&) = delete;

    void set_probe(DurationProbe probe);
    DurationProbe probe() const;
    void enqueue(AddingJob job);
    // A job queued or running (its end not yet handled on the UI thread).
    bool busy() const { return jobs_waiting_ > 0; }
    // Asks the worker to stop and waits at most `limit`; true when it ended.
    // Nothing it posted runs afterwards.
    bool stop_and_wait(std::chrono::milliseconds limit);
    // After stop_and_wait: a fresh worker with the same probe that takes jobs
    // again (tests put the program's worker back).
    void resume();

private:
    struct Shared;
    void run();
    void run_job(AddingJob& job);

    std::shared_ptr<Shared> shared_;
    Post post_;
    int32_t jobs_waiting_ = 0;
    std::thread thread_;
};

// The program's worker; the shell gives it the audio layer's probe and
// stops it at exit before the database closes.
extern ScanWorker scan_worker;
// scan_worker.stop_and_wait until `deadline_ms` (platform monotonic clock),
// in the form the exit's worker stops take.
bool stop_scan_worker(int64_t deadline_ms);
