// The player's entry point.
#include "framework/settings.h"

int main() {
    write_trace("Start", "OK");
    return 0;
}
