#include "shell/main_widget_events.h"

int32_t on_main_widget_event(int32_t, Handle, NotifyCode, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
