#include "framework/taskbar_button.h"

#include <algorithm>

#include "platform/code_page.h"

namespace {

std::u16string cut_units(std::u16string text, size_t max_units) {
    if (text.size() <= max_units) return text;
    size_t end = max_units;
    // Never keep the first half of a surrogate pair alone.
    if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    text.resize(end);
    return text;
}

}  // namespace

// The state the button and its copies share: it is done once per button.
struct TaskbarButton::Shared {
    std::shared_ptr<platform::DesktopBus> bus;
    bool use_session_bus = false;
    bool initialised = false;
    std::function<void(int32_t)> event_proc;
    std::function<void(int32_t, std::u16string_view)> tooltip_sink;
    int32_t state = 0;
    int64_t completed = 0;
    int64_t total = 0;
    std::u16string tooltip;
    ThumbnailClip clip;
    std::array<ThumbButton, 3> buttons{ThumbButton{1, {}, {}}, ThumbButton{2, {}, {}}, ThumbButton{3, {}, {}}};
};

TaskbarButton::TaskbarButton() : shared_(std::make_shared<Shared>()) { shared_->use_session_bus = true; }

TaskbarButton::TaskbarButton(std::shared_ptr<platform::DesktopBus> bus) : shared_(std::make_shared<Shared>()) {
    shared_->bus = std::move(bus);
}

bool TaskbarButton::is_ready() const { return launcher_ && window_ != 0; }

bool TaskbarButton::init(int32_t window) {
    if (shared_->initialised) return false;
    if (!shared_->bus && shared_->use_session_bus) shared_->bus = platform::session_bus();
    auto launcher = std::make_shared<platform::LauncherEntry>(
        shared_->bus, std::string("application://") + platform::desktop_app_id + ".desktop");
    if (!launcher->publish()) return false;
    launcher_ = std::move(launcher);
    window_ = window;
    shared_->initialised = true;
    return true;
}

void TaskbarButton::update_launcher() {
    launcher_->update(launcher_progress_for(shared_->state, shared_->completed, shared_->total));
}

bool TaskbarButton::set_progress_state(int32_t state) {
    if (!is_ready()) return false;
    shared_->state = state;
    update_launcher();
    return true;
}

bool TaskbarButton::set_progress_value(int32_t completed, int32_t total) {
    if (!is_ready()) return false;
    shared_->completed = completed;
    shared_->total = total;
    update_launcher();
    return true;
}

bool TaskbarButton::set_thumbnail_tooltip(std::string_view text) {
    if (!is_ready()) return false;
    shared_->tooltip = platform::gb18030_to_utf16(text);
    auto sink = shared_->tooltip_sink;
    if (sink) sink(window_, shared_->tooltip);
    return true;
}

bool TaskbarButton::set_thumbnail_clip(int32_t bottom, int32_t right, int32_t top, int32_t left) {
    if (!is_ready()) return false;
    shared_->clip = {left, top, right, bottom};
    return true;
}

bool TaskbarButton::add_thumb_buttons(platform::IconPixmap icon1, platform::IconPixmap icon2,
                                      platform::IconPixmap icon3, std::string_view tip1, std::string_view tip2,
                                      std::string_view tip3) {
    if (!is_ready()) return false;
    platform::IconPixmap* icons[] = {&icon1, &icon2, &icon3};
    std::string_view tips[] = {tip1, tip2, tip3};
    for (int i = 0; i < 3; ++i)
        shared_->buttons[i] = {i + 1, std::move(*icons[i]),
                               cut_units(platform::gb18030_to_utf16(tips[i]), thumb_tip_max_units)};
    return true;
}

void TaskbarButton::set_event_proc(std::function<void(int32_t button_id)> event_proc) {
    if (is_ready()) shared_->event_proc = std::move(event_proc);
}

bool TaskbarButton::update_thumb_button(int32_t id, platform::IconPixmap icon, std::string_view tip) {
    if (!is_ready()) return false;
    if (id >= 1 && id <= 3)
        shared_->buttons[id - 1] = {id, std::move(icon), cut_units(platform::gb18030_to_utf16(tip), thumb_tip_max_units)};
    return true;
}

void TaskbarButton::taskbar_window_proc(int32_t window, uint32_t message, int32_t wparam, int32_t) {
    auto word = static_cast<uint32_t>(wparam);
    int32_t id = static_cast<int32_t>(word & 0xFFFF);
    if (window != window_ || message != command_message || (word >> 16) != thumb_button_clicked || id < 1 || id > 3)
        return;
    auto proc = shared_->event_proc;
    if (proc) proc(id);
}

int32_t TaskbarButton::progress_state() const { return shared_->state; }
const std::u16string& TaskbarButton::thumbnail_tooltip() const { return shared_->tooltip; }
const ThumbnailClip& TaskbarButton::thumbnail_clip() const { return shared_->clip; }
const std::array<ThumbButton, 3>& TaskbarButton::thumb_buttons() const { return shared_->buttons; }

void TaskbarButton::set_tooltip_sink(std::function<void(int32_t window, std::u16string_view text)> sink) {
    shared_->tooltip_sink = std::move(sink);
}

std::string utf16_of(std::string_view text) {
    if (text.empty()) return {};
    std::u16string units = platform::gb18030_to_utf16(text);
    std::string bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

platform::LauncherProgress launcher_progress_for(int32_t state, int64_t completed, int64_t total) {
    platform::LauncherProgress progress;
    if (total > 0) progress.progress = static_cast<double>(std::clamp<int64_t>(completed, 0, total)) / total;
    switch (static_cast<ProgressState>(state)) {
    case ProgressState::Error: progress.urgent = true; [[fallthrough]];
    case ProgressState::Normal:
    case ProgressState::Paused:
    case ProgressState::Indeterminate: progress.progress_visible = true; break;
    case ProgressState::None: break;
    }
    return progress;
}
