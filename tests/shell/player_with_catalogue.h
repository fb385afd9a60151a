// The real player under Xvfb with its online catalogues: the catalogue
// service on a free port of 127.0.0.1 (the demo data), the stand-in catalogue
// library in lib/ naming it, the skin and the companion libraries. The
// service's request log tells which routines the player asked; regions of
// the main window are read back from the screen.
#pragma once

#include "companion/catalogue_service_fixture.h"
#include "library/group_name_cipher.h"
#include "library/song_list_database.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "player_on_xvfb.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// A rectangle of the main window's client area.
struct WindowRegion {
    int x = 0, y = 0, w = 0, h = 0;
};

// Pixels of one region, row by row.
struct RegionPixels {
    WindowRegion region;
    std::vector<uint32_t> pixels;
};

class PlayerWithCatalogue : public PlayerOnXvfb {
protected:
    void SetUp() override {
        PlayerOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        catalogue_test::CatalogueService::Options options;
        options.lifetime_seconds = 900;  // a sanitizer build on a loaded machine runs for minutes
        service.emplace(std::move(options));
        ASSERT_NE(service->port(), 0) << "the catalogue service did not start";
        for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so", "lib/VidazAvavizi.so"}) copy_in(file);
        std::ofstream(program.path() / "lib/VidazAvavizi.ini", std::ios::binary)
            << "[Service]\r\nBaseUrl=" << service->base_url() << "\r\n";
    }
    void TearDown() override {
        PlayerOnXvfb::TearDown();
        service.reset();
    }

    // Starts the player; its main window once the online page's loaders
    // have asked their last routine (empty when it never showed).
    std::string start_with_catalogue() {
        start_player();
        const std::string window = main_window_id();
        if (window.empty()) return {};
        origin = window_origin(window);  // the frameless window stays where it was placed
        if (!wait_for_request("kg_sokeyword", "") || !wait_for([&] { return charts_shown(); })) return {};
        return window;
    }
    // The first eight rows of both charts show their texts: the loading has
    // ended and shown the online page.
    bool charts_shown() {
        const Screenshot shown = screenshot();
        for (const WindowRegion& chart : {new_songs, rising_chart})
            for (int row = 1; row <= 8; ++row)
                if (text_pixels(capture(shown, chart_row(chart, row))) < 30) return false;
        return true;
    }

    // The service's request lines: route, tab, parameters, tab, status.
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        const std::string log = service->request_log();
        for (size_t start = 0, end; start < log.size(); start = end + 1) {
            end = log.find('\n', start);
            if (end == std::string::npos) end = log.size();
            if (end > start) lines.push_back(log.substr(start, end - start));
        }
        return lines;
    }
    // How often `route` was asked with exactly these parameters (UTF-8, as
    // the service decodes them).
    int count_requests(const std::string& route, const std::string& parameters) const {
        const std::vector<std::string> lines = requests();
        const std::string head = route + "\t" + parameters + "\t";
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(head); }));
    }
    // Requests of `route` ("media/" counts every media file asked).
    int count_requests(const std::string& route) const {
        const std::vector<std::string> lines = requests();
        const std::string head = route.ends_with('/') ? route : route + "\t";
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(head); }));
    }
    bool wait_for_request(const std::string& route, const std::string& parameters, int times = 1) {
        return wait_for([&] { return count_requests(route, parameters) >= times; });
    }

    // The pointer off the window, so that no hover changes what is read back.
    void park_pointer() { x.run("xdotool mousemove 2 2"); }
    // The pointer across (from_x, from_y) to (left, top) of the window's
    // client area, then a click there: list widgets show their buttons only
    // under a pointer that moved onto the row.
    bool move_and_click(const std::string& window, int from_x, int from_y, int left, int top) {
        return x.run("xdotool mousemove --window " + window + " " + std::to_string(from_x) + " " +
                     std::to_string(from_y) + " sleep 0.2 mousemove --window " + window + " " + std::to_string(left) +
                     " " + std::to_string(top) + " sleep 0.2 click 1");
    }

    // Types `keyword` into the search box and presses Enter; true once `route`
    // logs the search for it on page 1. xdotool reads the keyword in its
    // locale's codeset: UTF-8, whatever ours is.
    bool search_for(const std::string& window, const std::string& keyword, const std::string& route) {
        const std::string parameters = "keyword=" + keyword + "&page=1";
        const int before = count_requests(route, parameters);
        const platform::KeyHold held(x.display(), keyword);
        return click_in(window, search_box_x, search_box_y) &&
               x.run("LC_ALL=C.UTF-8 xdotool sleep 0.2 key ctrl+a sleep 0.1 type --delay 50 '" + keyword +
                     "' && DISPLAY=" + x.display() + " xdotool sleep 0.2 key Return") &&
               wait_for([&] { return count_requests(route, parameters) > before; });
    }

    struct Screenshot {
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
    };
    Screenshot screenshot() {
        Screenshot shot;
        shot.pixels = x.screen(shot.w, shot.h);
        return shot;
    }
    // A region of the main window (whose origin start_with_catalogue noted).
    RegionPixels capture(const Screenshot& shot, const WindowRegion& region) const {
        const auto [left, top] = origin;
        RegionPixels out{region, {}};
        for (int y = top + region.y; y < top + region.y + region.h; ++y)
            for (int x_ = left + region.x; x_ < left + region.x + region.w; ++x_)
                out.pixels.push_back(
                    y >= 0 && y < shot.h && x_ >= 0 && x_ < shot.w ? shot.pixels[size_t(y) * shot.w + x_] : 0);
        return out;
    }
    RegionPixels capture(const WindowRegion& region) { return capture(screenshot(), region); }
    // Whitish pixels (every channel above 0x90): text on the dark-tinted pages.
    static int text_pixels(const RegionPixels& shown) {
        return static_cast<int>(std::count_if(shown.pixels.begin(), shown.pixels.end(), [](uint32_t p) {
            return std::min({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) > 0x90;
        }));
    }
    // The share of pixels of two captures of one region that differ by more
    // than `tolerance` in some channel.
    static double difference(const RegionPixels& a, const RegionPixels& b, int tolerance = 24) {
        if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1.0;
        size_t differing = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            for (int shift : {0, 8, 16})
                if (std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)) > tolerance) {
                    ++differing;
                    break;
                }
        return double(differing) / double(a.pixels.size());
    }
    // The region once two reads in a row agree: nothing is being painted there.
    RegionPixels settled(const WindowRegion& region) {
        RegionPixels last = capture(region);
        wait_for([&] {
            RegionPixels now = capture(region);
            const bool same = difference(now, last, 0) == 0.0;
            last = std::move(now);
            return same;
        });
        return last;
    }
    // Waits until the region looks like `earlier` again (2 % of its pixels may differ).
    bool wait_for_look(const RegionPixels& earlier) {
        return wait_for([&] { return difference(capture(earlier.region), earlier) < 0.02; });
    }

    // Titles and paths (UTF-8) of the group "默认播放列表" in the song-list file.
    std::vector<std::pair<std::string, std::string>> stored_in_default_list() {
        const fs::path previous = platform::program_folder();
        platform::set_program_folder(program.path());
        SqliteDatabase db;
        std::vector<std::pair<std::string, std::string>> songs;
        std::vector<std::string> tables, cells;
        int32_t rows = 0, columns = 0;
        if (open_song_list_database(db) && db.busy_timeout(5000) &&
            db.get_table("select name from sqlite_master where type = 'table'", tables, rows, columns))
            for (size_t i = 1; i < tables.size(); ++i) {
                if (decipher_group_name(tables[i], group_name_key) != platform::utf8_to_gb18030("默认播放列表"))
                    continue;
                if (db.get_table(
                        platform::utf8_to_gb18030("select 歌曲名称, 歌曲路径 from ") + quote_identifier(tables[i]),
                        cells, rows, columns) &&
                    columns == 2)
                    for (int32_t row = 1; row <= rows; ++row)
                        songs.emplace_back(platform::gb18030_to_utf8(cells[size_t(row) * 2]),
                                           platform::gb18030_to_utf8(cells[size_t(row) * 2 + 1]));
            }
        db.close();
        platform::set_program_folder(previous);
        return songs;
    }

    // Places in the 1010 x 630 main window: the content panel lies at (5, 30),
    // the search and online pages at (299, 50) in it.
    static constexpr int search_box_x = 450, search_box_y = 52;
    static constexpr WindowRegion right_page{304, 80, 700, 480};
    // The result list (rows of 40 px) and its page bar.
    static constexpr WindowRegion result_rows{309, 145, 690, 360};
    static WindowRegion result_row(int row) { return {309 + 15, 145 + (row - 1) * 40 + 3, 220, 34}; }
    static constexpr int page_bar_y = 510 + 16;
    static int page_box_x(int page) { return 309 + 195 + 30 * page + 10; }
    static constexpr int next_box_x = 309 + 415 + 10;
    // The source tabs: tab n centred at x 70 n + 42 of the strip.
    static int source_tab_x(int tab) { return 309 + 70 * tab + 42; }
    static constexpr int source_tab_y = 80 + 16;
    // The two charts: new songs on the left, the rising chart beside them;
    // row n at y 27 n, its play picture at 40 px from the right.
    static constexpr WindowRegion new_songs{309, 80, 350, 240};
    static constexpr WindowRegion rising_chart{664, 80, 330, 240};
    static WindowRegion chart_row(const WindowRegion& chart, int row) {
        return {chart.x + 27, chart.y + 27 * row, chart.w - 130, 20};
    }
    // The ranking strip's pills: pill n at x 85 (n - 1) + 5 of the strip, 80 wide.
    static int pill_x(int pill) { return 690 + 85 * (pill - 1) + 45; }
    static constexpr int pill_y = 34 + 18;
    // The back link, and the segment selector's fourth pill in the bottom bar.
    static constexpr int back_link_x = 595 + 45, back_link_y = 40 + 12;
    static constexpr int fourth_pill_x = 545 + 157, fourth_pill_y = 569 + 23 + 8;

    std::optional<catalogue_test::CatalogueService> service;
    std::pair<int, int> origin;  // of the main window on the screen
};
