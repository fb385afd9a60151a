// The left side's five navigation buttons: exactly one is marked. UI thread only.
#pragma once

#include <cstdint>

// Clears the mark of nav buttons 1-5, then marks button n (1-5).
void select_nav_tab(int32_t n);
