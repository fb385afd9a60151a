// The four texts the lyric view shows while it has no lyric: the album, the
// play count, when the song was last played, and a hint. Pure; any thread.
// Texts are the program's (GB18030).
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// A last-played text as the song list writes it: "2024年5月3日" followed by
// "14时5分9秒", "14时5分", "14时" or nothing; nothing when it is not one.
std::optional<std::tm> read_date_time_text(std::string_view text);

// [0] the album; [1] "播放：" + count + "次"; [2] "上次播放：" + "从未播放过"
// for an empty last-played text, else how long ago it was (a text that is
// not a date-time is shown as it is); [3] "(⊙o⊙) 单击右键可以搜索哦".
std::array<std::string, 4> lyric_idle_texts(std::string_view album, std::string_view play_count,
                                            std::string_view last_played, const std::tm& now);
