// The seven pop-up menus and their commands, headless over the main window,
// with every outside call recorded.
#include "shell/popup_menus.h"

#include "framework/draw.h"
#include "framework/skin_resources.h"
#include "library/group_name_cipher.h"
#include "library/player_state.h"
#include "framework/settings.h"
#include "menu_world.h"
#include "library/scan_session.h"
#include "library/scan_texts.h"
#include "platform/desktop/fake_zenity.h"
#include "platform/window/window_system.h"
#include "playback/test_tones.h"
#include "playback/lyric_view.h"
#include "shell/main_widget_events.h"
#include "shell/main_widgets.h"
#include "shell/popup_menu_commands.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

class PopupMenus : public MenuWorld {};

// The main window's composed pixels in a rectangle.
std::vector<uint32_t> window_pixels(const Rect& r) {
    std::vector<uint32_t> pixels;
    const platform::Surface& window = *main_window.composed_buffer().surface;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x) pixels.push_back(window.pixel(x, y));
    return pixels;
}

// Whether item n of a shown menu draws `icon` in its 16 x 16 square (8
// pixels into the item's button, which starts at x 7) over the item's own
// background, or only the background when `icon` is empty.
testing::AssertionResult icon_square_shows(PopupMenu& menu, int32_t n, std::string_view icon) {
    const platform::Surface& shown = *menu.window().composed_buffer().surface;
    const int left = 15, top = static_cast<int>(menu.items()[static_cast<size_t>(n - 1)].rect.y) + 7;
    platform::Surface expected(16, 16);
    const uint32_t background = shown.pixel(11, top - 5);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) expected.set_pixel(x, y, background);
    if (!icon.empty()) {
        const ImagePtr picture = decode_image(icon);
        if (!picture) return testing::AssertionFailure() << "the icon does not decode";
        platform::Graphics graphics(expected);
        draw_image_alpha(picture.get(), &graphics, {.dst_x = 0, .dst_y = 0, .dst_w = 16, .dst_h = 16});
    }
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t a = shown.pixel(left + x, top + y), b = expected.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)) > 24) {
                    ++differing;
                    break;
                }
        }
    if (differing > 0) return testing::AssertionFailure() << "item " << n << ": " << differing << " pixels differ";
    return testing::AssertionSuccess();
}

// "-" is a separator, "*" after a text an item with an icon.
TEST_F(PopupMenus, HoldTheirItemsSeparatorsAndIcons) {
    const std::vector<std::pair<PopupMenuId, Lines>> menus = {
        {PopupMenuId::Song, {"播放", "移除列表", "删除", "-", "打开文件位置*", "特显"}},
        {PopupMenuId::Group,
         {"刷新列表", "-", "重命名", "删除分组", "删除全部分组", "清空分组歌曲", "-", "扫描歌曲*", "添加音乐*"}},
        {PopupMenuId::Main, {"系统配置*", "主题*", "运行记录", "调音台*", "Doumi官网*", "-", "关于*"}},
        {PopupMenuId::AlbumLyrics,
         {"专辑-封面模式", "专辑-唱片模式", "-", "歌词-重新载入", "歌词-删除", "歌词-提前0.5秒", "歌词-延迟0.5秒",
          "歌词-乱码处理", "歌词-简体到繁体", "歌词-繁体到简体", "歌词-手动搜索"}},
        {PopupMenuId::Lists, {"新建列表", "导入列表"}},
        {PopupMenuId::PlayMode, {"歌单循环", "单曲播放", "单曲循环", "随机播放", "顺序播放"}},
        {PopupMenuId::OnlineSong, {"播放", "移除列表", "-", "分享*", "收藏"}},
    };
    for (const auto& [id, expected] : menus) {
        SCOPED_TRACE(static_cast<int>(id));
        PopupMenu& menu = popup_menu(id);
        const auto specs = popup_menu_items(id);
        menu.popup();
        Lines shown;
        int32_t height = 10;
        for (int32_t n = 1; n <= menu.item_count(); ++n) {
            const bool separator = menu.item_style(n) == MenuItemStyle::Separator;
            const std::string icon = specs[static_cast<size_t>(n - 1)].icon;
            EXPECT_TRUE(icon.empty() || !fetch_skin_resource(icon).empty()) << icon;
            if (!separator) {
                EXPECT_TRUE(icon_square_shows(menu, n, icon.empty() ? "" : fetch_skin_resource(icon)));
            }
            shown.push_back(separator ? "-" : utf8(menu.item_text(n)) + (icon.empty() ? "" : "*"));
            EXPECT_EQ(menu.items()[static_cast<size_t>(n - 1)].rect.h, separator ? 3 : 30);
            height += separator ? 3 : 30;
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(menu.menu_height(), height);
        menu.hide();
    }
}

TEST_F(PopupMenus, RightClickPreparesTheSongMenuOrTheListsMenu) {
    point_at(1, 2);
    player_state.list_id = 1;
    player_state.row = 2;
    song_list.set_colour(1, 2, 65535);
    open_song_list_menu();
    PopupMenu& menu = popup_menu(PopupMenuId::Song);
    EXPECT_TRUE(menu.window().visible());
    EXPECT_EQ(utf8(menu.item_text(1)), "从新播放");
    EXPECT_EQ(utf8(menu.item_text(6)), "取消特显");
    EXPECT_TRUE(player_state.menu_row_is_current);
    menu.hide();

    point_at(1, 3);
    open_song_list_menu();
    EXPECT_EQ(utf8(menu.item_text(1)), "播放");
    EXPECT_EQ(utf8(menu.item_text(6)), "特显");
    EXPECT_FALSE(player_state.menu_row_is_current);
    menu.hide();

    screen->move_pointer(main_window.x() + 500, main_window.y() + 300);
    platform::pump_pending();
    open_song_list_menu();
    EXPECT_TRUE(popup_menu(PopupMenuId::Lists).window().visible());
}

TEST_F(PopupMenus, PlayOpensTheRowAndOnTheCurrentRowRestarts) {
    point_at(1, 2);
    player_state.menu_row_is_current = false;
    click(PopupMenuId::Song, 1);
    player_state.menu_row_is_current = true;
    click(PopupMenuId::OnlineSong, 1);
    EXPECT_EQ(log, (Lines{"play 1 2", "restart"}));
}

TEST_F(PopupMenus, DeleteAsksAndDeletesTheFileItsLyricsAndTheRowOnlyTogether) {
    struct Case {
        const char* name;
        int32_t answer;
        bool file_present;
        bool gone;  // file, lyrics and row
        Lines log;
    };
    const Case cases[] = {
        {"cancelled", 2, true, false, {"box 删除歌曲 / 你确定要从电脑永久删除《歌曲 2》吗？并无法从回收站恢复！ / 48 / 2"}},
        {"file cannot go",
         1,
         false,
         false,
         {"box 删除歌曲 / 你确定要从电脑永久删除《歌曲 2》吗？并无法从回收站恢复！ / 48 / 2",
          "balloon 删除歌曲 / 删除文件失败：No such file or directory / 3"}},
        {"confirmed",
         1,
         true,
         true,
         {"box 删除歌曲 / 你确定要从电脑永久删除《歌曲 2》吗？并无法从回收站恢复！ / 48 / 2",
          "balloon OK！ / 正在清理相关残留歌词... / 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        box_answer = c.answer;
        const fs::path song = give_file(1, 2, "two.mp3", c.file_present);
        if (!c.file_present) fs::remove(song);
        const fs::path beside = folder.path() / "song" / "two.lrc";
        const fs::path copy = folder.path() / "Lrc" / "歌曲 2.lrc";
        put(beside);
        put(copy);
        point_at(1, 2);
        click(PopupMenuId::Song, 3);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(fs::exists(beside), !c.gone);
        EXPECT_EQ(fs::exists(copy), !c.gone);
        EXPECT_FALSE(c.gone && fs::exists(song));
        EXPECT_EQ(song_list.song_count(1), c.gone ? 2 : 3);
        EXPECT_EQ(utf8(song_list.song_text(1, "title", 2)), c.gone ? "歌曲 3" : "歌曲 2");
        if (c.gone) break;  // the row is gone: the next case would name another song
    }
}

// A song of another group made current while the menu is open (the next
// song, say) moves the pointed group: the menu still names and deletes the
// row it was opened for (it once asked about no song at all, "《》", or
// about another group's row). A row gone meanwhile asks nothing.
TEST_F(PopupMenus, DeleteActsOnTheRowTheMenuOpenedForWhenAnotherGroupsSongBecomesCurrent) {
    box_answer = 2;
    point_at(1, 3);
    open_song_list_menu();
    song_list.set_current_song(2, 1);
    ASSERT_EQ(song_list.pointed_group(), 2);
    click(PopupMenuId::Song, 3);
    EXPECT_EQ(log, (Lines{"box 删除歌曲 / 你确定要从电脑永久删除《歌曲 3》吗？并无法从回收站恢复！ / 48 / 2"}));

    log.clear();
    point_at(1, 3);
    open_song_list_menu();
    song_list.remove_song(1, 3);
    click(PopupMenuId::Song, 3);
    EXPECT_TRUE(log.empty());
}

TEST_F(PopupMenus, RemovingARowDeletesOnlyTheProgramsLyricCopyAndNothingOutsideItsFolder) {
    give_file(1, 2, "two.mp3");
    song_list.set_title_text(1, 2, "../x");
    const fs::path beside = folder.path() / "song" / "two.lrc";
    const fs::path outside = folder.path() / "x.lrc";
    const fs::path copy = folder.path() / "Lrc" / ".._x.lrc";
    for (const fs::path& file : {beside, outside, copy}) put(file);
    point_at(1, 2);
    click(PopupMenuId::Song, 2);
    EXPECT_TRUE(fs::exists(beside));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(folder.path() / "song" / "two.mp3"));
    EXPECT_EQ(song_list.song_count(1), 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(PopupMenus, OpenFileLocationShowsTheItemElseOpensTheFolderElseSaysTheFileIsMissing) {
    const fs::path song = give_file(1, 1, "my song.mp3");
    point_at(1, 1);
    click(PopupMenuId::Song, 5);
    file_manager_answers = false;
    click(PopupMenuId::Song, 5);
    fs::remove(song);
    click(PopupMenuId::Song, 5);
    const std::string uri = "file://" + (folder.path() / "song").string() + "/my%20song.mp3";
    EXPECT_EQ(log, (Lines{"ShowItems " + uri, "ShowItems " + uri, "open " + (folder.path() / "song").string(),
                          "box 打开文件位置失败！！ / 文件不存在或路径已经修改 / 16 / 1"}));
}

TEST_F(PopupMenus, HighlightTogglesTheRowColourShareSaysNoAndCollectRatesFive) {
    point_at(2, 1);
    click(PopupMenuId::Song, 6);
    EXPECT_EQ(song_list.colour(2, 1), 65535u);
    click(PopupMenuId::Song, 6);
    EXPECT_EQ(song_list.colour(2, 1), 0u);
    click(PopupMenuId::OnlineSong, 5);
    EXPECT_EQ(song_list.song_number(2, "pj", 1), 5);
    click(PopupMenuId::OnlineSong, 4);
    EXPECT_EQ(log, (Lines{"box 错误！ / 此类型非共享 暂不支持分享！ / 0 / 1"}));
}

TEST_F(PopupMenus, NewListTwiceOpensAndClosesTheListNameBox) {
    const int32_t height = main_window.height();
    click(PopupMenuId::Lists, 1);
    EXPECT_EQ(creating_list, 1);
    EXPECT_TRUE(main_widgets.edit_boxes[2].visible());
    EXPECT_TRUE(main_widgets.text_buttons[1].visible());
    EXPECT_EQ(song_list.rect(), (Rect{0, 40, 300, height - 240}));
    click(PopupMenuId::Lists, 1);
    EXPECT_FALSE(main_widgets.edit_boxes[2].visible());
    EXPECT_FALSE(main_widgets.text_buttons[1].visible());
    EXPECT_EQ(song_list.rect(), (Rect{0, 0, 300, height - 200}));
}

TEST_F(PopupMenus, ImportOnlyClosesTheMenu) {
    popup_menu(PopupMenuId::Lists).popup();
    click(PopupMenuId::Lists, 2);
    EXPECT_FALSE(popup_menu(PopupMenuId::Lists).window().visible());
    EXPECT_FALSE(main_widgets.edit_boxes[2].visible());
    EXPECT_TRUE(log.empty());
}

TEST_F(PopupMenus, RenameOpensTheBoxWithTheGroupsName) {
    point_at(2, 1);
    click(PopupMenuId::Group, 3);
    EXPECT_EQ(creating_list, 0);
    EXPECT_EQ(utf8(main_widgets.edit_boxes[2].text_ansi()), "我喜欢");
    EXPECT_TRUE(main_widgets.edit_boxes[2].visible());
    EXPECT_EQ(song_list.y(), 40);
    EXPECT_EQ(log, (Lines{"renaming 2"}));
    // Where the list's first header lay, the box shows over the panel alone,
    // as a redraw of the whole window draws it.
    const Rect box = main_widgets.edit_boxes[2].abs_rect();
    const std::vector<uint32_t> opened = window_pixels(box);
    main_window.rebuild_and_redraw();
    EXPECT_TRUE(opened == window_pixels(box));
}

// Through the pointer and the keyboard, with the real group operation.
TEST_F(PopupMenus, RenameThenATypedNameAndTheConfirmButtonRenameTheGroupAndItsTable) {
    MenuCommandCalls with_real_renaming = recording_calls();
    with_real_renaming.renaming_group = real_menu_command_calls().renaming_group;
    set_menu_command_calls(std::move(with_real_renaming));
    const auto click_middle = [&](Widget& widget) {
        const Rect r = widget.abs_rect();
        screen->click(main_window.x() + r.x + r.w / 2, main_window.y() + r.y + r.h / 2);
        platform::pump_pending();
    };
    point_at(2, 1);
    click(PopupMenuId::Group, 3);
    EditBox& box = main_widgets.edit_boxes[2];
    click_middle(box);
    // The box opens holding the old name: the user selects it and types over it.
    screen->key_down(platform::VK_CONTROL, platform::MOD_CONTROL);
    screen->key_press(platform::VK_A, platform::MOD_CONTROL);
    screen->key_up(platform::VK_CONTROL);
    screen->type_text("新歌单");
    platform::pump_pending();
    ASSERT_EQ(utf8(box.text_ansi()), "新歌单");
    EXPECT_EQ(utf8(main_widgets.text_buttons[1].text_ansi()), "确定");
    click_middle(main_widgets.text_buttons[1]);

    EXPECT_EQ(utf8(song_list.group_name(2)), "新歌单");
    EXPECT_EQ(utf8(song_list.group_name(1)), "默认播放列表");
    EXPECT_EQ(song_list.song_count(2), 2);
    EXPECT_FALSE(box.visible());
    EXPECT_EQ(song_list.y(), 0);
    // The tables by the names they decipher to.
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    ASSERT_TRUE(music_db.get_table("select tbl_name from sqlite_master where type='table'", cells, rows, columns));
    Lines groups;
    for (size_t row = 1; row < cells.size(); ++row)  // after the column's name
        groups.push_back(utf8(decipher_group_name(cells[row], group_name_key)));
    EXPECT_NE(std::find(groups.begin(), groups.end(), "新歌单"), groups.end());
    EXPECT_EQ(std::find(groups.begin(), groups.end(), "我喜欢"), groups.end());
}

TEST_F(PopupMenus, DeletingAGroupBeforeThePlayingOneKeepsThePlayingSongNamed) {
    player_state.list_id = 2;
    player_state.row = 1;
    point_at(1, 1);
    click(PopupMenuId::Group, 4);
    EXPECT_EQ(song_list.group_count(), 1);
    EXPECT_EQ(player_state.list_id, 1);
    EXPECT_EQ(player_state.row, 1);
    EXPECT_TRUE(log.empty());  // nothing played: nothing stopped
}

TEST_F(PopupMenus, DeletingEveryGroupWhilePlayingStopsFirst) {
    player_state.channel = static_cast<int32_t>(audio_engine.open_stream({}, silent_wav(5)));
    ASSERT_NE(player_state.channel, 0);
    audio_engine.play(static_cast<AudioEngine::Channel>(player_state.channel));
    ASSERT_EQ(audio_engine.activity(static_cast<AudioEngine::Channel>(player_state.channel)), 1);
    click(PopupMenuId::Group, 5);
    EXPECT_EQ(log, (Lines{"stop with 2"}));
    EXPECT_EQ(song_list.group_count(), 0);
}

TEST_F(PopupMenus, ScanAndAddMusicNameTheGroupTheTitleTheFolderAndTheFilter) {
    point_at(2, 1);
    click(PopupMenuId::Group, 8);
    click(PopupMenuId::Group, 9);
    chosen_files = {"/a.mp3", "/b.mp3"};
    click(PopupMenuId::Group, 9);
    EXPECT_EQ(log, (Lines{"scan 我喜欢 2", "choose 添加歌曲 / /home/music", "choose 添加歌曲 / /home/music",
                          "add 2 to 2"}));
    EXPECT_EQ(utf8(chooser_filter),
              "所有音频文件|*.mp3;*.wma;*.ape;*.ogg;*.flac;*.wav;*.mp4;*.m4a;*.mid;*.mpc;*.wave;*.cd;*.rm;*.tta;*."
              "aiff;*.au|MP3文件|*.mp3|WMA文件|*.wma|APE文件|*.ape|OGG文件|*.ogg|FLAC文件|*.flac|WAV文件|*.wav|"
              "M4A文件|*.m4a|所有文件|*.*");
}

// Through the installed call: the chooser is tied to the main window's X
// window (not the window system's number), and "all files" offers every file.
TEST_F(PopupMenus, AddMusicsChooserIsTiedToTheMainWindowAndOffersFilesWithoutADot) {
    fake_zenity::FakeZenity zenity("", 1);
    set_chooser_places({.bus = nullptr, .use_portal = false, .zenity = "zenity"});
    const MenuCommandCalls installed = real_menu_command_calls();
    EXPECT_TRUE(installed.choose_files(platform::utf8_to_gb18030("添加歌曲"), add_files_filter_text(), "").empty());
    set_chooser_places({});
    const uint64_t owner = platform::native_window_id(main_hwnd);
    ASSERT_NE(owner, 0u);
    EXPECT_NE(owner, static_cast<uint64_t>(main_hwnd));
    const std::vector<std::string> arguments = zenity.arguments();
    EXPECT_EQ(arguments.back(), "--attach=" + std::to_string(owner));
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--file-filter=所有文件 | *"), arguments.end());
}

TEST_F(PopupMenus, MainMenuOpensTheCompanionWindowsTheEffectsAndTheWebSite) {
    for (int32_t item : {1, 2, 3, 4, 5, 7}) click(PopupMenuId::Main, item);
    EXPECT_EQ(log, (Lines{"companion 0", "companion 1", "companion 2", "effects", "web site", "companion 3"}));
}

TEST_F(PopupMenus, LyricDeleteTakesThePlayingSongsFilesNotThePointedRows) {
    give_file(1, 1, "one.mp3");
    give_file(2, 1, "other.mp3");
    player_state.list_id = 1;
    player_state.row = 1;
    player_state.title = song_list.song_text(1, "title", 1);
    player_state.source_type = static_cast<int32_t>(SongSource::Local);
    const fs::path beside = folder.path() / "song" / "one.lrc";
    const fs::path copy = folder.path() / "Lrc" / "歌曲 1.lrc";
    const fs::path pointed = folder.path() / "song" / "other.lrc";
    for (const fs::path& file : {beside, copy, pointed}) put(file);
    point_at(2, 1);
    click(PopupMenuId::AlbumLyrics, 5);
    EXPECT_FALSE(fs::exists(beside));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(pointed));
    EXPECT_EQ(log, (Lines{"balloon OK！ / 已经删除歌曲目录的歌词文件... / 1", "balloon OK！ / 已经删除Lrc目录的歌词文件... / 1"}));
    log.clear();
    click(PopupMenuId::AlbumLyrics, 5);  // nothing left: silent
    EXPECT_TRUE(log.empty());
}

// The window starts in single repeat (the stored default) with the button's
// pictures for it: the command must bring back exactly those.
TEST_F(PopupMenus, SingleRepeatSetsTheModeItsButtonPicturesAndItsMarkAtTheMenusNextOpening) {
    ASSERT_EQ(player_state.play_mode, 3);
    const Rect button = main_widgets.picture_buttons[1].abs_rect();
    const int32_t middle_x = main_window.x() + button.x + button.w / 2;
    const int32_t middle_y = main_window.y() + button.y + button.h / 2;
    const auto shown = [&] { return window_pixels(button); };
    const auto hovered = [&] {
        screen->move_pointer(middle_x, middle_y);
        platform::pump_pending();
        const std::vector<uint32_t> pixels = shown();
        screen->move_pointer(main_window.x() + 500, main_window.y() + 300);
        platform::pump_pending();
        return pixels;
    };
    const std::vector<uint32_t> repeat_one = shown(), repeat_one_hovered = hovered();
    ASSERT_NE(repeat_one, repeat_one_hovered);

    PopupMenu& menu = popup_menu(PopupMenuId::PlayMode);
    menu.popup();
    click(PopupMenuId::PlayMode, 1);  // "歌单循环"
    EXPECT_EQ(player_state.play_mode, 1);
    EXPECT_FALSE(menu.window().visible());
    EXPECT_NE(shown(), repeat_one);
    EXPECT_NE(hovered(), repeat_one_hovered);
    click(PopupMenuId::PlayMode, 3);  // "单曲循环"
    EXPECT_EQ(player_state.play_mode, 3);
    EXPECT_EQ(shown(), repeat_one);
    EXPECT_EQ(hovered(), repeat_one_hovered);

    screen->click(middle_x, middle_y);
    platform::pump_pending();
    ASSERT_TRUE(menu.window().visible());
    for (int32_t item = 1; item <= 5; ++item)
        EXPECT_TRUE(icon_square_shows(menu, item, item == 3 ? fetch_skin_resource("\\menu\\Yes.png") : ""));
}

TEST_F(PopupMenus, AlbumModeItemsWriteTheSetting) {
    click(PopupMenuId::AlbumLyrics, 1);
    EXPECT_EQ(read_setting("Setting", "AlbumMin"), "0");
    click(PopupMenuId::AlbumLyrics, 2);
    EXPECT_EQ(read_setting("Setting", "AlbumMin"), "1");
}

}  // namespace

namespace {

TEST_F(PopupMenus, SongListRightClickAndGroupButtonReachTheirMenus) {
    screen->move_pointer(main_window.x() + 500, main_window.y() + 300);
    platform::pump_pending();
    on_main_widget_event(0, song_list.handle(), NotifyCode::RightClick, 0, 0, 0, 0, 0);
    EXPECT_TRUE(popup_menu(PopupMenuId::Lists).window().visible());
    popup_menu(PopupMenuId::Lists).hide();
    on_main_widget_event(0, song_list.handle(), NotifyCode::ItemAction,
                         static_cast<int32_t>(SongListAction::GroupMenu), 2, 0, 0, 0);
    EXPECT_TRUE(popup_menu(PopupMenuId::Group).window().visible());
}

}  // namespace
