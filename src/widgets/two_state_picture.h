// TwoStatePicture: one of the two skin pictures "\a\1.png" and "\a\0.png",
// chosen by a state, drawn 98 x 250 at a fixed place near the middle of the
// widget whatever its size (the album panel's needle). Not focusable.
// UI thread only.
#pragma once

#include <array>
#include <cstdint>

#include "framework/image.h"
#include "widgets/widget.h"

class TwoStatePicture : public Widget {
public:
    // False when attached already.
    bool create(Handle parent, const Rect& rect, bool visible = true);
    // 1 shows "\a\0.png", any other state "\a\1.png"; then invalidates.
    void set_state(int32_t state);

    // The picture's left edge in a widget `width` wide.
    static int32_t picture_x(int32_t width);

protected:
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    const Image* current_image_ = nullptr;  // one of images_
    std::array<ImagePtr, 2> images_;        // "\a\1.png", "\a\0.png"
};
