#include "catalogue_routes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <vector>

#include "platform/code_page.h"

namespace catalogue {

namespace {

constexpr int max_page = 1'000'000;

enum class Arguments { KeywordPage, None, Page, Hash, Id };

Arguments arguments_of(std::string_view routine) {
    if (routine == "sousou" || routine == "djkk_so" || routine == "So_qqmusic" || routine == "kuwo_so") {
        return Arguments::KeywordPage;
    }
    if (routine == "kg_sokeyword" || routine == "kg_somi") return Arguments::None;
    if (routine == "kgnew" || routine == "kg_bsp") return Arguments::Page;
    if (routine == "kgjx" || routine == "kg_hashurl") return Arguments::Hash;
    return Arguments::Id;
}

size_t find_folded(std::string_view text, std::string_view keyword, size_t from) {
    if (keyword.empty() || text.size() < keyword.size()) return std::string_view::npos;
    for (size_t i = from; i + keyword.size() <= text.size(); ++i) {
        if (std::equal(keyword.begin(), keyword.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                       [](char a, char b) { return platform::ascii_lower(a) == platform::ascii_lower(b); })) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool matches(const Song& song, std::string_view keyword) {
    return find_folded(song.title, keyword, 0) != std::string_view::npos ||
           find_folded(song.artist, keyword, 0) != std::string_view::npos ||
           find_folded(song.album, keyword, 0) != std::string_view::npos;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

// One page of rows, made by `row` from the songs `take` accepts.
std::string page_of_rows(const Catalogue& catalogue, int page, const std::function<bool(const Song&)>& take,
                         const std::function<std::string(const Song&)>& row) {
    std::vector<std::string> rows;
    size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(catalogue.page_size);
    size_t seen = 0;
    for (const auto& song : catalogue.songs) {
        if (!take(song)) continue;
        if (seen >= first && rows.size() < static_cast<size_t>(catalogue.page_size)) rows.push_back(row(song));
        ++seen;
    }
    return join(rows, "\r\n");
}

std::string fields(std::initializer_list<std::string_view> values) {
    std::string out;
    bool first = true;
    for (auto value : values) {
        if (!first) out += '|';
        out += value;
        first = false;
    }
    return out;
}

std::string answer_utf8(const Catalogue& catalogue, const RouteCall& call, std::string_view base) {
    const std::string& route = call.route;
    const std::string& keyword = call.keyword;
    auto found = [&](bool Song::*in_source) {
        return [&keyword, in_source](const Song& song) { return song.*in_source && matches(song, keyword); };
    };
    if (route == "sousou") {
        return page_of_rows(catalogue, call.page, found(&Song::in_kugou), [&](const Song& s) {
            return fields(
                {emphasise(s.artist, keyword), emphasise(s.title, keyword), s.hash, emphasise(s.album, keyword)});
        });
    }
    if (route == "djkk_so") {
        return page_of_rows(catalogue, call.page, found(&Song::in_djkk), [&](const Song& s) {
            return fields({s.djkk_id, s.title, s.album, s.artist});
        });
    }
    if (route == "So_qqmusic") {
        return page_of_rows(catalogue, call.page, found(&Song::in_qqmusic), [&](const Song& s) {
            return fields({s.title, s.artist, stream_url(base, s)});
        });
    }
    if (route == "kuwo_so") {
        return page_of_rows(catalogue, call.page, found(&Song::in_kuwo), [&](const Song& s) {
            return fields({s.title, s.artist, s.album, stream_url(base, s), s.picture ? picture_url(base, s) : "0"});
        });
    }
    if (route == "kg_sokeyword") return join(catalogue.hot_keywords, "|");
    if (route == "kg_somi") return join(catalogue.ranking_keywords, "|");
    if (route == "kgnew") {
        return page_of_rows(
            catalogue, call.page, [](const Song& s) { return !s.released.empty(); },
            [](const Song& s) {
                return fields({s.artist, s.title, s.hq, s.hash, s.album, s.released});
            });
    }
    if (route == "kg_bsp") {
        return page_of_rows(
            catalogue, call.page, [](const Song& s) { return !s.rising.empty(); },
            [](const Song& s) {
                return fields({s.artist, s.title, s.rising, s.hash, s.album});
            });
    }
    if (route == "kgjx") {
        const Song* song = catalogue.find_by_hash(call.id);
        if (!song) return "0|0|0";
        return fields({song->picture ? picture_url(base, *song) : "0", song->kugou_url ? stream_url(base, *song) : "0",
                       song->lyric.empty() ? "0" : join(song->lyric, "\r\n")});
    }
    if (route == "kg_hashurl") {
        const Song* song = catalogue.find_by_hash(call.id);
        return song ? stream_url(base, *song) : "";
    }
    if (route == "djkk_jx") {
        const Song* song = catalogue.find_by_djkk_id(call.id);
        return song ? stream_url(base, *song) : "";
    }
    return "";
}

}  // namespace

bool is_routine(std::string_view name) {
    return std::find(routine_names.begin(), routine_names.end(), name) != routine_names.end();
}

CallCheck read_routine_call(std::string_view routine, const HttpRequest& request) {
    CallCheck check;
    check.call.route = std::string(routine);
    auto missing = [&](const char* name) {
        check.status = 400;
        check.reason = std::string("missing parameter ") + name;
        return check;
    };
    auto read_page = [&]() {
        auto text = request.parameter("page");
        if (!text) return missing("page");
        int page = 0;
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), page);
        if (text->empty() || error != std::errc{} || end != text->data() + text->size() || page < 1 ||
            page > max_page) {
            check.status = 400;
            check.reason = "page must be a whole number from 1";
            return check;
        }
        check.call.page = page;
        return check;
    };
    switch (arguments_of(routine)) {
        case Arguments::KeywordPage: {
            auto keyword = request.parameter("keyword");
            if (!keyword) return missing("keyword");
            check.call.keyword = *keyword;
            return read_page();
        }
        case Arguments::Page:
            return read_page();
        case Arguments::Hash:
        case Arguments::Id: {
            const char* name = arguments_of(routine) == Arguments::Hash ? "hash" : "id";
            auto value = request.parameter(name);
            if (!value) return missing(name);
            check.call.id = *value;
            return check;
        }
        case Arguments::None:
            return check;
    }
    return check;
}

std::string answer_routine(const Catalogue& catalogue, const RouteCall& call, std::string_view base_url) {
    return platform::utf8_to_gb18030(answer_utf8(catalogue, call, base_url));
}

std::string generated_rows(std::string_view routine, int count, std::string_view base_url) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<size_t>(count));
    std::string url = std::string(base_url) + "/media/generated.mp3";
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        std::string hash = "GEN" + std::string(29 - std::min<size_t>(29, n.size()), '0') + n;
        if (routine == "sousou")
            rows.push_back(fields({"生成歌手" + n, "生成歌曲" + n, hash, "生成专辑" + n}));
        else if (routine == "djkk_so")
            rows.push_back(fields({std::to_string(900000 + i), "生成歌曲" + n, "生成专辑" + n, "生成歌手" + n}));
        else if (routine == "So_qqmusic")
            rows.push_back(fields({"生成歌曲" + n, "生成歌手" + n, url}));
        else if (routine == "kuwo_so")
            rows.push_back(fields({"生成歌曲" + n, "生成歌手" + n, "生成专辑" + n, url, "0"}));
        else if (routine == "kgnew")
            rows.push_back(fields({"生成歌手" + n, "生成歌曲" + n, "0", hash, "生成专辑" + n, "2026-01-01 00:00:00"}));
        else if (routine == "kg_bsp")
            rows.push_back(fields({"生成歌手" + n, "生成歌曲" + n, "+" + n + "%", hash, "生成专辑" + n}));
        else if (routine == "kgjx")
            rows.push_back(fields({"0", url, "0"}));
        else if (routine == "kg_sokeyword" || routine == "kg_somi")
            rows.push_back("热词" + n);
        else
            rows.push_back(url);
    }
    bool one_row = routine == "kg_sokeyword" || routine == "kg_somi";
    return platform::utf8_to_gb18030(join(rows, one_row ? "|" : "\r\n"));
}

std::string stream_url(std::string_view base_url, const Song& song) {
    return std::string(base_url) + "/media/" + song.id + (song.audio == AudioFormat::Mp3 ? ".mp3" : ".wav");
}

std::string picture_url(std::string_view base_url, const Song& song) {
    return std::string(base_url) + "/picture/" + song.id + ".png";
}

std::string emphasise(std::string_view text, std::string_view keyword) {
    std::string out;
    size_t from = 0;
    for (size_t at = find_folded(text, keyword, 0); at != std::string_view::npos;
         at = find_folded(text, keyword, from)) {
        out.append(text.substr(from, at - from));
        out += "<em>";
        out.append(text.substr(at, keyword.size()));
        out += "</em>";
        from = at + keyword.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace catalogue
