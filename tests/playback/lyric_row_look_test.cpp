#include "playback/lyric_row_look.h"

#include <gtest/gtest.h>

namespace {

TEST(LyricRowLook, FadesAtTheEdgesAndHighlightsOnlyInTheBand) {
    constexpr int32_t h = 300;
    struct Case {
        const char* rule;
        int32_t y;
        bool current;
        LyricRowStyle style;
        ARGB colour;
    };
    const Case cases[] = {
        {"inside: white", 100, false, LyricRowStyle::Line, 0xFFFFFFFF},
        {"inside, current: yellow", 100, true, LyricRowStyle::Current, 0xFFFFFF00},
        {"top of the band", 30, true, LyricRowStyle::Current, 0xFFFFFF00},
        {"bottom of the band", h - 50, true, LyricRowStyle::Current, 0xFFFFFF00},
        {"top fade 1: no highlight", 29, true, LyricRowStyle::Line, 0x50FFFFFF},
        {"top fade 2", 19, false, LyricRowStyle::Line, 0x32FFFFFF},
        {"top fade 3", 9, false, LyricRowStyle::Line, 0x14FFFFFF},
        {"far above", -200, false, LyricRowStyle::Line, 0x14FFFFFF},
        {"bottom fade 1: no highlight", h - 49, true, LyricRowStyle::Line, 0x32FFFFFF},
        {"bottom fade 2", h - 34, false, LyricRowStyle::Line, 0x28FFFFFF},
        {"bottom fade 3", h - 19, false, LyricRowStyle::Line, 0x0AFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const LyricRowLook look = lyric_row_look(c.y, h, c.current);
        EXPECT_EQ(look.style, c.style);
        EXPECT_EQ(look.colour, c.colour);
    }
}

}  // namespace
