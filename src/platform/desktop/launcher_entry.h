// The program's entry in docks and task managers
// (com.canonical.Unity.LauncherEntry): a progress bar over the button and an
// urgent flag. Changes go out as the Update signal; docks that start later
// ask with Query. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/bus_slot.h"
#include "platform/desktop/desktop_bus.h"

namespace platform {

struct LauncherProgress {
    double progress = 0.0;  // 0..1
    bool progress_visible = false;
    bool urgent = false;
    bool operator==(const LauncherProgress&) const = default;
};

class LauncherEntry {
public:
    // `app_uri` names the program's desktop file: "application://<id>.desktop".
    LauncherEntry(std::shared_ptr<DesktopBus> bus, std::string app_uri);
    LauncherEntry(const LauncherEntry&) = delete;
    LauncherEntry& operator=(const LauncherEntry&) = delete;

    // Publishes the entry so docks can query it; false without a bus.
    bool publish();
    // Sends the whole state; false when the entry is not published or the bus is gone.
    bool update(const LauncherProgress& progress);

    const LauncherProgress& progress() const { return progress_; }
    const std::string& app_uri() const { return app_uri_; }

private:
    static int handle_query(sd_bus_message* m, void* self, sd_bus_error* error);
    int append_state(sd_bus_message* m) const;

    std::shared_ptr<DesktopBus> bus_;
    std::string app_uri_;
    std::string path_;
    LauncherProgress progress_;
    BusSlot object_slot_;
};

}  // namespace platform
