// A small catalogue for the service's tests: three songs whose texts hold
// GB18030 characters with "|" and "\" trail bytes (東 96 7C, 億 83 7C,
// 墊 89 7C), two per page.
#pragma once

namespace catalogue_test {

inline constexpr const char* small_catalogue_json = R"({
  "page_size": 2,
  "hot_keywords": ["東風", "Moon"],
  "ranking_keywords": ["億万", "Tide", "墊"],
  "songs": [
    {"id": "a1", "hash": "HASHA1", "djkk_id": "501", "title": "東風 Moon", "artist": "Lin", "album": "Tide",
     "released": "2026-12-01 08:00:00", "hq": "HQ", "rising": "up 5",
     "lyric": ["[00:01.00]東風起", "[00:02.00]Moon"], "seconds": 1},
    {"id": "a2", "hash": "HASHA2", "djkk_id": "502", "title": "moon ladder'", "artist": "億安", "album": "Glass",
     "kugou_url": false, "picture": false, "audio": "wav", "seconds": 1},
    {"id": "a3", "hash": "HASHA3", "djkk_id": "503", "title": "Harbour", "artist": "MOON band", "album": "墊",
     "sources": ["kugou"], "released": "2026-11-30 20:00:00", "seconds": 1}
  ]
})";

}  // namespace catalogue_test
