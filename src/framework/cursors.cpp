#include "framework/cursors.h"

#include "framework/skin_resources.h"
#include "framework/system_path.h"
#include "platform/file_io.h"
#include "platform/graphics/cursor_file.h"

std::array<std::string, kCursorSlots> cursor_files;
std::array<platform::CursorId, kCursorSlots> cursor_handles{};

namespace {

bool nonempty_file(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0 && !error;
}

}  // namespace

CursorSlotFiles cursor_slot_files(int slot) {
    static constexpr CursorSlotFiles kSlots[kCursorSlots] = {
        {"\\Arrow.h", "\\cur\\Arrow.cur"},     {"\\Hand.h", "\\cur\\Hand.cur"},
        {"\\AppStarting.h", "\\cur\\AppStarting.ani"}, {"\\Wait.h", "\\cur\\Wait.cur"},
        {"", ""},                              {"\\NO.h", "\\cur\\NO.cur"},
        {"\\IBeam.h", "\\cur\\IBeam.cur"},     {"\\SizeNS.h", "\\cur\\SizeNS.cur"},
        {"\\SizeWE.h", "\\cur\\SizeWE.cur"},   {"\\SizeNWSE.h", "\\cur\\SizeNWSE.cur"},
        {"\\SizeNESW.h", "\\cur\\SizeNESW.cur"},
    };
    if (slot < 0 || slot >= kCursorSlots) return {"", ""};
    return kSlots[slot];
}

CursorChoice cursor_choice_for(int32_t kind) {
    using platform::SystemCursor;
    switch (static_cast<CursorKind>(kind)) {
    case CursorKind::Arrow: return {0, SystemCursor::Arrow};
    case CursorKind::Cross: return {4, SystemCursor::Cross};
    case CursorKind::AppStarting: return {2, SystemCursor::Help};
    case CursorKind::IBeam: return {6, SystemCursor::IBeam};
    case CursorKind::No: return {5, SystemCursor::No};
    case CursorKind::SizeNS: return {7, SystemCursor::SizeNS};
    case CursorKind::SizeWE: return {8, SystemCursor::SizeWE};
    case CursorKind::SizeNWSE: return {9, SystemCursor::SizeNWSE};
    case CursorKind::SizeNESW: return {10, SystemCursor::SizeNESW};
    case CursorKind::Wait: return {3, SystemCursor::Wait};
    case CursorKind::Hand: return {1, SystemCursor::Hand};
    }
    return {-1, SystemCursor::Arrow};
}

void extract_cursor_files(std::string_view folder) {
    static constexpr int kOrder[] = {0, 1, 3, 5, 6, 2, 8, 7, 9, 10};
    for (int slot : kOrder) cursor_files[slot] = std::string(folder) + cursor_slot_files(slot).file_name;
    for (int slot : kOrder) {
        const std::filesystem::path path = system_path_to_native(cursor_files[slot]);
        // An empty file (left by a broken package) counts as missing.
        if (nonempty_file(path)) continue;
        const std::string payload = fetch_skin_resource(cursor_slot_files(slot).entry_name);
        if (!platform::read_cursor_file(platform::byte_span(payload))) continue;
        platform::write_file_atomic(path, payload);
    }
}

void load_cursors(const std::array<std::string, kCursorSlots>& paths) {
    std::array<platform::CursorId, kCursorSlots> handles{};
    for (int slot = 0; slot < kCursorSlots; ++slot) {
        if (paths[slot].empty()) continue;
        const auto bytes = platform::read_file(system_path_to_native(paths[slot]), size_t{4} << 20);
        if (!bytes) continue;
        const auto cursor = platform::read_cursor_file(platform::byte_span(*bytes));
        if (!cursor) continue;
        const platform::CursorImage& first = cursor->frames[cursor->step_frames.front()];
        handles[slot] = platform::create_cursor(first.image, first.hotspot_x, first.hotspot_y);
    }
    cursor_handles = handles;
}

platform::CursorId cursor_for_kind(int32_t kind) {
    const CursorChoice choice = cursor_choice_for(kind);
    if (choice.slot >= 0 && cursor_handles[choice.slot] != 0) return cursor_handles[choice.slot];
    return platform::system_cursor(choice.fallback);
}
