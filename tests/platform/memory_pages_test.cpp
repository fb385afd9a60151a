#include "platform/memory_pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Backing pages is only a hint: what the block holds stays, whatever part of
// it (whole pages, a partial page, nothing) is asked for.
TEST(BackPagesNow, KeepsTheContents) {
    std::vector<unsigned char> block(3 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7);
    const struct {
        size_t offset, bytes;
    } ranges[] = {{0, block.size()}, {1, 4000}, {123, 0}, {4095, 8194}};
    for (const auto& range : ranges) platform::back_pages_now(block.data() + range.offset, range.bytes);
    platform::back_pages_now(nullptr, 0);
    for (size_t i = 0; i < block.size(); ++i) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7)) << i;
}

}  // namespace
