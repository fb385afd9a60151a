// The panels' tests: a host window, the playing world, and the program's own
// default family (an alias of an installed CJK font), so Chinese texts draw.
#pragma once

#include "framework/fonts.h"
#include "playing_fixture.h"
#include "widgets/control_host.h"

class PanelHost : public Playing<ControlHost> {
protected:
    void SetUp() override {
        Playing<ControlHost>::SetUp();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
        window.rebuild_and_redraw();
    }
};
