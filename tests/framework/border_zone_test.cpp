#include "framework/border_zone.h"

#include <gtest/gtest.h>

namespace {

TEST(BorderZone, CornersWinOverEdges) {
    const int32_t w = 400, h = 200;
    struct Case { int32_t x, y; BorderZone zone; int32_t command; };
    const Case cases[] = {
        {0, 0, BorderZone::TopLeft, 61444},     {6, 6, BorderZone::TopLeft, 61444},
        {100, 3, BorderZone::Top, 61443},       {100, 4, BorderZone::None, 0},
        {w - 2, 4, BorderZone::TopRight, 61445}, {w - 2, 10, BorderZone::Right, 61442},
        {w - 3, 10, BorderZone::None, 0},       {w - 1, h - 1, BorderZone::BottomRight, 61448},
        {100, h - 3, BorderZone::Bottom, 61446}, {100, h - 4, BorderZone::None, 0},
        {2, h - 2, BorderZone::BottomLeft, 61447}, {3, 20, BorderZone::Left, 61441},
        {4, 20, BorderZone::None, 0},           {10, 20, BorderZone::None, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(border_zone(c.x, c.y, w, h), c.zone) << c.x << "," << c.y;
        EXPECT_EQ(sizing_command(border_zone(c.x, c.y, w, h)), c.command) << c.x << "," << c.y;
    }
}

}  // namespace
