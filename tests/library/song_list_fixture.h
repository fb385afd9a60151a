// The song list's tests: a headless window hosting a SongListView over a
// temporary program folder with an open song-list database, groups made as
// real tables, and counts of the statements run and of the list's repaints.
#pragma once

#include "library/sqlcipher_library.h"  // the header as the library sees it, key functions too

#include <string>
#include <string_view>
#include <vector>

#include "library/app_info.h"
#include "library/group_name_cipher.h"
#include "library/library_hooks.h"
#include "library/player_state.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "temp_folder.h"
#include "widgets/control_host.h"
#include "gb_text.h"

// Counts its paints.
class CountingSongList : public SongListView {
public:
    int paints = 0;

protected:
    void paint(platform::Graphics& g) override {
        ++paints;
        SongListView::paint(g);
    }
};

struct Balloon {
    std::string title;
    std::string text;
    int32_t icon = 0;
};

// A list at (40, 40) of 300 x 250 in the 400 x 300 test window, clear of its frame.
class SongListFixture : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));  // texts are Chinese
        previous_folder = platform::program_folder();
        platform::set_program_folder(program.path());
        ASSERT_TRUE(open_song_list_database(music_db));
        sqlite3_trace_v2(
            music_db.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void*, void*) {
                ++*static_cast<int*>(context);
                return 0;
            },
            &statements);
        LibraryHooks hooks;
        hooks.stop_playback = [this] { ++stops; };
        hooks.show_balloon = [this](const std::string& title, const std::string& text, int32_t icon) {
            balloons.push_back({title, text, icon});
        };
        install_library_hooks(std::move(hooks));
        player_state = PlayerState{};
        app_info.background_colour = 0x2060C0;
        const std::pair<const char*, uint32_t> pictures[] = {
            {"\\list\\m.png", 0xFF00FF00},   {"\\list\\x.png", 0xFF0000FF},   {"\\list\\sc.png", 0xFFFF0000},
            {"\\list\\xh1.png", 0xFF808080}, {"\\list\\xh2.png", 0xFFFFFF00}, {"\\list\\cw.png", 0xFFFF8000},
            {"\\list\\mn.png", 0xFF00FFFF},  {"\\list\\mo.png", 0xFFFF00FF},  {"\\icons\\logo2.png", 0xFF804000},
        };
        bool fresh = true;
        for (const auto& [name, colour] : pictures) {
            put_skin_entry(name, solid_png(16, 16, colour), fresh);
            fresh = false;
        }
        put_skin_entry("\\list\\1b.png", solid_png(18, 23, 0xFF40C040));
        put_skin_entry("\\list\\1t.png", solid_png(18, 23, 0xFFC04040));
        ASSERT_TRUE(list.create(window.handle(), list_x, list_y, 300, list_h, true, false, 40, 25));
        notices.listen(list);
    }
    void TearDown() override {
        list.release();
        music_db.close();
        install_library_hooks({});
        player_state = PlayerState{};
        platform::set_program_folder(previous_folder);
        ControlHost::TearDown();
    }

    // A new group table holding the songs (title, duration "3:20" and kind stored), added to
    // the list, which is then refreshed.
    int32_t make_group_of(std::string_view utf8_name, std::vector<NewSong> songs) {
        const std::string table = encipher_group_name(gb(utf8_name), group_name_key);
        EXPECT_TRUE(create_group_table(music_db, table));
        const int32_t group = list.add_group(table);
        for (NewSong& song : songs) {
            song.duration = "3:20";
            EXPECT_TRUE(
                music_db.exec_bound("insert into " + table + gb(" (歌曲名称, 歌曲时间, 类型) values (?1, ?2, ?3)"),
                                    {song.title, song.duration, song.kind}));
            song.id = static_cast<int32_t>(sqlite3_last_insert_rowid(music_db.handle()));
            list.add_song(group, song);
        }
        list.refresh();
        return group;
    }
    int32_t make_group(std::string_view utf8_name, const std::vector<std::string>& titles) {
        std::vector<NewSong> songs(titles.size());
        for (size_t i = 0; i < titles.size(); ++i) songs[i].title = titles[i];
        return make_group_of(utf8_name, std::move(songs));
    }
    // A text column of the row with this ID.
    std::string stored(int32_t group, std::string_view utf8_column, int32_t id) {
        Statement row = music_db.prepare_bound(
            "select " + gb(utf8_column) + " from " + list.group_table(group) + " where ID=?1", {id});
        std::string value = SqliteDatabase::next_row(row) ? SqliteDatabase::column_text(row, 0) : "<none>";
        SqliteDatabase::finalize(row);
        return value;
    }
    int32_t row_count(int32_t group) {
        Statement count = music_db.prepare("select count(*) from " + list.group_table(group));
        const int32_t n = SqliteDatabase::next_row(count) ? SqliteDatabase::column_int(count, 0) : -1;
        SqliteDatabase::finalize(count);
        return n;
    }
    // The pointer at a point of the list.
    void to(int x, int y) { move_to(list_x + x, list_y + y); }
    Image list_picture() { return composed_area(list_x, list_y, 300, list_h); }
    static constexpr int list_x = 40, list_y = 40, list_h = 250;

    // Statements and paints from here on.
    void count_from_here() {
        statements = 0;
        list.paints = 0;
    }
    // The actions the list reported: (action, group, song).
    std::vector<std::array<int32_t, 3>> actions;

    TempFolder program;
    std::filesystem::path previous_folder;
    CountingSongList list;
    int statements = 0;
    int stops = 0;
    std::vector<Balloon> balloons;
    struct ActionNotices {
        std::vector<std::array<int32_t, 3>>* log = nullptr;
        void listen(Widget& widget) {
            widget.set_event_callback(
                [this](int32_t, Handle, NotifyCode code, int32_t a1, int32_t a2, int32_t a3, int32_t, int32_t) {
                    if (code == NotifyCode::ItemAction) log->push_back({a1, a2, a3});
                    return 0;
                });
        }
    } notices{&actions};
};
