// The routines of the companion libraries as the program calls them: texts
// in and out are GB18030, answers are copied at once (a null answer is
// empty), and a routine that cannot be bound answers empty or does nothing.
// Data routines: any thread. Window routines: the UI thread.
#pragma once

#include <cstdint>
#include <string>

namespace companion {

// lib/VidazAvavizi.so
std::string sousou(const std::string& keyword, int32_t page);
std::string djkk_so(const std::string& keyword, int32_t page);
std::string So_qqmusic(const std::string& keyword, int32_t page);
std::string kuwo_so(const std::string& keyword, int32_t page);
std::string kg_sokeyword();
std::string kg_somi();
std::string kgnew(int32_t page);
std::string kg_bsp(int32_t page);
std::string kgjx(const std::string& hash);
std::string kg_hashurl(const std::string& hash);
std::string djkk_jx(const std::string& id);

// Audio.so. GetVocaltract: 1 with the two levels, 0 (levels untouched) when unbound.
int32_t GetVocaltract(int32_t stream, int32_t& left, int32_t& right);
void Setting(const std::string& folder, int32_t window, const std::string& skin, int32_t colour);
void S_theme(const std::string& folder, int32_t window, const std::string& skin, int32_t colour);
void jl_men(const std::string& folder, int32_t window, const std::string& skin, int32_t colour);
void guanyu_(const std::string& folder, int32_t window, const std::string& skin, int32_t colour,
             const std::string& version, const std::string& title);
void so_lrc(const std::string& folder, int32_t window, const std::string& skin, const std::string& song,
            const std::string& title, const std::string& singer, int32_t colour);

// Player.so
void Download(const std::string& skin, const std::string& song_folder, int32_t colour);
void MP3tag_Main(const std::string& song, const std::string& duration, const std::string& bitrate);
void MyUserio(const std::string& folder, int32_t window, const std::string& skin, int32_t colour, int32_t x, int32_t y);
void kgso_tx(int32_t window, const std::string& singer, const std::string& song, const std::string& folder);

}  // namespace companion
