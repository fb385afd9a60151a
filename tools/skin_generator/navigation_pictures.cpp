// The five left-panel tabs: songs, cloud, radio, favourites and downloads.
// The second picture marks hover and the selected tab.
#include "canvas.h"
#include "glyphs.h"
#include "skin_pictures.h"

namespace skin {

void add_navigation_pictures(SkinPictures& out) {
    struct Tab {
        const char* rest;
        const char* active;
        Glyph glyph;
    };
    constexpr Tab tabs[] = {{"\\k\\m.png", "\\k\\m2.png", Glyph::Notes},
                            {"\\k\\y.png", "\\k\\y2.png", Glyph::Cloud},
                            {"\\k\\d.png", "\\k\\d2.png", Glyph::Radio},
                            {"\\k\\s.png", "\\k\\s1.png", Glyph::Heart},
                            {"\\k\\x.png", "\\k\\x2.png", Glyph::Download}};
    for (const Tab& tab : tabs) {
        Canvas rest(30, 30);
        draw_glyph_centred(rest.cr(), tab.glyph, 30, 30, 22, {on_dark_rest.with_alpha(0.6)});
        out.push_back({tab.rest, rest.png()});

        Canvas active(30, 30);
        circle(active.cr(), 15, 15, 15);
        fill(active.cr(), accent.with_alpha(0.2));
        draw_glyph_centred(active.cr(), tab.glyph, 30, 30, 22, {accent_light});
        out.push_back({tab.active, active.png()});
    }
}

}  // namespace skin
