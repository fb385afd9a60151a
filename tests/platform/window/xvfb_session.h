// A private X server for end-to-end tests: Xvfb on a display it picks itself
// (-displayfd), its framebuffer in a file (-fbdir) that the test reads back,
// and optionally xcompmgr. Both are stopped by process id. The server never
// resets: by default it does whenever its last client leaves (an xdotool
// call, say), and a client still connecting meanwhile is dropped, so the
// program under test would find no display.
#pragma once

// Before Xlib, whose macros would clash with its names.
#include "platform/code_page.h"
#include "platform/window/window_system.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// Serves the window system until `done` holds, for up to three seconds of
// real time: what the X server does arrives at its own pace.
inline bool pump_until(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
        pump_pending();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Gives each character of a text beyond the keyboard map a spare keycode of
// its own while the hold lives. xdotool then types those characters with the
// map the program under test already holds. Without it, xdotool maps a keycode
// only for the moment of each key, and a busy program that fetches the map
// after the key finds the old one and reads another character.
class KeyHold {
public:
    KeyHold(const std::string& display_name, std::string_view utf8) : display_(XOpenDisplay(display_name.c_str())) {
        if (!display_) return;
        int first = 0, last = 0, per_code = 0;
        XDisplayKeycodes(display_, &first, &last);
        KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per_code);
        if (!map) return;
        std::vector<KeySym> held_symbols;
        for (const char16_t c : platform::utf8_to_utf16(utf8)) {
            // Latin-1 keysyms are the code points; beyond, Unicode keysyms.
            const KeySym symbol = c < 0x100 ? KeySym(c) : 0x1000000 | KeySym(c);
            if (c >= 0x80 && std::find(held_symbols.begin(), held_symbols.end(), symbol) == held_symbols.end())
                held_symbols.push_back(symbol);
        }
        for (int code = last; code >= first && held_.size() < held_symbols.size(); --code) {
            const KeySym* row = map + size_t(code - first) * per_code;
            if (std::any_of(row, row + per_code, [](KeySym s) { return s != NoSymbol; })) continue;
            std::vector<KeySym> symbols(size_t(per_code), NoSymbol);
            symbols[0] = held_symbols[held_.size()];
            if (per_code > 1) symbols[1] = symbols[0];
            XChangeKeyboardMapping(display_, code, per_code, symbols.data(), 1);
            held_.push_back(code);
        }
        per_code_ = per_code;
        XFree(map);
        XSync(display_, False);
    }
    ~KeyHold() {
        if (!display_) return;
        std::vector<KeySym> none(size_t(std::max(per_code_, 1)), NoSymbol);
        for (const int code : held_) XChangeKeyboardMapping(display_, code, per_code_, none.data(), 1);
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    KeyHold(const KeyHold&) = delete;
    KeyHold& operator=(const KeyHold&) = delete;

private:
    Display* display_ = nullptr;
    int per_code_ = 0;
    std::vector<int> held_;
};

class XvfbSession {
public:
    static bool installed() { return std::system("command -v Xvfb > /dev/null 2>&1") == 0; }

    // Also again once the server was stopped: a new server on a new display.
    bool start(int width, int height, bool compositor) {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        char dir_template[] = "/tmp/xvfb-test-XXXXXX";
        if (!mkdtemp(dir_template)) return false;
        dir_ = dir_template;
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> arguments{"Xvfb", "-displayfd", std::to_string(fds[1]), "-fbdir", dir_, "-screen", "0",
                                           screen, tcp_ ? "-listen" : "-nolisten", "tcp", "-noreset", "-br",
                                           "+extension", "Composite"};
        if (shared_memory_withheld_) arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
        xvfb_ = spawn(arguments, fds[1], server_setup_);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (xvfb_ <= 0 || number.empty()) return false;
        // An address, not "localhost": a root without /etc/hosts has no such name.
        display_ = (tcp_ ? "127.0.0.1:" : ":") + number;
        setenv("DISPLAY", display_.c_str(), 1);
        if (compositor) {
            compositor_ = spawn({"xcompmgr"}, -1);
            return wait_for_compositor();
        }
        return true;
    }

    // The next start's server offers no shared memory for pictures (MIT-SHM).
    void withhold_shared_memory() { shared_memory_withheld_ = true; }

    // The next start's server is reached over TCP: no file descriptor passes.
    void reach_over_tcp() { tcp_ = true; }

    // Runs `setup` in the next start's server process before the server
    // starts; the start fails when it does.
    void set_up_server_process(std::function<bool()> setup) { server_setup_ = std::move(setup); }

    // Whether a client reaches the running server (over TCP, a sandbox may
    // offer no loopback).
    bool reachable() const {
        Display* display = XOpenDisplay(display_.c_str());
        if (display) XCloseDisplay(display);
        return display != nullptr;
    }

    static bool window_manager_installed() { return command_ok("command -v openbox > /dev/null 2>&1"); }

    // Starts openbox on this display; true once it manages the screen.
    bool start_window_manager() {
        window_manager_ = spawn({"openbox", "--sm-disable"}, -1);
        return window_manager_ > 0 && wait_for_selection("WM_S0");
    }

    ~XvfbSession() {
        stop(window_manager_);
        stop(compositor_);
        stop(xvfb_);
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    const std::string& display() const { return display_; }
    pid_t server_pid() const { return xvfb_; }

    // Ends the X server under the running program.
    void stop_server() {
        stop(xvfb_);
        xvfb_ = 0;
    }

    // Runs a command against this display (xdotool and the like).
    bool run(const std::string& command) const { return command_ok("DISPLAY=" + display_ + " " + command); }

    // The screen as 0xAARRGGBB (alpha 0xFF), read from the framebuffer file.
    // Tests poll it many times a second, in sanitizer builds too: one read
    // and a copy per row, never a byte at a time.
    std::vector<uint32_t> screen(int& width, int& height) const {
        std::vector<uint32_t> pixels;
        const std::vector<uint8_t> bytes = read_framebuffer();
        if (bytes.size() < 100) return pixels;
        auto field = [&](int index) {
            const uint8_t* p = bytes.data() + index * 4;
            const uint32_t big = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            const uint32_t little = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            return big < 0x10000 ? big : little;
        };
        const uint32_t header = field(0), bpp = field(11), stride = field(12), colours = field(19);
        width = static_cast<int>(field(4));
        height = static_cast<int>(field(5));
        const size_t start = header + colours * 12;
        if (bpp != 32 || stride < uint32_t(width) * 4 || start + size_t(stride) * height > bytes.size()) return pixels;
        // The server's pixels are little-endian xRGB: a row copies as is.
        pixels.resize(size_t(width) * height);
        uint32_t* out = pixels.data();
        for (int y = 0; y < height; ++y, out += width)
            std::memcpy(out, bytes.data() + start + size_t(y) * stride, size_t(width) * 4);
        for (uint32_t* p = pixels.data(), *end = p + pixels.size(); p != end; ++p) *p |= 0xFF000000u;
        return pixels;
    }

private:
    std::vector<uint8_t> read_framebuffer() const {
        std::vector<uint8_t> bytes;
        const int fd = open((dir_ + "/Xvfb_screen0").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return bytes;
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_size > 0) {
            bytes.resize(size_t(info.st_size));
            size_t got = 0;
            while (got < bytes.size()) {
                const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
                if (n <= 0) break;
                got += size_t(n);
            }
            bytes.resize(got);
        }
        close(fd);
        return bytes;
    }

    // xcompmgr owns the compositing-manager selection once it runs.
    bool wait_for_compositor() const { return wait_for_selection("_NET_WM_CM_S0"); }

    // Whether a program came to own the selection within 30 seconds (a loaded machine starts them slowly).
    bool wait_for_selection(const char* name) const {
        Display* display = XOpenDisplay(display_.c_str());
        if (!display) return false;
        const Atom selection = XInternAtom(display, name, False);
        bool owned = false;
        for (int i = 0; i < 3000 && !owned; ++i) {
            owned = XGetSelectionOwner(display, selection) != 0;
            if (!owned) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XCloseDisplay(display);
        return owned;
    }

    static bool command_ok(const std::string& command) { return std::system(command.c_str()) == 0; }

    static pid_t spawn(const std::vector<std::string>& args, int keep_fd, const std::function<bool()>& setup = {}) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        if (setup && !setup()) _exit(127);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keep_fd) close(fd);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }

    static void stop(pid_t pid) {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    std::string dir_;
    std::string display_;
    pid_t xvfb_ = 0;
    pid_t compositor_ = 0;
    pid_t window_manager_ = 0;
    bool shared_memory_withheld_ = false;
    bool tcp_ = false;
    std::function<bool()> server_setup_;
};

}  // namespace platform
