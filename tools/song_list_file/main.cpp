// song_list_file PROGRAM_FOLDER [GROUP_NAME [ROWS]]: one group (UTF-8 name,
// "默认列表" when none is given) with ROWS numbered songs (20 by default),
// added to the song-list file of the program folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/song_list_file.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: song_list_file PROGRAM_FOLDER [GROUP_NAME [ROWS]]\n");
        return 2;
    }
    const std::string name = argc > 2 ? argv[2] : "默认列表";
    const int rows = argc > 3 ? std::atoi(argv[3]) : 20;
    if (!write_song_list_file(argv[1], {{name, rows}})) {
        std::fprintf(stderr, "song_list_file: could not write the song-list file in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
