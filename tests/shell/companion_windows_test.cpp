// The companion windows as a user meets them, headless: each shows labelled
// controls (found by their captions in the window's widgets), and choosing a
// value and pressing 确定 writes its key and tells the main window.
#include "companion/loader/companion_routines.h"
#include "companion_window_host.h"
#include "framework/setting_defaults.h"
#include "shell/web_site.h"
#include "widgets/shape_widget.h"
#include "widgets/skin_button.h"
#include "widgets/toggle_button.h"
#include "widgets/value_slider.h"
#include "widgets/widget.h"
#include "widgets/widget_tree.h"

#include <fstream>

namespace {

class CompanionWindows : public CompanionWindowHost {
protected:
    // A test's opener records into its locals: put back even when it stops early.
    void TearDown() override {
        set_address_opener({});
        CompanionWindowHost::TearDown();
    }
    // The window's widgets, front to back.
    static std::vector<Widget*> widgets_in(int32_t window) {
        std::vector<Widget*> widgets;
        SkinWindow* host = SkinWindow::from_window(window);
        for (Handle at = host ? host->node.next : 0; at != 0; at = node_of(at)->node.next)
            if (Widget* widget = widget_of(at)) widgets.push_back(widget);
        return widgets;
    }
    // The widget whose text, or tag text, is `utf8`; null when none.
    static Widget* captioned(int32_t window, std::string_view utf8) {
        for (Widget* widget : widgets_in(window)) {
            WideText tag;
            widget->get_tag(&tag);
            if (widget->text_ansi() == gb(utf8) || tag.to_ansi() == gb(utf8)) return widget;
        }
        return nullptr;
    }
    // The widget of kind W carrying `utf8` as its tag.
    template <class W>
    static W* tagged(int32_t window, std::string_view utf8) {
        for (Widget* widget : widgets_in(window)) {
            WideText tag;
            widget->get_tag(&tag);
            auto* found = dynamic_cast<W*>(widget);
            if (found && tag.to_ansi() == gb(utf8)) return found;
        }
        return nullptr;
    }
    static ValueSlider* slider_tagged(int32_t window, std::string_view utf8) {
        return tagged<ValueSlider>(window, utf8);
    }
    // The presented colour at the middle of the widget.
    uint32_t shown_colour(int32_t window, Widget* widget) {
        const platform::Surface* picture = picture_of(window);
        if (!picture || !widget) return 0;
        const Rect rect = compute_abs_rect(widget->handle());
        return picture->pixel(rect.x + rect.w / 2, rect.y + rect.h / 2);
    }
    // Which of the options is on.
    static std::string option_on(int32_t window, std::initializer_list<const char*> captions) {
        for (const char* caption : captions)
            if (auto* option = dynamic_cast<ToggleButton*>(captioned(window, caption)); option && option->state() == 1)
                return caption;
        return "";
    }
    // The colour a stored BkgColor stands for: red in its lowest byte.
    static uint32_t argb_of(uint32_t stored) {
        return 0xFF000000u | (stored & 0xFF) << 16 | (stored & 0xFF00) | (stored >> 16 & 0xFF);
    }
    void write_log(const std::string& utf8) {
        std::ofstream(folder.path() / "BIN/config/BUG.log", std::ios::binary) << gb(utf8);
    }
    void click(int32_t window, Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const platform::PixelRect at = platform::window_rect(window);
        const Rect rect = compute_abs_rect(widget->handle());
        screen->click(at.x + rect.x + rect.w / 2, at.y + rect.y + rect.h / 2);
        platform::pump_pending();
    }
    void press_ok(int32_t window) {
        click(window, captioned(window, "确定"));
        screen->run_for(10);
        platform::pump_pending();
    }
};

}  // namespace

TEST_F(CompanionWindows, TheSettingsWindowLabelsEveryControl) {
    companion::Setting(folder_text(), main.hwnd(), "", 0);
    const int32_t window = window_titled("系统配置");
    ASSERT_NE(window, 0);
    for (const char* caption : {"电平表", "圆点", "光柱", "歌名", "左右声道", "频谱栏", "不显示", "频谱", "波形",
                                "音轨电平", "输出设备", "默认设备", "不出声", "透明度", "确定", "取消"})
        EXPECT_NE(captioned(window, caption), nullptr) << caption;
    for (const char* caption : {"列表底色", "内容底色", "窗口"})
        EXPECT_NE(slider_tagged(window, caption), nullptr) << caption;
    // The sliders show the stored values (the defaults here).
    for (const char* value : {"10", "50", "255"}) EXPECT_NE(captioned(window, value), nullptr) << value;
}

TEST_F(CompanionWindows, ChoosingAnOptionWritesItsKeyAndSendsItsCode) {
    struct Case {
        const char* option;
        const char* section;
        const char* key;
        const char* value;
        int32_t code;
    } cases[] = {
        {"光柱", "Setting", "StartWithWindows", "2", 200202}, {"左右声道", "Setting", "StartWithWindows", "4", 200202},
        {"不显示", "Setting", "Startswo", "0", 200203},       {"波形", "Setting", "Startswo", "2", 200203},
        {"不出声", "Setting", "sound", "0", 200207},
    };
    for (const Case& c : cases) {
        heard.clear();
        write_setting(c.section, c.key, read_setting_or_default(c.section, c.key));
        companion::Setting(folder_text(), main.hwnd(), "", 0);
        const int32_t window = window_titled("系统配置");
        ASSERT_NE(window, 0) << c.option;
        click(window, captioned(window, c.option));
        press_ok(window);
        EXPECT_EQ(read_setting(c.section, c.key), c.value) << c.option;
        EXPECT_EQ(heard, std::vector<int32_t>{c.code}) << c.option;
        EXPECT_FALSE(platform::is_window(window)) << c.option;
    }
}

TEST_F(CompanionWindows, ASliderShowsItsValueAndOkWritesIt) {
    struct Case {
        const char* slider;
        const char* key;
        int32_t code;
    } cases[] = {{"列表底色", "listAlpha", 200210}, {"内容底色", "sknAlpha", 200211}, {"窗口", "winAlpha", 200212}};
    for (const Case& c : cases) {
        heard.clear();
        companion::Setting(folder_text(), main.hwnd(), "", 0);
        const int32_t window = window_titled("系统配置");
        ASSERT_NE(window, 0) << c.slider;
        ValueSlider* slider = slider_tagged(window, c.slider);
        ASSERT_NE(slider, nullptr) << c.slider;
        // The thumb a quarter of the way down: a value near three quarters of the range, shown under the slider.
        slider->set_value(slider->minimum() + (slider->set_maximum() - slider->minimum()) / 4);
        slider->notify_value();
        const std::string shown = std::to_string(slider->minimum() + slider->set_maximum() - slider->set_value());
        EXPECT_NE(captioned(window, shown), nullptr) << c.slider << " " << shown;
        const std::string before = read_setting_or_default("Player", c.key);
        press_ok(window);
        const std::string written = read_setting("Player", c.key).value_or("");
        EXPECT_EQ(written, shown) << c.slider;
        EXPECT_NE(written, before) << c.slider;
        EXPECT_GT(std::stoi(written), 150) << c.slider;
        EXPECT_EQ(heard, std::vector<int32_t>{c.code}) << c.slider;
    }
}

TEST_F(CompanionWindows, CancelWritesNothing) {
    companion::Setting(folder_text(), main.hwnd(), "", 0);
    const int32_t window = window_titled("系统配置");
    ASSERT_NE(window, 0);
    click(window, captioned(window, "光柱"));
    click(window, captioned(window, "取消"));
    screen->run_for(10);
    platform::pump_pending();
    EXPECT_FALSE(platform::is_window(window));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(read_setting("Setting", "StartWithWindows"), std::nullopt);
}

TEST_F(CompanionWindows, TheAboutWindowShowsTheIconNameVersionAndOpensTheReadme) {
    std::vector<std::string> opened;
    set_address_opener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    companion::guanyu_(folder_text(), main.hwnd(), "", 0, "5.1.3", "Doumi music");
    const int32_t window = window_titled("关于");
    ASSERT_NE(window, 0);
    EXPECT_NE(captioned(window, "Doumi music"), nullptr);
    EXPECT_NE(captioned(window, "版本 5.1.3"), nullptr);
    // The icon: the program icon's colours where the picture lies.
    const platform::Surface* picture = picture_of(window);
    ASSERT_NE(picture, nullptr);
    int coloured = 0;
    for (int y = 70; y < 134; ++y)
        for (int x = 30; x < 94; ++x) {
            const uint32_t p = picture->pixel(x, y);
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60;
        }
    EXPECT_GT(coloured, 1000);
    click(window, captioned(window, "打开说明文件"));
    EXPECT_EQ(opened, std::vector<std::string>{(folder.path() / "README.md").string()});
}

TEST_F(CompanionWindows, TheDownloadWindowListsTheFoldersSongsWithTheirSizes) {
    std::filesystem::create_directories(folder.path() / "song");
    companion::Download(folder_text(), "\\song", 0);
    int32_t window = window_titled("下载管理");
    ASSERT_NE(window, 0);
    EXPECT_NE(captioned(window, "文件夹里还没有歌曲"), nullptr);

    std::ofstream(folder.path() / "song/风起在第七站台.mp3") << std::string(3'500'000, 'x');
    std::ofstream(folder.path() / "song/晚安.flac") << std::string(2'048, 'x');
    std::ofstream(folder.path() / "song/a.lrc") << "[00:01]";
    companion::Download(folder_text(), "\\song", 0);
    window = window_titled("下载管理");
    ASSERT_NE(window, 0);
    for (const char* text : {"歌曲", "大小", "风起在第七站台.mp3", "3.3 MB", "晚安.flac", "2.0 KB", "a.lrc", "7 B"})
        EXPECT_NE(captioned(window, text), nullptr) << text;
    EXPECT_EQ(captioned(window, "文件夹里还没有歌曲"), nullptr);
}

TEST_F(CompanionWindows, TheUserWindowSaysThereIsNoAccount) {
    companion::MyUserio(folder_text(), main.hwnd(), "", 0, 290, 70);
    const int32_t window = window_titled("用户");
    ASSERT_NE(window, 0);
    EXPECT_NE(captioned(window, "未登录"), nullptr);
    const platform::PixelRect at = platform::window_rect(window);
    EXPECT_EQ(at.x, 290);
    EXPECT_EQ(at.y, 70);
}

TEST_F(CompanionWindows, TheThemeWindowShowsTheBackgroundItsSelectorsChoose) {
    struct Case {
        std::optional<std::string> bkg_param, bkg_paramp;
        const char* shown;
    } cases[] = {
        {std::nullopt, std::nullopt, "图片"}, {"0", std::nullopt, "图片"}, {"0", "1", "图片"},
        {"1", "0", "图片"},                   {"0", "0", "纯色"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder.path() / "BIN/config/Setting.ini");
        if (c.bkg_param) write_setting("Player", "BkgParam", *c.bkg_param);
        if (c.bkg_paramp) write_setting("Player", "BkgParamp", *c.bkg_paramp);
        companion::S_theme(folder_text(), main.hwnd(), "", 0);
        const int32_t window = window_titled("主题");
        ASSERT_NE(window, 0);
        for (const char* caption : {"背景", "图片", "纯色", "颜色", "确定", "取消"}) EXPECT_NE(captioned(window, caption), nullptr);
        EXPECT_EQ(option_on(window, {"图片", "纯色"}), c.shown)
            << c.bkg_param.value_or("none") << " " << c.bkg_paramp.value_or("none");
    }
}

TEST_F(CompanionWindows, TheThemeWindowsSwatchShowsTheStoredColour) {
    const uint32_t stored_colours[] = {8495872, 255, 0xFF0000, 0x123456};
    for (const uint32_t stored : stored_colours) {
        write_setting("Player", "BkgColor", std::to_string(stored));
        companion::S_theme(folder_text(), main.hwnd(), "", 0);
        const int32_t window = window_titled("主题");
        ASSERT_NE(window, 0);
        if (stored == 8495872) save_screenshot(window, "companion-theme-after");
        EXPECT_EQ(shown_colour(window, tagged<ShapeWidget>(window, "BkgColor")), argb_of(stored)) << stored;
        char text[32];
        std::snprintf(text, sizeof text, "%u (#%02X%02X%02X)", stored, stored & 0xFF, stored >> 8 & 0xFF,
                      stored >> 16 & 0xFF);
        EXPECT_NE(captioned(window, text), nullptr) << text;
    }
}

TEST_F(CompanionWindows, ChoosingAColourShowsItAndOkWritesIt) {
    companion::S_theme(folder_text(), main.hwnd(), "", 0);
    const int32_t window = window_titled("主题");
    ASSERT_NE(window, 0);
    Widget* choice = tagged<SkinButton>(window, "6697728");
    EXPECT_EQ(shown_colour(window, choice), argb_of(6697728));
    click(window, choice);
    screen->run_for(10);
    EXPECT_EQ(shown_colour(window, tagged<ShapeWidget>(window, "BkgColor")), argb_of(6697728));
    EXPECT_NE(captioned(window, "6697728 (#003366)"), nullptr);
    press_ok(window);
    EXPECT_EQ(read_setting("Player", "BkgColor"), "6697728");
    EXPECT_EQ(heard, std::vector<int32_t>{200208});
    EXPECT_FALSE(platform::is_window(window));
}

TEST_F(CompanionWindows, ChoosingABackgroundWritesBothSelectorsSoTheChoiceShows) {
    struct Case {
        std::optional<std::string> bkg_paramp;  // BkgParam stored as "0"
        const char* option;
        const char* written;
        std::vector<int32_t> codes;
    } cases[] = {
        {std::nullopt, "纯色", "0", {200208}},  // an absent second selector would keep the picture
        {"0", "图片", "1", {200208}},
        {"0", "纯色", "0", {}},
    };
    for (const Case& c : cases) {
        heard.clear();
        std::filesystem::remove(folder.path() / "BIN/config/Setting.ini");
        write_setting("Player", "BkgParam", "0");
        if (c.bkg_paramp) write_setting("Player", "BkgParamp", *c.bkg_paramp);
        companion::S_theme(folder_text(), main.hwnd(), "", 0);
        const int32_t window = window_titled("主题");
        ASSERT_NE(window, 0) << c.option;
        click(window, captioned(window, c.option));
        press_ok(window);
        EXPECT_EQ(read_setting("Player", "BkgParam"), c.written) << c.option;
        EXPECT_EQ(read_setting("Player", "BkgParamp"), c.written) << c.option;
        EXPECT_EQ(heard, c.codes) << c.option;
    }
}

TEST_F(CompanionWindows, TheRunLogShowsEachLineAsTimeEventAndOutcome) {
    write_log("[BUG]\r\ninstall=OK—2026年12月13日9时5分\r\nStart=OK—08:51\r\nup=3390959\r\n"
              "Play=NO,ID:风起在第七站台—08:52\r\n这一行坏了\r\n");
    companion::jl_men(folder_text(), main.hwnd(), "", 0);
    const int32_t window = window_titled("运行记录");
    ASSERT_NE(window, 0);
    save_screenshot(window, "companion-runlog-after");
    for (const char* text : {"时间", "事件", "详情", "2026年12月13日9时5分", "安装", "成功", "08:51", "启动", "开机时长",
                             "启动时已开机 56分30秒", "08:52", "播放", "失败：ID:风起在第七站台", "这一行坏了"})
        EXPECT_NE(captioned(window, text), nullptr) << text;
    EXPECT_EQ(captioned(window, "还没有运行记录"), nullptr);
    // Five rows drawn, in the text colour, and nothing under them.
    const platform::Surface* picture = picture_of(window);
    ASSERT_NE(picture, nullptr);
    auto inked = [&](int32_t top) {
        int count = 0;
        for (int y = top; y < top + 24 && y < picture->height(); ++y)
            for (int x = 20; x < 500; ++x) count += (picture->pixel(x, y) & 0xFF) < 0x90;
        return count;
    };
    for (int32_t row = 0; row < 5; ++row) EXPECT_GT(inked(82 + row * 26), 30) << row;
    EXPECT_EQ(inked(82 + 5 * 26), 0);
}

TEST_F(CompanionWindows, TheRunLogSaysSoWhenItIsEmpty) {
    for (const bool file : {false, true}) {
        std::filesystem::remove(folder.path() / "BIN/config/BUG.log");
        if (file) write_log("[BUG]\r\n");
        companion::jl_men(folder_text(), main.hwnd(), "", 0);
        const int32_t window = window_titled("运行记录");
        ASSERT_NE(window, 0);
        EXPECT_NE(captioned(window, "还没有运行记录"), nullptr) << file;
    }
}
