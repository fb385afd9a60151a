#include "widgets/message_loop.h"

#include "platform/window/window_system.h"

int32_t run_message_loop() { return platform::run_message_loop(); }
