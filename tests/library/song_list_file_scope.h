// A fresh encrypted song-list file in a temporary program folder for the
// global song list, which the test leaves empty as it found it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/program_path.h"
#include "temp_folder.h"

class SongListFileScope {
public:
    // Call from SetUp (it asserts).
    void open() {
        previous_folder = platform::program_folder();
        platform::set_program_folder(program.path());
        ASSERT_TRUE(open_song_list_database(music_db));
    }
    void close() {
        close_music_db();  // with the checkpoints a test may have started
        song_list.delete_all_groups();  // with the file closed only the list empties
        song_list.forget_loaded();
        install_library_hooks({});
        platform::set_program_folder(previous_folder);
    }

    TempFolder program;

private:
    std::filesystem::path previous_folder;
};
