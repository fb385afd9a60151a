// The loading behind the start-up splash, once the main window has faded in:
// the audio engine on the chosen device, the decoder plug-ins "Plugins/cod_*.so"
// in name order, the stored effect and band values, each stage followed by a
// pause of a second on a UI-thread timer while the main loop runs on (nothing
// nests, so an exit or a tray command during loading meets no half-run
// loop); then the splash goes, the main panels show and the window takes its
// background. It runs once per process: a later transition does nothing.
// UI thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/skin_window.h"
#include "shell/startup_splash.h"

// main_widgets.startup_splash: made by create_main_window, destroyed by the loading.
extern StartupSplash startup_splash;

inline constexpr int32_t loading_wait_ms = 1000;

// The loading's calls outside the splash; replaceable for tests.
struct LoadingSteps {
    std::function<void()> init_engine;  // [Setting] sound as the device
    std::function<void(const std::string& path)> load_plugin;  // the system's text (GB18030)
    // The main panels, the bottom bar, the seek bar, the volume control and the
    // level meter shown.
    std::function<void()> show_main_panels;
};
LoadingSteps real_loading_steps();
// The previous steps are returned.
LoadingSteps set_loading_steps(LoadingSteps steps);

enum class LoadingStage : int32_t {
    NotStarted = 0,
    FirstWait,   // after the engine and the plug-ins
    SecondWait,  // after the effect values
    ThirdWait,   // after the band values
    Done,
};
LoadingStage loading_stage();
// Tests: back to NotStarted, the pending wait dropped.
void reset_loading();

// The main window's transition-done callback: finish_startup while the splash
// is attached and the loading has not begun.
void on_main_window_shown(int32_t window);
// Starts the splash and the loading; the background follows its end.
void finish_startup();
// The engine and the plug-ins now; the rest after the waits.
void load_engine_and_config();

// The files cod_*.so of the folder, by name; none when there is no folder.
std::vector<std::filesystem::path> decoder_plugin_files(const std::filesystem::path& folder);

// [Player] BkgParam not "0", else BkgParamp not "0"; an absent key is not "0".
bool wants_picture_background(const std::optional<std::string>& bkg_param,
                              const std::optional<std::string>& bkg_paramp);
// "\BIN\res\Default.do" as the window's background: its theme colour becomes
// the program's, and the seek bar's played colour. False, changing nothing,
// when the file is missing or no picture.
bool apply_picture_background(SkinWindow& window);
// [Player] BkgColor (read at start) as the window's plain background.
void apply_plain_background(SkinWindow& window);
// The background the settings choose, a missing picture falling back to the
// plain colour; then the window is refreshed.
void apply_startup_background(SkinWindow& window);
