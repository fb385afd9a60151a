#include "framework/skin_resources.h"

#include "framework/system_path.h"
#include "platform/code_page.h"

SkinResources skin_resources;

std::string fetch_skin_resource(std::string_view name, std::optional<int32_t> index, std::optional<int32_t> value1,
                                std::optional<int32_t> value2) {
    const SkinPackage& package = skin_resources.package;
    if (!name.empty()) return package.entry_data({.name = std::string(name)});
    // A selector counts when it is non-zero, whatever its given-flag says.
    if (index.value_or(0) != 0) return package.entry_data({.index = index});
    if (value1.value_or(0) != 0) return package.entry_data({.value1 = value1});
    if (value2.value_or(0) != 0) return package.entry_data({.value2 = value2});
    return {};
}

std::vector<SharedImageSlot> shared_image_slots(SkinResources& r) {
    std::vector<SharedImageSlot> slots;
    const auto add = [&slots](std::string_view utf8_name, ImagePtr& slot) {
        slots.push_back({platform::utf8_to_gb18030(utf8_name), &slot});
    };
    const std::pair<const char*, int> caption_rows[] = {
        {"close", 1}, {"Setting", 2}, {"reduction", 3}, {"min", 4}, {"reduction", 6}, {"max", 7}};
    for (const auto& [picture, row] : caption_rows) {
        for (int state = 1; state <= 3; ++state) {
            add("\\win\\02\\skin_" + std::string(picture) + "_00" + std::to_string(state) + ".png",
                r.caption_images[row][state]);
        }
    }
    const char* orientations[] = {"横向", "纵向"};
    const char* parts[] = {"减少按钮", "滚动条体", "增加按钮"};
    const char* states[] = {"正常", "点燃", "按下"};
    const char* checks[] = {"正常", "选中"};
    for (int o = 1; o <= 2; ++o)
        for (int p = 1; p <= 3; ++p)
            for (int s = 1; s <= 3; ++s)
                add(std::string("\\win\\滚动条_") + orientations[o - 1] + "_" + parts[p - 1] + "_" + states[s - 1],
                    r.scroll_bar_images[o][p][s]);
    for (int s = 1; s <= 3; ++s)
        for (int c = 1; c <= 2; ++c)
            add(std::string("\\win\\单选框_") + states[s - 1] + "_" + checks[c - 1], r.radio_images[s][c]);
    for (int s = 1; s <= 3; ++s)
        for (int c = 1; c <= 2; ++c)
            add(std::string("\\win\\选择框_") + states[s - 1] + "_" + checks[c - 1], r.check_box_images[s][c]);
    return slots;
}

void dispose_skin_images() {
    for (SharedImageSlot& slot : shared_image_slots(skin_resources)) slot.slot->reset();
}

void load_shared_skin_images(std::string_view package_path) {
    dispose_skin_images();
    // A package that fails to load stays empty: every picture is then null.
    skin_resources.package.load_file(system_path_to_native(package_path));
    for (SharedImageSlot& slot : shared_image_slots(skin_resources)) {
        *slot.slot = decode_image(fetch_skin_resource(slot.name));
    }
}
