#include "library/scan_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "library/scan_fixture.h"

namespace {

using scan_test::put_file;
using scan_test::UiQueue;
namespace fs = std::filesystem;

struct Collected {
    std::vector<std::vector<FoundFile>> batches;
    std::vector<AddingJobEnd> ends;
};

AddingJob collecting_job(Collected& into, fs::path folder = {}) {
    AddingJob job;
    job.folder = std::move(folder);
    job.on_batch = [&into](std::vector<FoundFile> batch) { into.batches.push_back(std::move(batch)); };
    job.on_end = [&into](const AddingJobEnd& end) { into.ends.push_back(end); };
    return job;
}

struct ThreadedScanWorker : testing::Test {
    void SetUp() override {
        for (int f = 0; f < 5; ++f)
            for (int i = 0; i < 30; ++i)
                put_file(temp.path() / ("d" + std::to_string(f)) / ("s" + std::to_string(100 + i) + ".wav"));
    }

    // Counts probes and how many ran at once.
    DurationProbe counting_probe(std::chrono::milliseconds each = std::chrono::milliseconds(0)) {
        return [this, each](const fs::path&) {
            int now = ++running;
            int seen = most_at_once.load();
            while (now > seen && !most_at_once.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(each);
            ++probes;
            --running;
            return std::optional<double>(75);
        };
    }

    TempFolder temp;
    UiQueue ui;
    std::atomic<int> running{0}, most_at_once{0}, probes{0};
};

TEST_F(ThreadedScanWorker, BatchesCarryEveryFileInOrderAndSkipKnownPaths) {
    ScanWorker worker(counting_probe(std::chrono::milliseconds(1)), ui.poster());
    Collected got;
    AddingJob job = collecting_job(got, temp.path());
    job.known_path_hashes = {path_hash((temp.path() / "d0" / "s100.wav").string())};
    worker.enqueue(std::move(job));
    EXPECT_TRUE(worker.busy());
    ASSERT_TRUE(ui.drain_until([&] { return !got.ends.empty(); }));
    EXPECT_FALSE(worker.busy());

    std::vector<std::string> order;
    for (const auto& batch : got.batches) {
        EXPECT_LE(batch.size(), ScanWorker::batch_files);
        for (const FoundFile& file : batch) order.push_back(file.path + (file.duration.empty() ? "" : " " + file.duration));
    }
    ASSERT_EQ(order.size(), 150u);
    EXPECT_EQ(order[0], (temp.path() / "d0" / "s100.wav").string());
    EXPECT_EQ(order[1], (temp.path() / "d0" / "s101.wav").string() + " 01:15");
    EXPECT_EQ(order[149], (temp.path() / "d4" / "s129.wav").string() + " 01:15");
    EXPECT_EQ(probes, 149);
    EXPECT_LE(most_at_once, ScanWorker::probes_at_once);
    EXPECT_GT(most_at_once, 1);
}

TEST_F(ThreadedScanWorker, OneJobAtATimeAndListsCountEveryLine) {
    ScanWorker worker(counting_probe(), ui.poster());
    Collected scan, list;
    worker.enqueue(collecting_job(scan, temp.path()));
    AddingJob files = collecting_job(list);
    files.files = {temp.path() / "d1" / "s100.wav", temp.path() / "gone.wav", temp.path() / "d1" / "s101.wav"};
    worker.enqueue(std::move(files));
    bool list_began_after_scan_ended = true;
    ASSERT_TRUE(ui.drain_until([&] {
        if (!list.batches.empty() && scan.ends.empty()) list_began_after_scan_ended = false;
        return !list.ends.empty();
    }));
    EXPECT_TRUE(list_began_after_scan_ended);
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_EQ(list.batches[0].size(), 2u);
    EXPECT_EQ(list.batches[0][0].n, 1);
    EXPECT_EQ(list.batches[0][1].n, 3);
    EXPECT_EQ(list.ends[0].not_taken, 1);
}

TEST_F(ThreadedScanWorker, AnUnreadableFolderIsReported) {
    ScanWorker worker(counting_probe(), ui.poster());
    Collected got;
    worker.enqueue(collecting_job(got, temp.path() / "missing"));
    ASSERT_TRUE(ui.drain_until([&] { return !got.ends.empty(); }));
    EXPECT_TRUE(got.ends[0].folder_unreadable);
    EXPECT_TRUE(got.batches.empty());
}

TEST_F(ThreadedScanWorker, StoppingEndsTheWorkerAndDropsWhatItPosted) {
    ScanWorker worker(counting_probe(std::chrono::milliseconds(20)), ui.poster());
    Collected got;
    worker.enqueue(collecting_job(got, temp.path()));
    worker.enqueue(collecting_job(got, temp.path()));
    while (probes == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(worker.stop_and_wait(std::chrono::milliseconds(2000)));
    ui.run_all();
    EXPECT_TRUE(got.batches.empty());
    EXPECT_TRUE(got.ends.empty());
    EXPECT_LT(probes, 150);
    worker.enqueue(collecting_job(got, temp.path()));  // refused once stopped
    EXPECT_EQ(ui.waiting(), 0u);
}

}  // namespace
