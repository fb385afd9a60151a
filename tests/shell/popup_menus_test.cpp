// The seven pop-up menus and their commands, headless over the main window,
// with every outside call recorded.
#include "shell/popup_menus.h"

#include "framework/skin_resources.h"
#include "library/player_state.h"
#include "framework/settings.h"
#include "menu_world.h"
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
        Lines shown;
        int32_t height = 10;
        for (int32_t n = 1; n <= menu.item_count(); ++n) {
            const bool separator = menu.item_style(n) == MenuItemStyle::Separator;
            const std::string icon = specs[static_cast<size_t>(n - 1)].icon;
            EXPECT_TRUE(icon.empty() || !fetch_skin_resource(icon).empty()) << icon;
            shown.push_back(separator ? "-" : utf8(menu.item_text(n)) + (icon.empty() ? "" : "*"));
            EXPECT_EQ(menu.items()[static_cast<size_t>(n - 1)].rect.h, separator ? 3 : 30);
            height += separator ? 3 : 30;
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(menu.menu_height(), height);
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

TEST_F(PopupMenus, PlayModeItemSetsTheMode) {
    popup_menu(PopupMenuId::PlayMode).popup();
    click(PopupMenuId::PlayMode, 3);
    EXPECT_EQ(player_state.play_mode, 3);
    EXPECT_FALSE(popup_menu(PopupMenuId::PlayMode).window().visible());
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
