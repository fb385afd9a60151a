// Every test program waits for the workers its tests started before it ends:
// a worker still inside SQLite, libcurl or OpenSSL while their globals are
// torn down crashes the program after its tests passed.
#include <gtest/gtest.h>

#include "platform/worker_thread.h"

namespace {

class DetachedWorkers : public ::testing::Environment {
public:
    void TearDown() override { platform::wait_for_detached_threads(std::chrono::seconds(30)); }
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new DetachedWorkers);

}  // namespace
