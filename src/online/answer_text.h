// Drawing a text that came from outside (catalogue answers, song fields):
// always as plain text, never parsed as markup, and clipped to its box so a
// long or odd text cannot spill over its neighbours. Their styles are made
// without wrapping: every box holds one line. UI thread only.
#pragma once

#include "framework/text_style.h"

#include <string>
#include <string_view>

// `text` is GB18030; it ends at its first NUL byte, and only its first
// 512 bytes are laid out.
void draw_answer_text(Graphics& graphics, const TextStyle& style, std::string_view text, const RectF& box);
