// SegmentSelector: a row of four small rounded badges. The first three show
// texts the owner sets (facts about the playing song), the fourth reads
// "lyric". A badge lights in its own colour under the pointer, the fourth
// also while the owner's flag is set; a press on a badge reports
// SegmentChosen with its number.
// UI thread only.
#pragma once

#include "framework/text_style.h"
#include "widgets/widget.h"

#include <cstdint>
#include <string>
#include <string_view>

class SegmentSelector : public Widget {
public:
    ~SegmentSelector() override;

    // Starts hidden; false when attaching fails.
    bool create(Handle parent, const Rect& rect);
    // ANSI texts of badges 1 to 3.
    void set_labels(std::string_view label1, std::string_view label2, std::string_view label3);
    void set_flag(int32_t flag);
    int32_t flag() const { return flag_; }
    void notify(NotifyCode code, int32_t a1);

protected:
    void on_mouse_move(const MouseEvent& event) override;
    void on_left_down(const MouseEvent& event) override;
    void on_mouse_leave() override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    TextStyle text_style_;
    int32_t hovered_ = 0;
    std::string labels_[3];
    int32_t flag_ = 0;
};

// The badge (1-4) strictly containing the point, 0 for none.
int32_t segment_at(Point point);
