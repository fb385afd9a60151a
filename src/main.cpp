// The player's entry point. Until the main window exists this opens a
// demonstration window: the skinned chrome over the default background,
// which closes the program with its close button.
#include "framework/settings.h"
#include "framework/skin_resources.h"
#include "framework/skin_window.h"
#include "framework/toolkit.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/window/window_system.h"

#include <cstdio>

int main() {
    init_toolkit("\\BIN\\res\\index.skn");
    if (!platform::window_system_running()) {
        std::fprintf(stderr, "player: no display to open a window on\n");
        return 1;
    }

    SkinWindow window;
    SkinWindowOptions options;
    options.title.set_ansi("Doumi music");
    options.rect = Rect{0, 0, 1010, 630};
    options.style = 15;
    options.frame = 1;
    options.picture_bytes = platform::read_file(platform::native_path("\\BIN\\res\\Default.do")).value_or("");
    if (!window.create(options)) return 1;
    window.set_hooks(std::nullopt, [](int32_t, uint32_t message, uintptr_t, intptr_t, intptr_t&) -> int32_t {
        if (message == platform::WM_DESTROY) platform::post_quit(0);
        return 0;
    });
    window.set_layered(true);
    window.set_transition(TransitionKind::Fade);
    window.visible(true);
    write_trace("Start", "OK");
    int code = platform::run_message_loop();
    window.destroy();
    dispose_skin_images();
    platform::stop_window_system();
    return code;
}
