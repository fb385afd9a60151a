#include "framework/cursors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "framework/skin_resources.h"
#include "platform/window/headless/headless_backend.h"

namespace {

// A 32 x 32 cursor file (32-bit DIB) with the hotspot at (5, 6).
std::string cursor_bytes() {
    std::string b;
    auto put16 = [&b](uint16_t v) { b += static_cast<char>(v & 255); b += static_cast<char>(v >> 8); };
    auto put32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i)); };
    const uint32_t image_size = 40 + 32 * 32 * 4 + 32 * 4;
    put16(0); put16(2); put16(1);
    b += std::string("\x20\x20\0\0", 4);
    put16(5); put16(6); put32(image_size); put32(22);
    put32(40); put32(32); put32(64); put16(1); put16(32);
    for (int i = 0; i < 6; ++i) put32(0);
    for (int i = 0; i < 32 * 32; ++i) put32(0xFF00FF00);
    b += std::string(32 * 4, '\0');
    return b;
}

class CursorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(platform::start_window_system(std::make_unique<platform::HeadlessBackend>()));
        SkinPackage& package = skin_resources.package;
        package.set_contents("t");
        package.add_entry("\\cur\\Arrow.cur", SkinPackage::pack_payload(cursor_bytes()));
        package.add_entry("\\cur\\Hand.cur", SkinPackage::pack_payload(cursor_bytes()));
        package.add_entry("\\cur\\Wait.cur", SkinPackage::pack_payload("not a cursor"));
    }
    void TearDown() override {
        platform::stop_window_system();
        skin_resources.package.release();
        cursor_files = {};
        cursor_handles = {};
        std::filesystem::remove_all(folder_);
    }
    std::string folder_text() const { return folder_.string() + "\\"; }

    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("cursors_test_" + std::to_string(getpid()));
};

TEST(CursorChoice, KindToSlotAndFallback) {
    using platform::SystemCursor;
    struct Row {
        int32_t kind;
        int slot;
        SystemCursor fallback;
    };
    const Row rows[] = {
        {0, 0, SystemCursor::Arrow},   {1, 4, SystemCursor::Cross},     {2, 2, SystemCursor::Help},
        {3, 6, SystemCursor::IBeam},   {4, 5, SystemCursor::No},        {5, 7, SystemCursor::SizeNS},
        {6, 8, SystemCursor::SizeWE},  {7, 9, SystemCursor::SizeNWSE},  {8, 10, SystemCursor::SizeNESW},
        {9, 3, SystemCursor::Wait},    {10, 1, SystemCursor::Hand},     {11, -1, SystemCursor::Arrow},
        {-1, -1, SystemCursor::Arrow},
    };
    for (const Row& r : rows) {
        const CursorChoice c = cursor_choice_for(r.kind);
        EXPECT_EQ(c.slot, r.slot) << r.kind;
        EXPECT_EQ(c.fallback, r.fallback) << r.kind;
    }
}

TEST_F(CursorsTest, ExtractsDecodableEntriesOnlyAndKeepsGoodFiles) {
    std::ofstream(folder_ / "Hand.h") << "kept as it is";
    std::ofstream(folder_ / "Arrow.h").close();  // empty: rewritten
    extract_cursor_files(folder_text());
    EXPECT_EQ(cursor_files[0], folder_text() + "\\Arrow.h");
    EXPECT_TRUE(cursor_files[4].empty());
    EXPECT_EQ(std::filesystem::file_size(folder_ / "Arrow.h"), cursor_bytes().size());
    std::ifstream hand(folder_ / "Hand.h");
    std::string kept((std::istreambuf_iterator<char>(hand)), {});
    EXPECT_EQ(kept, "kept as it is");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Wait.h"));   // no cursor in the entry
    EXPECT_FALSE(std::filesystem::exists(folder_ / "IBeam.h"));  // no entry at all
}

TEST_F(CursorsTest, LoadedSlotsWinAndEmptySlotsFallBack) {
    extract_cursor_files(folder_text());
    load_cursors(cursor_files);
    EXPECT_NE(cursor_handles[0], 0);
    EXPECT_NE(cursor_handles[1], 0);
    EXPECT_EQ(cursor_handles[3], 0);  // the Wait entry is no cursor
    EXPECT_EQ(cursor_for_kind(0), cursor_handles[0]);
    EXPECT_EQ(cursor_for_kind(1), platform::system_cursor(platform::SystemCursor::Cross));
    EXPECT_EQ(cursor_for_kind(9), platform::system_cursor(platform::SystemCursor::Wait));
    EXPECT_EQ(cursor_for_kind(42), platform::system_cursor(platform::SystemCursor::Arrow));
}

TEST_F(CursorsTest, SkippingExtractionWritesNothing) {
    load_cursors(cursor_files);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
    for (platform::CursorId id : cursor_handles) EXPECT_EQ(id, 0);
}

}  // namespace
