// skin_generator: draws the default skin and writes, under a program folder,
// BIN/res/index.skn (every skin picture and cursor), BIN/res/Default.do (the
// default background) and the program icon (icons/player_<side>.png and
// player.ico). With --pictures <folder> it also writes each entry as a file.
// Deterministic: the same build writes the same bytes.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "framework/skin_package.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "skin_pictures.h"

namespace {

namespace fs = std::filesystem;

bool write(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (platform::write_file_atomic(file, bytes)) return true;
    std::fprintf(stderr, "skin_generator: cannot write %s\n", file.c_str());
    return false;
}

// "\list\m.png" -> <folder>/list/m.png
fs::path picture_path(const fs::path& folder, const std::string& name) {
    std::string relative = name.substr(1);
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return folder / fs::u8path(relative);
}

int run(const fs::path& program_folder, const fs::path& picture_folder) {
    const skin::SkinPictures pictures = skin::draw_skin_pictures();
    std::set<std::string> names;
    SkinPackage package;
    for (const skin::SkinPicture& picture : pictures) {
        if (!names.insert(picture.name).second) {
            std::fprintf(stderr, "skin_generator: %s drawn twice\n", picture.name.c_str());
            return 1;
        }
        package.add_entry(platform::utf8_to_gb18030(picture.name), SkinPackage::pack_payload(picture.bytes));
        if (!picture_folder.empty() && !write(picture_path(picture_folder, picture.name), picture.bytes)) return 1;
    }
    const fs::path resources = program_folder / "BIN" / "res";
    std::error_code error;
    fs::create_directories(resources, error);
    if (!package.save_file(resources / "index.skn")) {
        std::fprintf(stderr, "skin_generator: cannot write the package\n");
        return 1;
    }
    if (!write(resources / "Default.do", skin::draw_default_background())) return 1;
    const skin::ProgramIcon icon = skin::draw_program_icon();
    for (const auto& [side, png] : icon.pngs) {
        if (!write(program_folder / "icons" / ("player_" + std::to_string(side) + ".png"), png)) return 1;
    }
    return write(program_folder / "player.ico", icon.ico) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--pictures")) {
        std::fprintf(stderr, "usage: skin_generator <program folder> [--pictures <folder>]\n");
        return 2;
    }
    const int status = run(argv[1], argc == 4 ? fs::path(argv[3]) : fs::path());
    cairo_debug_reset_static_data();  // leave nothing for leak checkers
    return status;
}
