// The companion windows as a user meets them, headless: each shows labelled
// controls (found by their captions in the window's widgets), and choosing a
// value and pressing 确定 writes its key and tells the main window.
#include "companion/loader/companion_routines.h"
#include "companion_window_host.h"
#include "framework/setting_defaults.h"
#include "shell/web_site.h"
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
    // The slider carrying `utf8` as its tag.
    static ValueSlider* slider_tagged(int32_t window, std::string_view utf8) {
        for (Widget* widget : widgets_in(window)) {
            WideText tag;
            widget->get_tag(&tag);
            auto* slider = dynamic_cast<ValueSlider*>(widget);
            if (slider && tag.to_ansi() == gb(utf8)) return slider;
        }
        return nullptr;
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
