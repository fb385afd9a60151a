// StartupSplash: the picture over the whole main window while the program
// loads behind it: the skin's animated "\win\time.gif", a status line, a
// caption (today's special day in its colour, else the program's name and
// version in white) and a progress bar. Neither set_status nor advance
// repaints: the animation's ticks show what changed. A GIF with no frames
// or no delays starts no timer. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/image.h"
#include "framework/text_style.h"
#include "platform/graphics/gif_frames.h"
#include "framework/value_records.h"
#include "widgets/widget.h"

// A picture property as the picture layer reports it: value bytes little-endian.
struct PropertyItem {
    int32_t id = 0;
    int32_t length = 0;  // bytes in value
    int16_t type = 0;    // 4: unsigned 32-bit integers
    std::string value;
};

// Loads the splash's fonts into the calling thread's text engine before
// there is a window to show the splash in: the first text in a font pays for
// loading it. On the thread that becomes the UI thread.
void load_startup_splash_fonts();

class StartupSplash : public Widget {
public:
    static constexpr int32_t timer_key = 1070;
    static constexpr std::string_view frame_dimension_time = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
    static constexpr int32_t frame_delay_property = 0x5100;  // delays in hundredths of a second
    static constexpr int32_t gif_height = 500;

    // Attached visible and not focusable, the status "正在配置文件...", the
    // caption; repaints.
    bool create(Handle parent, const Rect& rect);
    // Loads the GIF and starts the animation at delays[0] x 6 ms (10 ms at least).
    void start();
    // The progress grows by n, up to the widget's width.
    void advance(int32_t n);
    // GB18030 text.
    void set_status(std::string_view text);
    // The frame count along the dimension; 0 for another dimension or bytes
    // that are no animation. Keeps the bytes: the frames are decoded from
    // them one at a time, as they are shown.
    int32_t load_gif(std::string bytes, std::string_view dimension);
    // The frame delays in hundredths (0-based); false when there are none.
    bool frame_delays(std::vector<int32_t>& delays);
    // False, changing nothing, for another dimension or an index out of range.
    bool select_frame(std::string_view dimension, int32_t index);
    // Only the frame delays (4 bytes each) are known; false for other ids.
    bool property_item(int32_t id, PropertyItem& item);

    int32_t progress() const { return progress_; }
    int32_t frame_index() const { return frame_index_; }
    int32_t frame_count() const { return frame_count_; }
    const std::string& status_text() const { return status_text_; }
    const std::string& caption_text() const { return caption_text_; }
    ColourValue caption_colour() const { return caption_colour_; }
    const std::vector<int32_t>& delays() const { return delays_; }

protected:
    void paint(platform::Graphics& graphics) override;
    void on_timer(const TimerEvent& event) override;
    void on_destroy() override;

private:
    std::array<TextStyle, 2> text_styles_;  // status line, caption
    int32_t frame_index_ = 0;
    int32_t frame_count_ = 0;
    std::string gif_bytes_;
    std::vector<int32_t> delays_;
    std::unique_ptr<platform::GifFrameReader> gif_;  // over gif_bytes_
    int32_t active_frame_ = 0;
    std::string caption_text_;
    std::string status_text_;
    ColourValue caption_colour_ = 0xFFFFFF;
    int32_t progress_ = 0;
};

// The animation's interval for the first frame's delay in hundredths.
int32_t splash_frame_interval_ms(int32_t first_delay_cs);
