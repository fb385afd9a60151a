#include "shell/file_manager.h"

#include <systemd/sd-bus.h>

#include "platform/desktop/desktop_bus.h"
#include "platform/percent_encoding.h"

std::string file_uri(const std::filesystem::path& file) {
    return "file://" + platform::percent_encoded(file.string(), "/");
}

bool show_items_over_bus(const std::string& uri) {
    const std::shared_ptr<platform::DesktopBus> bus = platform::session_bus();
    if (!bus) return false;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int result = sd_bus_message_new_method_call(bus->raw(), &call, "org.freedesktop.FileManager1",
                                                "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                                                "ShowItems");
    if (result >= 0) result = sd_bus_message_append(call, "ass", 1, uri.c_str(), "");
    if (result >= 0) result = sd_bus_call(bus->raw(), call, bus->call_timeout_us(), &error, &reply);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    bus->after_sending();
    return result >= 0;
}

bool show_in_file_manager(const std::filesystem::path& file, const FileManagerCalls& calls) {
    if (calls.show_items && calls.show_items(file_uri(file))) return true;
    return calls.open_folder && calls.open_folder(file.parent_path().string());
}
