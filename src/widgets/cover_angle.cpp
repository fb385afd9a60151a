#include "widgets/cover_angle.h"

int32_t next_cover_angle(int32_t angle, int32_t direction) {
    angle += direction != 0 ? 1 : -1;
    if (angle < 0) return 359;
    if (angle == 361) return 1;
    return angle;
}
