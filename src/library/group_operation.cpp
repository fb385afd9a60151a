#include "library/group_operation.h"

#include "framework/settings.h"
#include "library/group_name_cipher.h"
#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "platform/call_if_set.h"
#include "platform/code_page.h"

namespace {

void show_error(const char* utf8_title, const std::string& text) {
    if (library_hooks().show_message_box) {
        library_hooks().show_message_box(platform::utf8_to_gb18030(utf8_title), text, message_icon_error, 1);
    }
}

void add_group(const std::string& name) {
    const LibraryHooks& hooks = library_hooks();
    if (call_if_set(hooks.find_group, name) != 0) {
        show_error("增加分组重复！", platform::utf8_to_gb18030("已经存在分组：") + name);
        return;
    }
    const std::string table = encipher_group_name(name, group_name_key);
    std::string error;
    if (create_group_table(table, &error)) {
        call_if_set(hooks.add_group, table);
        call_if_set(hooks.refresh);
        return;
    }
    show_error("增加分组！", platform::utf8_to_gb18030("增加分组失败，错误信息：") + error);
    write_trace("CreateSqldb", "NO," + error);
}

}  // namespace

void group_operation(GroupOp op, std::optional<int32_t> group, std::optional<std::string> name) {
    if (!on_ui_thread()) {
        run_on_ui_thread([op, group, name = std::move(name)] { group_operation(op, group, name); });
        return;
    }
    const LibraryHooks& hooks = library_hooks();
    switch (op) {
    case GroupOp::Add:
        add_group(name.value_or(""));
        break;
    case GroupOp::Refresh:
        call_if_set(hooks.refresh);
        break;
    case GroupOp::Rename:
        call_if_set(hooks.rename_group, group.value_or(0), name.value_or(""));
        break;
    case GroupOp::RefreshGreeting:
        call_if_set(hooks.refresh_anniversary);
        break;
    }
}
