// apply_background: a new album or singer picture reaches the song list, the
// album panel and, with [Setting] BkgTOFF "true", the main window's
// background, whose theme colour then re-colours the controls that follow
// it. The song list, the seek bar, the source tabs and the main window live
// above playback or beside it: the shell installs BackgroundHooks once at
// start-up; an empty hook does nothing. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/skin_window.h"
#include "framework/value_records.h"
#include "playback/album_pictures.h"

struct BackgroundHooks {
    // song_list.set_cover(picture): null for none.
    std::function<void(std::shared_ptr<const Image> cover)> set_list_cover;
    // song_list.set_scroll_bar_colour(colour), then its redraw.
    std::function<void(ColourValue colour)> set_list_scroll_bar_colour;
    // The seek bar's set_played_colour.
    std::function<void(ARGB colour)> set_seek_bar_colour;
    // MainWidgets::source_tabs redrawn.
    std::function<void()> redraw_source_tabs;
    // The main window; null while there is none.
    std::function<SkinWindow*()> main_window;
};

void install_background_hooks(BackgroundHooks hooks);
const BackgroundHooks& background_hooks();

// The picture background "\BIN\res\Default.do".
inline constexpr char default_background_file[] = "\\BIN\\res\\Default.do";

// [Setting] BkgTOFF and Gaussian as the window's background would take a picture now.
BackgroundLook background_look();

// pictures: the picture file made ready (prepare_album_pictures), or none
// with use_default 1 when the singer has none.
void apply_background(AlbumPictures pictures, int32_t use_default);
// The panel's pictures apply_background gave last, for a panel built later.
const PanelPictures& shown_panel_pictures();
