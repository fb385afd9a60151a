#include "platform/desktop/dbus_menu.h"

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

constexpr const char* menu_interface = "com.canonical.dbusmenu";
constexpr uint32_t protocol_version = 3;

// One property of an item: a boolean when `flag` is 0 or 1, else text.
struct ItemProperty {
    const char* name;
    std::string text{};
    int flag = -1;
};

// The root (no entry) holds the entries as its submenu. Values the protocol
// takes by default ("standard" type) are left out.
std::vector<ItemProperty> properties_of(const MenuEntry* entry) {
    if (!entry) return {{"children-display", "submenu"}};
    if (entry->separator) return {{"type", "separator"}, {"visible", {}, 1}};
    return {{"label", entry->label}, {"enabled", {}, entry->enabled ? 1 : 0}, {"visible", {}, 1}};
}

int append_value(sd_bus_message* m, const ItemProperty& property) {
    return property.flag < 0 ? sd_bus_message_append(m, "v", "s", property.text.c_str())
                             : sd_bus_message_append(m, "v", "b", property.flag);
}

bool is_wanted(const std::vector<std::string>& wanted, std::string_view name) {
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
}

// a{sv}: the properties the host asked for, all of them for an empty list.
int append_properties(sd_bus_message* m, const MenuEntry* entry, const std::vector<std::string>& wanted) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    for (const ItemProperty& property : properties_of(entry)) {
        if (r < 0 || !is_wanted(wanted, property.name)) continue;
        if ((r = sd_bus_message_open_container(m, 'e', "sv")) < 0) break;
        if ((r = sd_bus_message_append(m, "s", property.name)) < 0 || (r = append_value(m, property)) < 0) break;
        r = sd_bus_message_close_container(m);
    }
    return r < 0 ? r : sd_bus_message_close_container(m);
}

// (ia{sv}av): an item, and under the root the entries when the host asked
// for any depth of children.
int append_layout(sd_bus_message* m, int32_t id, const MenuEntry* entry, const std::vector<MenuEntry>& entries,
                  const std::vector<std::string>& wanted, int32_t depth) {
    int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
    if (r < 0 || (r = sd_bus_message_append(m, "i", id)) < 0 || (r = append_properties(m, entry, wanted)) < 0 ||
        (r = sd_bus_message_open_container(m, 'a', "v")) < 0)
        return r;
    if (!entry && depth != 0)
        for (const MenuEntry& child : entries) {
            if ((r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)")) < 0 ||
                (r = append_layout(m, child.id, &child, entries, wanted, 0)) < 0 ||
                (r = sd_bus_message_close_container(m)) < 0)
                return r;
        }
    if ((r = sd_bus_message_close_container(m)) < 0) return r;
    return sd_bus_message_close_container(m);
}

int read_strings(sd_bus_message* m, std::vector<std::string>& strings) {
    char** read = nullptr;
    int r = sd_bus_message_read_strv(m, &read);
    for (char** s = read; s && *s; ++s) {
        strings.emplace_back(*s);
        free(*s);
    }
    free(read);
    return r;
}

int read_ids(sd_bus_message* m, std::vector<int32_t>& ids) {
    const void* data = nullptr;
    size_t size = 0;
    int r = sd_bus_message_read_array(m, 'i', &data, &size);
    if (r >= 0 && size > 0) {
        const auto* first = static_cast<const int32_t*>(data);
        ids.assign(first, first + size / sizeof(int32_t));
    }
    return r;
}

int append_ids(sd_bus_message* m, const std::vector<int32_t>& ids) {
    return sd_bus_message_append_array(m, 'i', ids.data(), ids.size() * sizeof(int32_t));
}

// An event's id and name; its data and time say nothing the program needs.
int read_event(sd_bus_message* m, int32_t& id, const char*& name) {
    int r = sd_bus_message_read(m, "is", &id, &name);
    if (r >= 0) r = sd_bus_message_skip(m, "v");
    uint32_t timestamp = 0;
    if (r >= 0) r = sd_bus_message_read(m, "u", &timestamp);
    return r;
}

int unknown_id(sd_bus_error* error, int32_t id) {
    return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "no menu item %d", id);
}

}  // namespace

DbusMenu::DbusMenu(std::shared_ptr<DesktopBus> bus) : bus_(std::move(bus)) {}

bool DbusMenu::publish() {
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("Version", "u", get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("TextDirection", "s", get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("Status", "s", get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("IconThemePath", "as", get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", handle_get_layout, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", handle_group_properties, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("GetProperty", "is", "v", handle_get_property, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Event", "isvu", "", handle_event, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", handle_event_group, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("AboutToShow", "i", "b", handle_about_to_show, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", handle_about_to_show_group, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
        SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
        SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
        SD_BUS_VTABLE_END,
    };
    if (object_slot_) return true;
    if (!bus_ || !bus_->is_open()) return false;
    return sd_bus_add_object_vtable(bus_->raw(), SlotOut(object_slot_), object_path, menu_interface, vtable, this) >=
           0;
}

void DbusMenu::set_entries(std::vector<MenuEntry> entries) {
    if (entries == entries_) return;
    entries_ = std::move(entries);
    ++revision_;
    if (!object_slot_ || !bus_->is_open()) return;
    sd_bus_emit_signal(bus_->raw(), object_path, menu_interface, "LayoutUpdated", "ui", revision_, 0);
    bus_->after_sending();
}

const MenuEntry* DbusMenu::find(int32_t id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const MenuEntry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

int DbusMenu::handle_get_layout(sd_bus_message* m, void* self, sd_bus_error* error) {
    auto* menu = static_cast<DbusMenu*>(self);
    int32_t parent = 0, depth = -1;
    std::vector<std::string> wanted;
    int r = sd_bus_message_read(m, "ii", &parent, &depth);
    if (r < 0 || (r = read_strings(m, wanted)) < 0) return r;
    const MenuEntry* entry = menu->find(parent);
    if (parent != 0 && !entry) return unknown_id(error, parent);
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(m, &reply)) < 0) return r;
    if ((r = sd_bus_message_append(reply, "u", menu->revision_)) >= 0 &&
        (r = append_layout(reply, parent, entry, menu->entries_, wanted, depth)) >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DbusMenu::handle_group_properties(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* menu = static_cast<DbusMenu*>(self);
    std::vector<int32_t> ids;
    std::vector<std::string> wanted;
    int r = read_ids(m, ids);
    if (r < 0 || (r = read_strings(m, wanted)) < 0) return r;
    if (ids.empty())  // all of them
        for (const MenuEntry& entry : menu->entries_) ids.push_back(entry.id);
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(m, &reply)) < 0) return r;
    r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
    for (int32_t id : ids) {
        const MenuEntry* entry = menu->find(id);
        if (r < 0 || (id != 0 && !entry)) continue;
        if ((r = sd_bus_message_open_container(reply, 'r', "ia{sv}")) < 0 ||
            (r = sd_bus_message_append(reply, "i", id)) < 0 || (r = append_properties(reply, entry, wanted)) < 0)
            break;
        r = sd_bus_message_close_container(reply);
    }
    if (r >= 0) r = sd_bus_message_close_container(reply);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DbusMenu::handle_get_property(sd_bus_message* m, void* self, sd_bus_error* error) {
    auto* menu = static_cast<DbusMenu*>(self);
    int32_t id = 0;
    const char* name = "";
    int r = sd_bus_message_read(m, "is", &id, &name);
    if (r < 0) return r;
    const MenuEntry* entry = menu->find(id);
    if (id != 0 && !entry) return unknown_id(error, id);
    for (const ItemProperty& property : properties_of(entry)) {
        if (std::string_view(property.name) != name) continue;
        sd_bus_message* reply = nullptr;
        if ((r = sd_bus_message_new_method_return(m, &reply)) < 0) return r;
        if ((r = append_value(reply, property)) >= 0) r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    }
    return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "menu item %d has no property %s", id, name);
}

bool DbusMenu::run_event(int32_t id, std::string_view name) {
    const MenuEntry* entry = find(id);
    if (!entry) return false;
    // Hovering, opening and closing need nothing from the program.
    if (name == "clicked" && entry->enabled && !entry->separator)
        bus_->defer(life_, [this, id] {
            if (on_clicked) on_clicked(id);
        });
    return true;
}

int DbusMenu::handle_event(sd_bus_message* m, void* self, sd_bus_error* error) {
    auto* menu = static_cast<DbusMenu*>(self);
    int32_t id = 0;
    const char* name = "";
    int r = read_event(m, id, name);
    if (r < 0) return r;
    if (!menu->run_event(id, name)) return unknown_id(error, id);
    return sd_bus_reply_method_return(m, "");
}

int DbusMenu::handle_event_group(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* menu = static_cast<DbusMenu*>(self);
    std::vector<int32_t> unknown;
    int r = sd_bus_message_enter_container(m, 'a', "(isvu)");
    while (r >= 0 && (r = sd_bus_message_enter_container(m, 'r', "isvu")) > 0) {
        int32_t id = 0;
        const char* name = "";
        if ((r = read_event(m, id, name)) < 0) break;
        if (!menu->run_event(id, name)) unknown.push_back(id);
        r = sd_bus_message_exit_container(m);
    }
    if (r < 0) return r;
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(m, &reply)) < 0) return r;
    if ((r = append_ids(reply, unknown)) >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DbusMenu::handle_about_to_show(sd_bus_message* m, void* self, sd_bus_error* error) {
    auto* menu = static_cast<DbusMenu*>(self);
    int32_t id = 0;
    int r = sd_bus_message_read(m, "i", &id);
    if (r < 0) return r;
    if (id != 0 && !menu->find(id)) return unknown_id(error, id);
    // The layout is always up to date: LayoutUpdated went out with each change.
    return sd_bus_reply_method_return(m, "b", 0);
}

int DbusMenu::handle_about_to_show_group(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* menu = static_cast<DbusMenu*>(self);
    std::vector<int32_t> ids, unknown;
    int r = read_ids(m, ids);
    if (r < 0) return r;
    for (int32_t id : ids)
        if (id != 0 && !menu->find(id)) unknown.push_back(id);
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(m, &reply)) < 0) return r;
    if ((r = append_ids(reply, {})) >= 0 && (r = append_ids(reply, unknown)) >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int DbusMenu::get_property(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
                           sd_bus_error*) {
    std::string_view name = property;
    if (name == "Version") return sd_bus_message_append(reply, "u", protocol_version);
    if (name == "TextDirection") return sd_bus_message_append(reply, "s", "ltr");
    if (name == "Status") return sd_bus_message_append(reply, "s", "normal");
    return sd_bus_message_append(reply, "as", 0);  // IconThemePath: the icons are pictures
}

}  // namespace platform
