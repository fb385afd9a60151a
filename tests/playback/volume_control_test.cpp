#include "playback/volume_control.h"

#include "framework/settings.h"
#include "golden_picture.h"
#include "library/app_info.h"
#include "platform/program_path.h"
#include "temp_folder.h"
#include "widgets/control_host.h"
#include "widgets/notices.h"

#include <filesystem>
#include <tuple>

namespace {

struct Report {
    NotifyCode code;
    int32_t level;
    int32_t position;
    friend bool operator==(const Report&, const Report&) = default;
};

// A 40 x 160 control at (100, 60) with the three speaker pictures in three
// colours, and a settings folder of its own.
class VolumeControlTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        platform::set_program_folder(settings.path());
        std::filesystem::create_directories(settings.path() / "Bin" / "config");
        put_skin_entry("\\win\\Voice0.png", solid_png(29, 26, 0xFF404040), true);
        put_skin_entry("\\win\\Voice1.png", solid_png(29, 26, 0xFF4080FF));
        put_skin_entry("\\win\\Voice2.png", solid_png(29, 26, 0xFFFF8000));
        app_info.background_colour = 0x603010;  // blue-ish, as settings store it
    }
    void TearDown() override {
        ControlHost::TearDown();
        platform::set_program_folder({});
        app_info = AppInfo{};
    }
    void make(int32_t position) {
        ASSERT_TRUE(volume.create(window.handle(), Rect{100, 60, 40, 160}, position));
        volume.set_event_callback(
            [this](int32_t, Handle, NotifyCode code, int32_t a1, int32_t a2, int32_t, int32_t, int32_t) {
                if (code == NotifyCode::VolumeDragged || code == NotifyCode::VolumeSet)
                    reports.push_back({code, a1, a2});
                return 0;
            });
    }
    void at(int x, int y) { move_to(100 + x, 60 + y); }
    void open_panel() { at(15, 140); }
    // Apart in time, so that no click turns into a double click.
    void click_icon() {
        screen->advance_clock(1000);
        open_panel();
        press();
        release();
    }

    TempFolder settings;
    VolumeControl volume;
    std::vector<Report> reports;
};

TEST_F(VolumeControlTest, KnobPlacedFromTheInitialPosition) {
    const std::pair<int32_t, float> rows[] = {{100, 106}, {0, 26}, {50, 66}, {140, 106}};
    for (const auto& [position, knob_y] : rows) {
        VolumeControl control;
        ASSERT_TRUE(control.create(window.handle(), Rect{200, 60, 40, 160}, position));
        EXPECT_FLOAT_EQ(control.knob_y(), knob_y) << position;
        EXPECT_EQ(control.level(), 100 - std::min(position, 100)) << position;
    }
}

TEST_F(VolumeControlTest, WithThePanelClosedClicksDoNothing) {
    make(40);
    at(19, 80);  // on the knob's place, the icon never passed
    press();
    release();
    EXPECT_FALSE(volume.panel_open());
    EXPECT_FALSE(volume.pressed());
    EXPECT_TRUE(reports.empty());
}

TEST_F(VolumeControlTest, DragReportsLevels81To17AndBothEnds) {
    make(50);  // knob at 66
    open_panel();
    ASSERT_TRUE(volume.panel_open());
    at(19, 76);  // 10 pixels into the knob
    press();
    ASSERT_TRUE(volume.pressed());
    for (int y = 77; y <= 125; ++y) at(19, y);  // t up to 115: past the bottom
    for (int y = 124; y >= 30; --y) at(19, y);  // t down to 20: past the top
    release();
    ASSERT_FALSE(reports.empty());
    std::set<int32_t> levels;
    for (const Report& r : reports) {
        EXPECT_EQ(r.code, NotifyCode::VolumeDragged);
        EXPECT_EQ(r.level + r.position, 100);
        levels.insert(r.level);
    }
    EXPECT_EQ(*levels.begin(), 0);
    EXPECT_EQ(*std::next(levels.begin()), 17);
    EXPECT_EQ(*std::prev(levels.end(), 2), 81);
    EXPECT_EQ(*levels.rbegin(), 100);
    EXPECT_EQ(reports.back().level, 100);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), Report{NotifyCode::VolumeDragged, 0, 100}), 1)
        << "an end reached reports once";
    EXPECT_FLOAT_EQ(volume.knob_y(), 26);
}

TEST_F(VolumeControlTest, TheDragFollowsOnlyOnTheKnob) {
    make(50);
    open_panel();
    at(19, 76);
    press();
    EXPECT_EQ(reports, (std::vector<Report>{{NotifyCode::VolumeDragged, 50, 50}})) << "the press is a step";
    at(19, 100);  // a jump off the knob
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(volume.position(), 50);
    release();
}

TEST_F(VolumeControlTest, LeavingClosesThePanelAndEndsTheDrag) {
    make(50);
    open_panel();
    at(19, 76);
    press();
    move_to(300, 250);  // out of the widget; the button comes up elsewhere
    release();
    reports.clear();
    EXPECT_FALSE(volume.panel_open());
    EXPECT_FALSE(volume.pressed());
    open_panel();
    at(19, 76);
    at(19, 80);  // hovering the knob without a button moves nothing
    EXPECT_TRUE(reports.empty());
}

TEST_F(VolumeControlTest, IconClickMutesThenRestoresTheRememberedVolume) {
    struct Row {
        const char* rule;
        std::optional<std::string> svoice;
        int32_t restored;
    };
    const Row rows[] = {
        {"stored", "30", 30},
        {"stored empty keeps what it says: full volume", "", 0},
        {"absent: the complement of the volume", std::nullopt, 60},
    };
    make(40);
    write_setting("Player", "Voice", "40");
    for (const Row& r : rows) {
        std::filesystem::remove(settings.path() / "Bin" / "config" / "Setting.ini");
        write_setting("Player", "Voice", "40");
        if (r.svoice) write_setting("Player", "SVoice", *r.svoice);
        reports.clear();
        click_icon();  // mutes
        click_icon();  // restores
        EXPECT_EQ(reports, (std::vector<Report>{{NotifyCode::VolumeSet, 0, 100},
                                                {NotifyCode::VolumeSet, 100 - r.restored, r.restored}}))
            << r.rule;
        EXPECT_FLOAT_EQ(volume.knob_y(), r.restored == 0 ? 26 : r.restored * 132 / 100.0f) << r.rule;
    }
}

TEST_F(VolumeControlTest, Looks) {
    VolumeControl icons[4];
    const int32_t positions[4] = {100, 99, 51, 50};  // levels 0, 1, 49, 50
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(icons[i].create(window.handle(), Rect{10 + 45 * i, 60, 40, 160}, positions[i]));
    EXPECT_TRUE(matches_golden("playback", "volume_icons", composed_area(10, 180, 175, 40)));
    make(40);
    open_panel();
    EXPECT_TRUE(matches_golden("playback", "volume_panel_open", composed_area(95, 55, 50, 170)));
    at(19, 62);
    press();
    at(19, 64);
    EXPECT_TRUE(matches_golden("playback", "volume_panel_dragging", composed_area(95, 55, 50, 170)));
    release();
}

}  // namespace
