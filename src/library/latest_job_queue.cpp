#include "library/latest_job_queue.h"

bool LatestJobQueue::start(Job job) {
    std::lock_guard lock(shared_->mutex);
    shared_->waiting = std::move(job);
    if (shared_->working) return true;
    shared_->working = start_thread_([shared = shared_] { work(*shared); });
    if (!shared_->working) shared_->waiting.reset();
    return shared_->working;
}

void LatestJobQueue::work(Shared& shared) {
    for (;;) {
        Job job;
        {
            std::lock_guard lock(shared.mutex);
            if (!shared.waiting) {
                shared.working = false;
                return;
            }
            job = std::move(*shared.waiting);
            shared.waiting.reset();
        }
        job();  // and gone before the next is taken: what it holds is given back as it ends
    }
}
