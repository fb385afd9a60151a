#include "library/library_hooks.h"

#include <thread>

namespace {

struct HookState {
    LibraryHooks hooks;
    std::thread::id ui_thread;
};

HookState& state() {
    static HookState instance;
    return instance;
}

}  // namespace

void install_library_hooks(LibraryHooks hooks) {
    state().hooks = std::move(hooks);
    state().ui_thread = std::this_thread::get_id();
}

const LibraryHooks& library_hooks() { return state().hooks; }

// Before the hooks are installed no worker runs yet, so the caller is the UI thread.
bool on_ui_thread() {
    const std::thread::id ui = state().ui_thread;
    return ui == std::thread::id() || ui == std::this_thread::get_id();
}

void run_on_ui_thread(std::function<void()> work) {
    if (on_ui_thread()) {
        work();
    } else if (library_hooks().post_to_ui_thread) {
        library_hooks().post_to_ui_thread(std::move(work));
    }
}
