#include "platform/free_memory.h"

#include "sanitized_build.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>


namespace {

[[maybe_unused]] long resident_kib() {  // unused where the test skips
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(FreeMemory, FreedPagesBelowALiveBlockGoBackToTheSystem) {
#ifdef SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#else
    // Small blocks come from the heap, which cannot shrink below the last one kept.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 16 * 1024; ++i) {
        blocks.emplace_back(new char[4000]);
        std::fill_n(blocks.back().get(), 4000, 1);
    }
    auto kept = std::make_unique<char[]>(4000);
    const long before = resident_kib();
    blocks.clear();
    platform::release_free_memory();
    EXPECT_LT(resident_kib(), before - 32 * 1024) << "64 MiB were freed";
#endif
}

}  // namespace
