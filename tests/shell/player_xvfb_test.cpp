// The real player under a private Xvfb, with the SDL dummy audio driver and
// a runtime folder of its own: the first start lays out the program folder,
// a second start hands over to the first copy, SIGTERM goes out through the
// exit road, and a missing skin package gets its message box.
#include "player_on_xvfb.h"

TEST_F(PlayerOnXvfb, AFirstStartLaysOutTheFolderAndASecondStartHandsOverToTheFirst) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    const pid_t first = start_player();
    const std::string window = main_window_id();
    ASSERT_FALSE(window.empty());
    for (const char* folder : {"BIN", "Lrc", "Album", "song", "BIN/config", "BIN/List", "BIN/res"})
        EXPECT_TRUE(fs::is_directory(program.path() / folder)) << folder;
    EXPECT_NE(read_text(program.path() / "BIN/config/Setting.ini").find("PlayMode=3"), std::string::npos);
    EXPECT_NE(read_text(program.path() / "BIN/config/EQ.ini").find("EQ15=15"), std::string::npos);
    // The start's trace lines are written beside the window.
    std::string log;
    auto logged = [&](const char* key) {
        log = read_text(program.path() / "BIN/config/BUG.log");
        return log.find(key) != std::string::npos;
    };
    for (const char* key : {"install=OK", "Start=OK", "up="})
        EXPECT_TRUE(wait_for([&] { return logged(key); }, 60)) << key << " in " << log;
    EXPECT_TRUE(fs::exists(program.path() / "BIN/List/data_music.db"));

    std::vector<std::pair<fs::path, fs::file_time_type>> cursor_files;
    for (const auto& entry : fs::directory_iterator(program.path() / "BIN/res"))
        cursor_files.emplace_back(entry.path(), entry.last_write_time());

    // Another program hides the first copy's window: it is mapped again (by the
    // second start at the latest), never left hidden while counted as shown.
    ASSERT_EQ(std::system(("DISPLAY=" + x.display() + " xdotool windowunmap --sync " + window).c_str()), 0);

    const pid_t second = start_player();
    EXPECT_EQ(exit_code(second), 0);
    EXPECT_EQ(windows("--name 'Doumi music'").size(), 1u);
    EXPECT_TRUE(wait_for([&] { return windows("--onlyvisible --name 'Doumi music'").size() == 1u; }));
    for (const auto& [file, written] : cursor_files) EXPECT_EQ(fs::last_write_time(file), written) << file;
    // The first copy came forward: its window is shown and has the focus.
    EXPECT_TRUE(wait_for(
        [&] {
            FILE* pipe = popen(("DISPLAY=" + x.display() + " xdotool getwindowfocus").c_str(), "r");
            char line[64] = {};
            if (pipe) {
                std::fgets(line, sizeof line, pipe);
                pclose(pipe);
            }
            return std::string(line, strcspn(line, "\n")) == window;
        }));
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);  // still running
}

TEST_F(PlayerOnXvfb, SigtermSavesThePlayModeAndEndsWithCodeZero) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    const pid_t player = start_player();
    ASSERT_FALSE(main_window_id().empty());
    const fs::path settings = drop_saved_play_mode();
    ASSERT_FALSE(settings.empty());
    kill(player, SIGTERM);
    EXPECT_EQ(exit_code(player), 0);
    EXPECT_NE(read_text(settings).find("PlayMode=3"), std::string::npos);
}

TEST_F(PlayerOnXvfb, WithoutTheSkinPackageEnterOnTheMessageBoxEndsTheProgramAndOpensTheAddress) {
    for (const char* file : {"Player.so", "Audio.so"}) copy_in(file);
    const pid_t player = start_player();
    std::string box;
    ASSERT_TRUE(wait_for([&] { return !(box = shown_window_titled("错误!")).empty(); }));
    EXPECT_TRUE(x.run("xdotool mousemove --window " + box + " 60 100 sleep 0.2 key Return"));
    EXPECT_EQ(exit_code(player), 0);
    EXPECT_TRUE(wait_for([&] { return fs::exists(tools.path() / "opened"); }));
    EXPECT_EQ(read_text(tools.path() / "opened"), (program.path() / "README.md").string());
    EXPECT_TRUE(windows("--name 'Doumi music'").empty());
}
