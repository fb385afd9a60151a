// The made-up catalogue the service answers from, loaded from its JSON data
// file. Texts are UTF-8 here; answers convert them to GB18030. Immutable
// after loading, so any thread may read it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fault_rule.h"

namespace catalogue {

enum class AudioFormat { Mp3, Wav };

struct Song {
    std::string id;       // media name: letters, digits, "_" and "-"
    std::string hash;     // the Kugou song hash
    std::string djkk_id;  // the DJkk song id
    std::string title;
    std::string artist;
    std::string album;
    bool in_kugou = true;
    bool in_djkk = true;
    bool in_qqmusic = true;
    bool in_kuwo = true;
    std::string hq = "0";   // extra text of the new-songs chart
    std::string released;   // "YYYY-MM-DD HH:MM:SS"; empty: not a new song
    std::string rising;     // side text; empty: not on the rising chart
    bool kugou_url = true;  // false: kgjx leaves the stream to kg_hashurl
    bool picture = true;
    std::vector<std::string> lyric;  // LRC lines; none: no lyric
    AudioFormat audio = AudioFormat::Mp3;
    double tone_hz = 440;
    double seconds = 20;
};

struct Catalogue {
    int page_size = 10;
    std::vector<std::string> hot_keywords;
    std::vector<std::string> ranking_keywords;
    std::vector<Song> songs;
    std::vector<FaultRule> faults;

    const Song* find_by_id(std::string_view id) const;
    const Song* find_by_hash(std::string_view hash) const;
    const Song* find_by_djkk_id(std::string_view djkk_id) const;
    // The first song of this artist (exactly) that has a picture.
    const Song* find_picture_of_artist(std::string_view artist) const;
};

struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws CatalogueError naming the bad entry. Missing hashes, ids and tones
// are derived from each song's id and position.
Catalogue load_catalogue(std::string_view json_text);

}  // namespace catalogue
