// The skinned mouse cursors: extracted once from the skin package into
// cursor files beside it, loaded into window-system cursors, and chosen by
// kind with a system cursor wherever a slot is empty. UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/window_system.h"

enum class CursorKind : int32_t {
    Arrow = 0, Cross = 1, AppStarting = 2, IBeam = 3, No = 4, SizeNS = 5,
    SizeWE = 6, SizeNWSE = 7, SizeNESW = 8, Wait = 9, Hand = 10,
};

inline constexpr int kCursorSlots = 11;

// Slot paths (system path texts; slot 4 stays empty) and loaded cursors
// (0 where a file is missing or not a cursor).
extern std::array<std::string, kCursorSlots> cursor_files;
extern std::array<platform::CursorId, kCursorSlots> cursor_handles;

// The slot's file name ("\Arrow.h") and package entry ("\cur\Arrow.cur");
// empty for slot 4.
struct CursorSlotFiles {
    const char* file_name;
    const char* entry_name;
};
CursorSlotFiles cursor_slot_files(int slot);

// The slot a kind shows (-1 for none) and the system cursor used when the
// slot holds no cursor.
struct CursorChoice {
    int slot = -1;
    platform::SystemCursor fallback = platform::SystemCursor::Arrow;
};
CursorChoice cursor_choice_for(int32_t kind);

// Sets the slot paths under folder (which ends in a backslash) and writes
// each slot's package entry to its file when the file is missing or empty.
// An entry that is no cursor file writes nothing; files are written whole
// or not at all.
void extract_cursor_files(std::string_view folder);
// Loads the cursor files; an animated cursor shows its first step.
void load_cursors(const std::array<std::string, kCursorSlots>& paths);

// The loaded cursor for a kind, else its system cursor.
platform::CursorId cursor_for_kind(int32_t kind);
