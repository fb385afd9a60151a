// Every picture of the default skin, drawn from code. Entry names are UTF-8
// with their backslashes; the package stores them as GB18030 bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace skin {

class Canvas;

struct SkinPicture {
    std::string name;
    std::string bytes;  // the file: PNG, JPEG, GIF, .cur or .ani
};
using SkinPictures = std::vector<SkinPicture>;

// The canvas as a PNG entry.
void add_picture(SkinPictures& out, std::string name, const Canvas& canvas);

void add_window_pictures(SkinPictures& out);      // caption buttons, controls, message box, volume icons
void add_transport_pictures(SkinPictures& out);   // play, pause, previous, next, play modes, locate
void add_list_pictures(SkinPictures& out);        // song-list and chart-list buttons
void add_menu_pictures(SkinPictures& out);        // pop-up and tray menu icons
void add_navigation_pictures(SkinPictures& out);  // the left-panel tabs
void add_album_pictures(SkinPictures& out);       // record, tone arm, cover, ornaments, loading strip
void add_cursors(SkinPictures& out);              // .cur files and the animated .ani
void add_splash_animation(SkinPictures& out);     // the animated GIF behind the start-up splash

// All of the above, ordered by name.
SkinPictures draw_skin_pictures();

// The default window background (JPEG), written beside the package.
std::string draw_default_background();

// The program icon: PNG files of every size and one .ico holding them all.
struct ProgramIcon {
    std::vector<std::pair<int, std::string>> pngs;  // (side, PNG bytes)
    std::string ico;
};
ProgramIcon draw_program_icon();

// Encodings shared by the drawers.
std::string encode_jpeg(const Canvas& canvas, int quality);
std::string encode_palette_png(const Canvas& canvas);  // 8 bits per pixel

}  // namespace skin
