#include "framework/skin_resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/code_page.h"

namespace {

std::string png_of(int w, int h) {
    Image s(w, h);
    s.clear(0xFF204060);
    return image_to_bytes(&s);
}

class SkinResourcesTest : public ::testing::Test {
protected:
    void TearDown() override {
        dispose_skin_images();
        skin_resources.package.release();
        std::filesystem::remove(file_);
    }

    // A package with every shared picture but those whose name holds `leave_out`.
    void write_package(const std::string& leave_out) {
        SkinPackage package;
        package.set_contents("test");
        int size = 1;
        for (const SharedImageSlot& slot : shared_image_slots(skin_resources)) {
            if (!leave_out.empty() && slot.name.find(leave_out) != std::string::npos) continue;
            package.add_entry(slot.name, SkinPackage::pack_payload(png_of(size, 2)));
            size = size % 40 + 1;
        }
        ASSERT_TRUE(package.save_file(file_));
    }

    std::filesystem::path file_ = std::filesystem::temp_directory_path() / ("skin_resources_test_" + std::to_string(getpid()) + ".skn");
};

TEST_F(SkinResourcesTest, FortyEightPicturesInLoadOrder) {
    const auto slots = shared_image_slots(skin_resources);
    ASSERT_EQ(slots.size(), 48u);
    EXPECT_EQ(slots[0].name, "\\win\\02\\skin_close_001.png");
    EXPECT_EQ(slots[0].slot, &skin_resources.caption_images[1][1]);
    EXPECT_EQ(slots[12].name, "\\win\\02\\skin_reduction_001.png");
    EXPECT_EQ(slots[12].slot, &skin_resources.caption_images[6][1]);
    EXPECT_EQ(slots[17].slot, &skin_resources.caption_images[7][3]);
    EXPECT_EQ(slots[18].name, platform::utf8_to_gb18030("\\win\\滚动条_横向_减少按钮_正常"));
    EXPECT_EQ(slots[18].slot, &skin_resources.scroll_bar_images[1][1][1]);
    EXPECT_EQ(slots[36].name, platform::utf8_to_gb18030("\\win\\单选框_正常_正常"));
    EXPECT_EQ(slots[47].name, platform::utf8_to_gb18030("\\win\\选择框_按下_选中"));
    EXPECT_EQ(slots[47].slot, &skin_resources.check_box_images[3][2]);
}

TEST_F(SkinResourcesTest, LoadFillsEveryRowButFiveAndMissingMax) {
    write_package("skin_max");
    load_shared_skin_images(file_.string());
    for (int row : {1, 2, 3, 4, 6})
        for (int state = 1; state <= 3; ++state) EXPECT_TRUE(skin_resources.caption_images[row][state]) << row;
    for (int state = 1; state <= 3; ++state) {
        EXPECT_FALSE(skin_resources.caption_images[5][state]);
        EXPECT_FALSE(skin_resources.caption_images[7][state]);
    }
    EXPECT_NE(skin_resources.caption_images[3][1].get(), skin_resources.caption_images[6][1].get());
    ASSERT_TRUE(skin_resources.check_box_images[3][2]);
    ASSERT_TRUE(skin_resources.scroll_bar_images[2][3][3]);
}

TEST_F(SkinResourcesTest, MissingPackageLeavesEveryPictureEmpty) {
    load_shared_skin_images("/nonexistent/index.skn");
    EXPECT_FALSE(skin_resources.caption_images[1][1]);
    EXPECT_EQ(skin_resources.package.entry_count(), 0);
}

TEST_F(SkinResourcesTest, FetchByNameIsExactAndFirstWins) {
    SkinPackage& package = skin_resources.package;
    package.set_contents("t");
    package.add_entry("\\a\\x.png", SkinPackage::pack_payload("first"), 7, 0);
    package.add_entry("\\a\\x.png", SkinPackage::pack_payload("second"), 0, 9);
    EXPECT_EQ(fetch_skin_resource("\\a\\x.png"), "first");
    EXPECT_EQ(fetch_skin_resource("\\A\\x.png"), "");
    EXPECT_EQ(fetch_skin_resource("\\nope"), "");
    EXPECT_FALSE(decode_image(fetch_skin_resource("\\nope")));
    EXPECT_EQ(fetch_skin_resource("", 2), "second");
    EXPECT_EQ(fetch_skin_resource("", 0, 7), "first");
    EXPECT_EQ(fetch_skin_resource("", 0, 0, 9), "second");
    EXPECT_EQ(fetch_skin_resource(""), "");
}

}  // namespace
