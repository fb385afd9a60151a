#include "catalogue.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "http_request.h"
#include "platform/code_page.h"

namespace catalogue {

namespace {

using nlohmann::json;

uint64_t fnv1a(std::string_view text, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    // Final mix so ids that differ in one letter get unrelated hashes.
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9ULL;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebULL;
    return hash ^ (hash >> 31);
}

std::string derived_hash(std::string_view id) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint64_t seed : {0xcbf29ce484222325ULL, 0x84222325cbf29ce4ULL}) {
        uint64_t value = fnv1a(id, seed);
        for (int shift = 60; shift >= 0; shift -= 4) out.push_back(digits[(value >> shift) & 15]);
    }
    return out;
}

// A field text must not break the row format it is placed in.
std::string field_text(const json& object, const char* key, const std::string& where, bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) throw CatalogueError(where + ": missing \"" + key + "\"");
        return {};
    }
    if (!it->is_string()) throw CatalogueError(where + ": \"" + key + "\" must be a text");
    std::string text = it->get<std::string>();
    if (text.find_first_of("|\r\n") != std::string::npos) {
        throw CatalogueError(where + ": \"" + key + "\" holds a field or row separator");
    }
    return text;
}

bool flag(const json& object, const char* key, bool fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw CatalogueError(where + ": \"" + key + "\" must be true or false");
    return it->get<bool>();
}

double number(const json& object, const char* key, double fallback, double low, double high, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
        throw CatalogueError(where + ": \"" + key + "\" out of range");
    }
    return it->get<double>();
}

std::vector<std::string> word_list(const json& root, const char* key) {
    std::vector<std::string> words;
    auto it = root.find(key);
    if (it == root.end()) return words;
    if (!it->is_array()) throw CatalogueError(std::string("\"") + key + "\" must be a list");
    for (const auto& word : *it) {
        if (!word.is_string()) throw CatalogueError(std::string("\"") + key + "\" must hold texts");
        std::string text = word.get<std::string>();
        if (text.empty() || text.find_first_of("|\r\n") != std::string::npos) {
            throw CatalogueError(std::string("\"") + key + "\": empty word or one with a separator");
        }
        words.push_back(std::move(text));
    }
    return words;
}

bool is_media_name(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Song load_song(const json& object, size_t index) {
    std::string where = "song " + std::to_string(index + 1);
    if (!object.is_object()) throw CatalogueError(where + ": must be an object");
    Song song;
    song.id = field_text(object, "id", where, true);
    if (!is_media_name(song.id)) throw CatalogueError(where + ": id must be letters, digits, _ or -");
    where += " (" + song.id + ")";
    song.title = field_text(object, "title", where, true);
    song.artist = field_text(object, "artist", where, true);
    song.album = field_text(object, "album", where, true);
    song.hash = field_text(object, "hash", where, false);
    if (song.hash.empty()) song.hash = derived_hash(song.id);
    song.djkk_id = field_text(object, "djkk_id", where, false);
    if (song.djkk_id.empty()) song.djkk_id = std::to_string(100001 + index);
    if (auto hq = field_text(object, "hq", where, false); !hq.empty()) song.hq = hq;
    song.released = field_text(object, "released", where, false);
    song.rising = field_text(object, "rising", where, false);
    song.kugou_url = flag(object, "kugou_url", true, where);
    song.picture = flag(object, "picture", true, where);

    if (auto it = object.find("sources"); it != object.end()) {
        if (!it->is_array()) throw CatalogueError(where + ": \"sources\" must be a list");
        song.in_kugou = song.in_djkk = song.in_qqmusic = song.in_kuwo = false;
        for (const auto& source : *it) {
            std::string name = source.is_string() ? source.get<std::string>() : "";
            if (name == "kugou")
                song.in_kugou = true;
            else if (name == "djkk")
                song.in_djkk = true;
            else if (name == "qqmusic")
                song.in_qqmusic = true;
            else if (name == "kuwo")
                song.in_kuwo = true;
            else
                throw CatalogueError(where + ": unknown source " + source.dump());
        }
    }
    if (auto it = object.find("lyric"); it != object.end()) {
        if (!it->is_array()) throw CatalogueError(where + ": \"lyric\" must be a list of lines");
        for (const auto& line : *it) {
            if (!line.is_string()) throw CatalogueError(where + ": lyric lines must be texts");
            std::string text = line.get<std::string>();
            if (text.find_first_of("|\r\n") != std::string::npos) {
                throw CatalogueError(where + ": a lyric line holds a separator");
            }
            song.lyric.push_back(std::move(text));
        }
    }
    if (auto it = object.find("audio"); it != object.end()) {
        if (*it == "mp3")
            song.audio = AudioFormat::Mp3;
        else if (*it == "wav")
            song.audio = AudioFormat::Wav;
        else
            throw CatalogueError(where + ": \"audio\" must be \"mp3\" or \"wav\"");
    }
    // Twelve-tone steps from A3 so neighbouring songs sound different.
    double default_tone = 220.0 * std::pow(2.0, static_cast<double>(index % 24) / 12.0);
    song.tone_hz = number(object, "tone_hz", default_tone, 20, 20000, where);
    song.seconds = number(object, "seconds", song.seconds, 0.1, 600, where);
    return song;
}

}  // namespace

const Song* Catalogue::find_picture_of_artist(std::string_view artist) const {
    for (const auto& song : songs) {
        if (song.picture && song.artist == artist) return &song;
    }
    return nullptr;
}

const Song* Catalogue::find_by_id(std::string_view id) const {
    for (const auto& song : songs) {
        if (song.id == id) return &song;
    }
    return nullptr;
}

const Song* Catalogue::find_by_hash(std::string_view hash) const {
    for (const auto& song : songs) {
        if (song.hash == hash) return &song;
    }
    return nullptr;
}

const Song* Catalogue::find_by_djkk_id(std::string_view djkk_id) const {
    for (const auto& song : songs) {
        if (song.djkk_id == djkk_id) return &song;
    }
    return nullptr;
}

Catalogue load_catalogue(std::string_view json_text) {
    json root = json::parse(json_text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw CatalogueError("the data file is not a JSON object");
    if (!platform::is_valid_utf8(json_text)) throw CatalogueError("the data file is not UTF-8");

    Catalogue catalogue;
    catalogue.page_size = static_cast<int>(number(root, "page_size", catalogue.page_size, 1, 1000, "data file"));
    catalogue.hot_keywords = word_list(root, "hot_keywords");
    catalogue.ranking_keywords = word_list(root, "ranking_keywords");

    if (auto it = root.find("songs"); it != root.end()) {
        if (!it->is_array()) throw CatalogueError("\"songs\" must be a list");
        for (size_t i = 0; i < it->size(); ++i) {
            Song song = load_song((*it)[i], i);
            if (catalogue.find_by_id(song.id) || catalogue.find_by_hash(song.hash) ||
                catalogue.find_by_djkk_id(song.djkk_id)) {
                throw CatalogueError("song " + std::to_string(i + 1) + ": id, hash or djkk_id used twice");
            }
            catalogue.songs.push_back(std::move(song));
        }
    }

    if (auto it = root.find("faults"); it != root.end()) {
        if (!it->is_array()) throw CatalogueError("\"faults\" must be a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            if (!entry.is_object()) throw CatalogueError("fault " + std::to_string(i + 1) + ": must be an object");
            FieldList fields;
            for (const auto& [key, value] : entry.items()) {
                fields.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
            }
            std::string error;
            auto rule = parse_fault_rule(fields, error);
            if (!rule) throw CatalogueError("fault " + std::to_string(i + 1) + ": " + error);
            catalogue.faults.push_back(std::move(*rule));
        }
    }
    return catalogue;
}

}  // namespace catalogue
