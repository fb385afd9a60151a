#include "shell/popup_menus.h"

#include "framework/skin_resources.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "platform/code_page.h"
#include "shell/popup_menu_commands.h"
#include "shell/tray_panel.h"

std::array<PopupMenu, popup_menu_count + 1> popup_menus;

namespace {

constexpr PopupMenuItemSpec separator{"", "", true};

constexpr PopupMenuItemSpec song_items[] = {
    {"播放"}, {"移除列表"}, {"删除"}, separator, {"打开文件位置", "\\list\\w.png"}, {"特显"},
};
constexpr PopupMenuItemSpec group_items[] = {
    {"刷新列表"},
    separator,
    {"重命名"},
    {"删除分组"},
    {"删除全部分组"},
    {"清空分组歌曲"},
    separator,
    {"扫描歌曲", "\\b\\00143[87x87x8BPP].png"},
    {"添加音乐", "\\b\\00144[87x87x8BPP].png"},
};
constexpr PopupMenuItemSpec main_items[] = {
    {"系统配置", "\\menu\\Settings.png"}, {"主题", "\\b\\skn.png"},      {"运行记录"},
    {"调音台", "\\b\\eq.png"},            {"Doumi官网", "\\b\\j.png"}, separator,
    {"关于", "\\menu\\Help.png"},
};
constexpr PopupMenuItemSpec album_lyric_items[] = {
    {"专辑-封面模式"},   {"专辑-唱片模式"},   separator,           {"歌词-重新载入"},
    {"歌词-删除"},       {"歌词-提前0.5秒"},  {"歌词-延迟0.5秒"},  {"歌词-乱码处理"},
    {"歌词-简体到繁体"}, {"歌词-繁体到简体"}, {"歌词-手动搜索"},
};
constexpr PopupMenuItemSpec list_items[] = {{"新建列表"}, {"导入列表"}};
constexpr PopupMenuItemSpec play_mode_items[] = {
    {"歌单循环"}, {"单曲播放"}, {"单曲循环"}, {"随机播放"}, {"顺序播放"},
};
constexpr PopupMenuItemSpec online_song_items[] = {
    {"播放"}, {"移除列表"}, separator, {"分享", "\\list\\fxh.png"}, {"收藏"},
};

// Item 1 of the song menus: the row that plays now starts again.
void set_play_text(PopupMenuId id, bool current) {
    popup_menu(id).set_item_text(1, make_wide_text(platform::utf8_to_gb18030(current ? "从新播放" : "播放")));
}

}  // namespace

PopupMenu& popup_menu(PopupMenuId id) { return popup_menus[static_cast<size_t>(id)]; }

std::span<const PopupMenuItemSpec> popup_menu_items(PopupMenuId id) {
    switch (id) {
        case PopupMenuId::Song: return song_items;
        case PopupMenuId::Group: return group_items;
        case PopupMenuId::Main: return main_items;
        case PopupMenuId::AlbumLyrics: return album_lyric_items;
        case PopupMenuId::Lists: return list_items;
        case PopupMenuId::PlayMode: return play_mode_items;
        case PopupMenuId::OnlineSong: return online_song_items;
    }
    return {};
}

void build_popup_menus() {
    for (int32_t n = 1; n <= popup_menu_count; ++n) {
        const auto id = static_cast<PopupMenuId>(n);
        PopupMenu& menu = popup_menu(id);
        if (!menu.create()) continue;
        for (const PopupMenuItemSpec& item : popup_menu_items(id)) {
            if (item.separator)
                menu.add_item({}, std::nullopt, {}, MenuItemStyle::Separator);
            else
                menu.add_item(platform::utf8_to_gb18030(item.text), std::nullopt,
                              item.icon[0] ? fetch_skin_resource(item.icon) : "");
        }
    }
    for (int32_t n = 1; n <= popup_menu_count; ++n) {
        popup_menus[n].set_item_handler(on_popup_menu_item);
        popup_menus[n].set_window_hook(hide_menus);
    }
}

void hide_popup_menus() {
    for (int32_t n = 1; n <= popup_menu_count; ++n) popup_menus[n].hide();
}

SongMenuRow song_menu_row() { return {song_list.expanded_group(), song_list.pointed_song()}; }

void open_song_list_menu() {
    if (song_list.hovered_song() == 0) {
        popup_menu(PopupMenuId::Lists).popup();
        return;
    }
    const auto [group, song] = song_menu_row();
    if (group == 0 || song == 0) return;
    const bool current = player_state.list_id == group && player_state.row == song;
    player_state.menu_row_is_current = current;
    if (song_list.song_number(group, "lx", song) == static_cast<int32_t>(SongSource::Local)) {
        set_play_text(PopupMenuId::Song, current);
        popup_menu(PopupMenuId::Song)
            .set_item_text(
                6, make_wide_text(platform::utf8_to_gb18030(song_list.colour(group, song) != 0 ? "取消特显" : "特显")));
        popup_menu(PopupMenuId::Song).popup();
    } else {
        set_play_text(PopupMenuId::OnlineSong, current);
        popup_menu(PopupMenuId::OnlineSong).popup();
    }
}

void open_group_menu() { popup_menu(PopupMenuId::Group).popup(); }

void open_main_menu() { popup_menu(PopupMenuId::Main).popup(); }
