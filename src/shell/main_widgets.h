// The main window's widget set (global `main_widgets`): every control of the
// player window, in a fixed tree of the background panels (main_panels.h).
// Arrays are 1-based (index 0 stays unused); entries nobody creates still
// carry their event callbacks, so a later creator only attaches them. The
// now-playing panels and the spectrum panel are playback's globals; the
// members name them. UI thread only.
#pragma once

#include <array>
#include <cstdint>

#include "online/search_rank_strip.h"
#include "playback/album_panel.h"
#include "playback/level_meter.h"
#include "playback/lyric_view.h"
#include "playback/seek_bar.h"
#include "playback/spectrum_panel.h"
#include "playback/volume_control.h"
#include "widgets/back_link_button.h"
#include "widgets/edit_box.h"
#include "widgets/marquee_label.h"
#include "widgets/picture_button.h"
#include "widgets/segment_selector.h"
#include "widgets/shape_widget.h"
#include "widgets/skin_button.h"
#include "widgets/spinning_cover.h"
#include "widgets/tab_strip.h"

struct MainWidgets {
    SearchRankStrip search_rank_strip;
    LyricView& lyric_view = ::lyric_view;
    AlbumPanel& album_panel = ::album_panel;
    SpectrumPanel& spectrum_panel = ::spectrum_panel;
    std::array<SpinningCover, 11> album_pictures;  // the now-playing view's
    std::array<SpinningCover, 11> pictures;        // 1: the user picture
    std::array<PictureButton, 11> extra_buttons;   // never created
    std::array<EditBox, 3> edit_boxes;             // 1 search box, 2 list-name box
    SegmentSelector segment_selector;
    BackLinkButton back_link;
    std::array<MarqueeLabel, 11> labels;  // 1-3 time and title, 4-7 the search page's
    std::array<ShapeWidget, 6> bars;      // 1 the bottom bar, 2 the now-playing view's line
    VolumeControl volume_control;
    // 1 play mode, 2 locate the playing song, 4 behind play, 5 previous, 6 play, 7 next
    std::array<PictureButton, 11> picture_buttons;
    std::array<SkinButton, 11> nav_buttons;   // 1-4 the left pages, 5 downloads
    std::array<SkinButton, 11> text_buttons;  // 1 "取消" of the list-name box
    TabStrip source_tabs;
    LevelMeter level_meter;
    SeekBar seek_bar;
};

extern MainWidgets main_widgets;

// 1 while the list-name box asks for a new group's name, 0 while it renames one.
extern int32_t creating_list;

// Creates the panels, then the widgets in their fixed order (later ones lie
// on top), for a window of width x height; what the end of loading shows
// starts hidden.
void build_main_widgets(int32_t width, int32_t height);
// Panels 1, 4, 5 and 6, the bottom bar, the seek bar, the volume control and
// the level meter: what the end of loading shows.
void show_main_panels_and_controls();
