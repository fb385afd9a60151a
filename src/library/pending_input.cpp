#include "library/pending_input.h"

#include "library/library_hooks.h"

void pump_pending_input() {
    if (!on_ui_thread()) return;
    const LibraryHooks& hooks = library_hooks();
    if (hooks.has_pending_input && hooks.dispatch_pending_messages && hooks.has_pending_input()) {
        hooks.dispatch_pending_messages();
    }
}
