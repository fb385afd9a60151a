#include "framework/toolkit.h"

#include "framework/clipboard.h"
#include "framework/cursors.h"
#include "framework/fonts.h"
#include "framework/skin_resources.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/graphics/picture_codec.h"
#include "platform/program_path.h"

#include <thread>

uintptr_t gdiplus_token = 0;
uint32_t update_rect_message = 0;
WindowProcRoutine def_window_proc_ptr = nullptr;
AlphaBlendRoutine alpha_blend_ptr = nullptr;

namespace {

// The system clipboard as WideText sees it, through the window system.
class WindowSystemClipboard final : public ClipboardBackend {
public:
    void set_text(std::u16string_view text) override { platform::set_clipboard_text(text); }
    std::optional<std::u16string> text() override { return platform::clipboard_text(); }
};

// The program icon at 32 x 32, drawn by the skin build beside the executable.
const platform::Surface& program_class_icon() {
    static const platform::Surface icon = [] {
        auto bytes = platform::read_file(platform::program_folder() / "icons" / "player_32.png", 1 << 20);
        if (!bytes) return platform::Surface();
        auto picture = platform::decode_picture(platform::byte_span(*bytes));
        return picture ? std::move(*picture) : platform::Surface();
    }();
    return icon;
}

}  // namespace

ToolkitStartSteps real_toolkit_start_steps() {
    ToolkitStartSteps steps;
    steps.begin_gdiplus = begin_gdiplus;
    steps.load_shared_skin_images = load_shared_skin_images;
    steps.register_update_message = register_update_message;
    steps.resolve_entry_points = resolve_entry_points;
    steps.register_toolkit_class = register_toolkit_class;
    steps.init_fonts = [](const std::optional<std::string>& bytes, const std::optional<std::string>& file,
                          const std::optional<WideText>& family) { init_fonts(bytes, file, family); };
    steps.extract_cursor_files = extract_cursor_files;
    steps.load_cursors = [] { load_cursors(cursor_files); };
    return steps;
}

void init_toolkit(std::string_view skin_package_path, const std::optional<std::string>& font_bytes,
                  const std::optional<std::string>& font_file, const std::optional<std::string>& family,
                  std::optional<bool> load_cursors, const ToolkitStartSteps& steps) {
    const bool cursors = load_cursors.value_or(true);
    const FinishGdiplus finish_gdiplus = steps.begin_gdiplus();
    {
        std::jthread pictures([&] { steps.load_shared_skin_images(skin_package_path); });
        std::optional<WideText> family_text;
        if (family) family_text = make_wide_text(*family);
        steps.init_fonts(font_bytes, font_file, family_text);
        if (steps.while_window_system_starts) steps.while_window_system_starts();
    }
    if (cursors) steps.extract_cursor_files(folder_of(skin_package_path));  // from the package just loaded
    finish_gdiplus();
    steps.register_update_message();
    steps.resolve_entry_points();
    steps.register_toolkit_class();
    if (cursors) steps.load_cursors();
}

FinishGdiplus begin_gdiplus() {
    std::shared_ptr<platform::WindowSystemStart> start;
    if (!platform::window_system_running())
        start = std::make_shared<platform::WindowSystemStart>(platform::begin_default_window_system());
    return [start] {
        if (start) start->finish();
        if (platform::window_system_running()) set_clipboard_backend(std::make_shared<WindowSystemClipboard>());
        gdiplus_token = platform::window_system_running() ? 1 : 0;
        return gdiplus_token;
    };
}

uintptr_t start_gdiplus() { return begin_gdiplus()(); }

void register_update_message() { update_rect_message = platform::register_message("Msg_WM_UPDATERECT"); }

void resolve_entry_points() {
    def_window_proc_ptr = platform::default_window_proc;
    alpha_blend_ptr = platform::alpha_blend;
}

void register_toolkit_class() { register_window_class(kToolkitClassName); }

bool register_window_class(std::string_view class_name) {
    platform::WindowClass window_class;
    window_class.name = platform::gb18030_to_utf8(class_name);
    window_class.icon = program_class_icon();
    window_class.cursor = platform::system_cursor(platform::SystemCursor::Arrow);
    window_class.double_clicks = true;
    return platform::register_class(window_class);
}
