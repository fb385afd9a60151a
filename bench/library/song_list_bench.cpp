// The song list's speed on the headless window system: 10,000 songs in 20
// groups read by the loader's worker into the list (goal: all in within
// 0.2 s, no hand-over to the UI thread above 4 ms), and the repaint after a
// pointer move over an expanded group of 5,000 rows (goal under 2 ms).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include <time.h>

#include <unistd.h>

#include "framework/fonts.h"
#include "framework/skin_resources.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "library/group_name_cipher.h"
#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "library/song_list_loader.h"
#include "library/song_list_view.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The calling thread's processor time: a loaded machine stretches wall time
// by preempting the thread, not by work.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A shown 400 x 600 window holding a song list of 300 x 560, with the list's
// pictures in the skin package.
struct ListWindow {
    explicit ListWindow(SongListView& list) {
        screen = platform::start_headless_window_system({.capture_pictures = false});
        set_standard_toolkit_defaults();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
        skin_resources.package.set_contents("bench");
        Image square(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) square.set_straight_pixel(x, y, 0xFFC08040);
        for (const char* name :
             {"\\list\\m.png", "\\list\\x.png", "\\list\\sc.png", "\\list\\xh1.png", "\\list\\xh2.png",
              "\\list\\1b.png", "\\list\\cw.png", "\\list\\1t.png", "\\list\\mn.png", "\\list\\mo.png"})
            skin_resources.package.add_entry(name, SkinPackage::pack_payload(image_to_bytes(&square)));
        window.create({.rect = Rect{0, 0, 400, 600}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        list.create(window.handle(), 20, 20, 300, 560, true, false, 40, 25);
        platform::pump_pending();
    }
    ~ListWindow() {
        window.destroy();
        skin_resources.package.release();
        platform::stop_window_system();
    }

    platform::HeadlessBackend* screen = nullptr;
    SkinWindow window;
};

// A program folder whose song-list file holds `groups` tables of `songs` rows.
struct SongListFile {
    SongListFile(int groups, int songs) {
        folder = std::filesystem::temp_directory_path() / ("song-list-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        platform::set_program_folder(folder);
        SqliteDatabase db;
        open_song_list_database(db);
        for (int g = 1; g <= groups; ++g) {
            const std::string table = encipher_group_name("group " + std::to_string(g), group_name_key);
            create_group_table(db, table);
            db.begin();
            for (int id = 1; id <= songs; ++id) {
                const std::string title = platform::utf8_to_gb18030("歌手 - 歌曲 ") + std::to_string(id);
                db.exec_bound(
                    "insert into " + table + " values (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                    {id, title, "04:05", "/music/" + title + ".mp3", 0, 0, "artist", 1, "album", 0, "", "", 0});
            }
            db.commit();
        }
    }
    ~SongListFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

// The UI thread's queue as the shell's post_to_ui keeps it.
struct UiQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
    double longest_ms = 0;
    double longest_cpu_ms = 0;
    bool run_one() {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex);
            if (work.empty()) return false;
            next = std::move(work.front());
            work.pop_front();
        }
        const Clock::time_point start = Clock::now();
        const double cpu_start = thread_cpu_ms();
        next();
        longest_cpu_ms = std::max(longest_cpu_ms, thread_cpu_ms() - cpu_start);
        longest_ms = std::max(longest_ms, ms_since(start));
        return true;
    }
};

void BM_LoadTenThousandSongsInTwentyGroups(benchmark::State& state) {
    SongListFile file(20, 500);
    ListWindow host(song_list);
    UiQueue queue;
    LibraryHooks hooks;
    hooks.post_to_ui_thread = [&queue](std::function<void()> work) {
        std::lock_guard lock(queue.mutex);
        queue.work.push_back(std::move(work));
    };
    install_library_hooks(std::move(hooks));
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread worker([&done] {
            load_song_lists();
            done = true;
        });
        for (;;) {
            if (queue.run_one()) continue;
            if (done) {
                if (!queue.run_one()) break;
                continue;
            }
            std::this_thread::yield();
        }
        worker.join();
        state.PauseTiming();
        if (song_list.total_song_count() != 10000) state.SkipWithError("songs missing");
        song_list.delete_all_groups();  // music_db is closed: only the list empties
        state.ResumeTiming();
    }
    state.counters["longest_handover_ms"] = queue.longest_ms;
    state.counters["longest_handover_cpu_ms"] = queue.longest_cpu_ms;
    install_library_hooks({});
    song_list.release();
}
BENCHMARK(BM_LoadTenThousandSongsInTwentyGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintAfterPointerMoveOverFiveThousandRows(benchmark::State& state) {
    SongListView list;
    ListWindow host(list);
    const int32_t group = list.add_group(encipher_group_name("big", group_name_key));
    for (int id = 1; id <= 5000; ++id) {
        NewSong song;
        song.id = id;
        song.title = platform::utf8_to_gb18030("歌手 - 歌曲 ") + std::to_string(id);
        song.duration = "04:05";
        song.rating = id % 7 == 0 ? 5 : 0;
        list.add_song(group, song);
    }
    list.expand_only(group);
    list.set_current_song(group, 2500);
    list.scroll_into_view(2500, group);
    int step = 0;
    for (auto _ : state) {
        host.screen->move_pointer(120, 200 + (step++ % 2) * 25);
        platform::pump_pending();
    }
}
BENCHMARK(BM_PaintAfterPointerMoveOverFiveThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace
