// Catalogue answers mapped into search results and chart rows: any bytes
// give at most one item per row, no field longer than the answer, and dates
// either refused or inside their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/chart_loaders.h"
#include "library/companion_answer.h"
#include "online/search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const size_t rows = split_answer(answer, "\r\n").size();
    for (const SearchSource source : {SearchSource::Kugou, SearchSource::DJkk, SearchSource::QQMusic,
                                      SearchSource::Kuwo, SearchSource::Local}) {
        const auto items = map_search_answer(source, answer);
        if (items.size() > rows) std::abort();
        for (const OnlineSongItem& item : items)
            if (item.title.size() > size || item.artist.size() > size || item.album.size() > size) std::abort();
    }
    std::tm now{};
    now.tm_year = 126;
    now.tm_mday = 12;
    if (map_new_songs(answer, now).size() > rows || map_rising_chart(answer).size() > rows) std::abort();
    if (const auto time = release_time(answer)) {
        if (time->tm_mon < 0 || time->tm_mon > 11 || time->tm_mday < 1 || time->tm_mday > 31 || time->tm_hour > 23)
            std::abort();
    }
    return 0;
}
