#include "platform/desktop/launcher_entry.h"

namespace platform {

namespace {

constexpr const char* entry_interface = "com.canonical.Unity.LauncherEntry";

int append_entry(sd_bus_message* m, const char* key, char type, const void* value) {
    const char signature[2] = {type, 0};
    int r = sd_bus_message_open_container(m, 'e', "sv");
    if (r < 0 || (r = sd_bus_message_append_basic(m, 's', key)) < 0 ||
        (r = sd_bus_message_open_container(m, 'v', signature)) < 0 ||
        (r = sd_bus_message_append_basic(m, type, value)) < 0 || (r = sd_bus_message_close_container(m)) < 0)
        return r;
    return sd_bus_message_close_container(m);
}

// Docks know an entry by its app URI; the path only has to be its own.
int& entries_made() {
    static int count = 0;
    return count;
}

}  // namespace

LauncherEntry::LauncherEntry(std::shared_ptr<DesktopBus> bus, std::string app_uri)
    : bus_(std::move(bus)),
      app_uri_(std::move(app_uri)),
      path_("/com/canonical/unity/launcherentry/" + std::to_string(++entries_made())) {}

int LauncherEntry::append_state(sd_bus_message* m) const {
    int visible = progress_.progress_visible;
    int urgent = progress_.urgent;
    int r = sd_bus_message_append(m, "s", app_uri_.c_str());
    if (r < 0 || (r = sd_bus_message_open_container(m, 'a', "{sv}")) < 0 ||
        (r = append_entry(m, "progress", 'd', &progress_.progress)) < 0 ||
        (r = append_entry(m, "progress-visible", 'b', &visible)) < 0 ||
        (r = append_entry(m, "urgent", 'b', &urgent)) < 0)
        return r;
    return sd_bus_message_close_container(m);
}

int LauncherEntry::handle_query(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* entry = static_cast<LauncherEntry*>(self);
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0) r = entry->append_state(reply);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

bool LauncherEntry::publish() {
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Query", "", "sa{sv}", handle_query, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_SIGNAL("Update", "sa{sv}", 0),
        SD_BUS_VTABLE_END,
    };
    if (object_slot_) return true;
    if (!bus_ || !bus_->is_open()) return false;
    return sd_bus_add_object_vtable(bus_->raw(), SlotOut(object_slot_), path_.c_str(), entry_interface, vtable,
                                    this) >= 0;
}

bool LauncherEntry::update(const LauncherProgress& progress) {
    progress_ = progress;
    if (!object_slot_ || !bus_->is_open()) return false;
    sd_bus_message* signal = nullptr;
    int r = sd_bus_message_new_signal(bus_->raw(), &signal, path_.c_str(), entry_interface, "Update");
    if (r >= 0) r = append_state(signal);
    if (r >= 0) r = sd_bus_send(bus_->raw(), signal, nullptr);
    sd_bus_message_unref(signal);
    bus_->after_sending();
    return r >= 0;
}

}  // namespace platform
