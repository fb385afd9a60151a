// A headless window system per test, with a class "test" and windows that
// log the messages they get.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace platform {

class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override {
        screen = start_headless_window_system();
        ASSERT_NE(screen, nullptr);
        WindowClass test_class;
        test_class.name = "test";
        ASSERT_TRUE(register_class(test_class));
    }
    void TearDown() override { stop_window_system(); }

    // A shown window that logs every message and hands it to default_window_proc.
    WindowId open(PixelRect rect = {100, 100, 200, 100}, bool layered = false, bool popup = false) {
        WindowSpec window_spec;
        window_spec.class_name = "test";
        window_spec.rect = rect;
        window_spec.layered = layered;
        window_spec.popup = popup;
        WindowId id = create_window(window_spec);
        set_window_proc(id, [this](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
            log.push_back(Msg{w, m, wp, lp});
            if (auto it = handlers.find(m); it != handlers.end()) return it->second(Msg{w, m, wp, lp});
            return default_window_proc(w, m, wp, lp);
        });
        show_window(id, SW_SHOW);
        pump_pending();
        log.clear();
        return id;
    }

    // The logged messages among `wanted`, in order.
    std::vector<Msg> logged(std::set<uint32_t> wanted) const {
        std::vector<Msg> out;
        for (const Msg& m : log)
            if (wanted.contains(m.message)) out.push_back(m);
        return out;
    }
    std::vector<uint32_t> logged_ids(std::set<uint32_t> wanted) const {
        std::vector<uint32_t> out;
        for (const Msg& m : logged(wanted)) out.push_back(m.message);
        return out;
    }

    HeadlessBackend* screen = nullptr;
    std::vector<Msg> log;
    std::map<uint32_t, std::function<intptr_t(const Msg&)>> handlers;
};

}  // namespace platform
