// AlbumPanel (global `album_panel`): the upper half of the now-playing view.
// Cover mode shows the song's picture with a fading mirror image below it
// and, under the pointer, the bit rate and the singer; record mode shows the
// picture as a disc turning under a tone arm while the song plays. The disc
// and the arm are siblings after the panel (drawn above it) in the panel's
// parent, which the panel fills from its origin. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/image.h"
#include "framework/text_style.h"
#include "playback/album_pictures.h"
#include "widgets/spinning_cover.h"
#include "widgets/two_state_picture.h"
#include "widgets/widget.h"

enum class AlbumMode : int32_t { Cover = 0, Record = 1 };

// The constant alpha of reflection row i (1..50): 249 down to 0.
int32_t reflection_alpha(int32_t i);
// The bit rate brought to one decimal (halves away from zero), then truncated.
int32_t whole_kbps(float kbps);

class AlbumPanel : public Widget {
public:
    // False when the panel is attached already or the parent is gone.
    bool create(Handle parent, const Rect& rect, const std::string& title, int32_t mode);
    // Pictures made ready at their sizes (album_pictures.h); null ones show
    // the skin's logo and disc.
    void set_cover(const PanelPictures& pictures, const std::string& title, int32_t bitrate_kbps);
    void set_display_mode(int32_t mode);
    // 1 while the song plays: the disc turns and the arm rests on it.
    void set_playing(int32_t on);

    int32_t mode() const { return mode_; }
    bool hovered() const { return hovered_ != 0; }
    const std::string& title() const { return title_; }
    int32_t bitrate_kbps() const { return bitrate_kbps_; }
    SpinningCover& disc() { return disc_; }
    TwoStatePicture& needle() { return needle_; }

protected:
    void on_visibility_changed(bool shown) override;
    void paint(platform::Graphics& graphics) override;
    void on_resized() override;
    void on_mouse_enter() override;
    void on_mouse_leave() override;
    void on_destroy() override;

private:
    void paint_cover(platform::Graphics& graphics);
    void paint_reflection(int32_t x0);

    std::shared_ptr<const Image> cover_picture_;
    ImagePtr record_backdrop_;
    int32_t hovered_ = 0;
    TextStyle text_style_;
    std::string title_;  // GB18030
    int32_t bitrate_kbps_ = 0;
    int32_t mode_ = 0;
    SpinningCover disc_;
    TwoStatePicture needle_;
    ImagePtr reflection_rows_;  // the mirrored rows' source, copied before blending
};

extern AlbumPanel album_panel;
