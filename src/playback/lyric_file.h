// Loading the playing song's lyric into `lyric_view`: the file beside the
// song, else the program's copy in "\Lrc\" (lyric_places.h). UI thread only.
#pragma once

// Clears the view's lines, then reads the first lyric file that exists (up to
// 1 MiB; a larger one is not read) for player_state's song and channel.
// Without one the view keeps no lines and shows its idle texts.
void load_lyric_file();
