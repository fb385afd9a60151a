#include "skin_pictures.h"

#include <algorithm>

#include "canvas.h"

namespace skin {

void add_picture(SkinPictures& out, std::string name, const Canvas& canvas) {
    out.push_back({std::move(name), canvas.png()});
}

SkinPictures draw_skin_pictures() {
    SkinPictures pictures;
    add_window_pictures(pictures);
    add_transport_pictures(pictures);
    add_list_pictures(pictures);
    add_menu_pictures(pictures);
    add_navigation_pictures(pictures);
    add_album_pictures(pictures);
    add_cursors(pictures);
    add_splash_animation(pictures);
    std::sort(pictures.begin(), pictures.end(), [](const SkinPicture& a, const SkinPicture& b) { return a.name < b.name; });
    return pictures;
}

}  // namespace skin
