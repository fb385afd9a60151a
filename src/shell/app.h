// The road from process start to the main loop. program_start is the whole
// of it: the global records, the exit routine, then run_startup (the
// single-instance guard, the toolkit, start_application, the main loop).
// Everything here runs once, on the UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "shell/single_instance.h"

// Zero-filled, 1-based buffers of the spectrum panel and the edit box's text
// measuring, made once at start.
struct GlobalArrays {
    std::vector<float> spectrum_levels;       // 512
    std::vector<int32_t> spectrum_peaks;      // 512
    std::vector<int32_t> spectrum_peak_hold;  // 512
    std::vector<float> oscilloscope_samples;  // 1326
    std::array<float, 4> measure_layout_rect{};
};
extern GlobalArrays global_arrays;

// The first copy's guard, held until the process ends.
extern InstanceGuard instance_guard;

// Returns the main loop's code, or does not return when the program ends
// through the exit road.
int program_start();
void init_globals();
void exit_globals();
void alloc_global_arrays();
void free_global_arrays();
int run_startup();
void start_application();
// Hands the song library the calls it makes upward.
void install_shell_library_hooks();
// Hands playback's background change the controls above it.
void install_shell_background_hooks();
// Hands the exit road the workers it asks to stop: the scan worker.
void install_worker_stops();
