#include "shell/search_widget_events.h"

int32_t on_search_widget_event(int32_t, Handle, NotifyCode, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 0;
}
