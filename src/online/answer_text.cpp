#include "online/answer_text.h"

#include "platform/code_page.h"

namespace {
// Far more than any box shows; a megabyte-long word is never laid out whole.
constexpr size_t drawn_bytes_max = 512;
}  // namespace

void draw_answer_text(Graphics& graphics, const TextStyle& style, std::string_view text, const RectF& box) {
    if (text.empty() || box.w <= 0 || box.h <= 0) return;
    graphics.set_clip(platform::RectF{box.x, box.y, box.w, box.h});
    draw_text(&graphics, style, make_wide_text(platform::cut_at_char_boundary(text, drawn_bytes_max)), box, true);
    graphics.reset_clip();
}
