// Window message, virtual-key and show-command numbers. They keep the values
// the toolkit and the application switch on, so widget code reads like the
// window procedures it was designed as. Registered messages get ids from
// 0xC000 up (register_message). Plain constants: any thread may use them.
#pragma once

#include <cstdint>

namespace platform {

enum Message : uint32_t {
    WM_NULL = 0,
    WM_DESTROY = 2,
    WM_MOVE = 3,
    WM_SIZE = 5,
    WM_SETFOCUS = 7,
    WM_KILLFOCUS = 8,
    WM_PAINT = 15,
    WM_CLOSE = 16,
    WM_QUIT = 18,
    WM_SHOWWINDOW = 24,
    WM_SETCURSOR = 32,
    WM_GETICON = 127,
    WM_NCHITTEST = 132,
    WM_NCLBUTTONDOWN = 161,
    WM_KEYDOWN = 256,
    WM_KEYUP = 257,
    WM_CHAR = 258,
    WM_IME_COMPOSITION = 271,
    WM_COMMAND = 273,
    WM_SYSCOMMAND = 274,
    WM_TIMER = 275,
    WM_MOUSEMOVE = 512,
    WM_LBUTTONDOWN = 513,
    WM_LBUTTONUP = 514,
    WM_LBUTTONDBLCLK = 515,
    WM_RBUTTONDOWN = 516,
    WM_RBUTTONUP = 517,
    WM_RBUTTONDBLCLK = 518,
    WM_MOUSEWHEEL = 522,
    // 523..525 (X buttons) are never emitted: the application reuses 525.
    WM_IME_CHAR = 646,
    WM_MOUSELEAVE = 675,
    WM_HOTKEY = 786,
    WM_USER = 1024,
    WM_FIRST_REGISTERED = 0xC000,
};

enum ShowCommand : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_MAXIMIZE = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
};

// wParam of WM_SYSCOMMAND; a size loop is SC_SIZE + zone.
inline constexpr uint32_t SC_SIZE = 0xF000;
inline constexpr uint32_t SC_MOVE = 0xF010;

// Hit-test codes (wParam of WM_NCLBUTTONDOWN).
enum HitTest : uint32_t { HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2 };

// Sides of a size drag, as SC_SIZE + n names them.
enum SizeZone : int {
    SizeLeft = 1, SizeRight = 2, SizeTop = 3, SizeTopLeft = 4,
    SizeTopRight = 5, SizeBottom = 6, SizeBottomLeft = 7, SizeBottomRight = 8,
};

// Key-state bits in wParam of mouse messages.
enum MouseKeyBits : uint32_t { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8 };

// Modifier bits of WM_HOTKEY's low word and of register_hot_key.
enum HotKeyModifier : uint32_t { MOD_ALT = 1, MOD_CONTROL = 2, MOD_SHIFT = 4 };

enum VirtualKey : uint32_t {
    VK_NONE = 0,
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04,
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_0 = 0x30, VK_9 = 0x39, VK_A = 0x41, VK_Z = 0x5A,
    VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69,
    VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, VK_F12 = 0x7B,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0,
    VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
};

// Mouse points travel packed: x in the low 16 bits, y in the high 16 bits.
// Readers take x unsigned and y signed, so a negative x under capture wraps.
constexpr intptr_t pack_point(int x, int y) {
    return static_cast<intptr_t>(static_cast<uint32_t>(x & 0xFFFF) |
                                 (static_cast<uint32_t>(y & 0xFFFF) << 16));
}
constexpr int point_x(intptr_t packed) { return static_cast<int>(packed & 0xFFFF); }
constexpr int point_y(intptr_t packed) { return static_cast<int16_t>((packed >> 16) & 0xFFFF); }
constexpr int signed_point_x(intptr_t packed) { return static_cast<int16_t>(packed & 0xFFFF); }

// A timer or message pair of 16-bit halves.
constexpr uint32_t make_long(uint32_t low, uint32_t high) { return (low & 0xFFFF) | (high << 16); }

}  // namespace platform
