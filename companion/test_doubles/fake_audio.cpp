// A window library with fixed behaviour: levels from the stream number, and
// a settings window that only counts its calls.
#include "companion/companion_abi.h"

namespace {
int setting_calls = 0;
}

extern "C" {

int32_t GetVocaltract(int32_t stream, int32_t* left, int32_t* right) {
    *left = stream * 2;
    *right = stream * 3;
    return 1;
}

int32_t Setting(const char*, int32_t window, const char*, int32_t colour) {
    setting_calls += window + colour;
    return 0;
}

int32_t fake_setting_calls(void) { return setting_calls; }

}  // extern "C"
