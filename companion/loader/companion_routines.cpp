#include "companion/loader/companion_routines.h"

#include "companion/companion_abi.h"
#include "companion/loader/companion_library.h"

namespace companion {

namespace {

std::string copied(const char* answer) { return answer ? std::string(answer) : std::string(); }

template <class Function, class... Arguments>
std::string ask(CompanionLibrary& library, const char* name, Arguments... arguments) {
    auto routine = library.bind<Function>(name);
    return routine ? copied(routine(arguments...)) : std::string();
}

template <class Function, class... Arguments>
void open_window(CompanionLibrary& library, const char* name, Arguments... arguments) {
    if (auto routine = library.bind<Function>(name)) routine(arguments...);
}

}  // namespace

std::string sousou(const std::string& keyword, int32_t page) {
    return ask<CompanionSearch>(catalogue_library(), "sousou", keyword.c_str(), page);
}
std::string djkk_so(const std::string& keyword, int32_t page) {
    return ask<CompanionSearch>(catalogue_library(), "djkk_so", keyword.c_str(), page);
}
std::string So_qqmusic(const std::string& keyword, int32_t page) {
    return ask<CompanionSearch>(catalogue_library(), "So_qqmusic", keyword.c_str(), page);
}
std::string kuwo_so(const std::string& keyword, int32_t page) {
    return ask<CompanionSearch>(catalogue_library(), "kuwo_so", keyword.c_str(), page);
}
std::string kg_sokeyword() { return ask<CompanionList>(catalogue_library(), "kg_sokeyword"); }
std::string kg_somi() { return ask<CompanionList>(catalogue_library(), "kg_somi"); }
std::string kgnew(int32_t page) { return ask<CompanionChart>(catalogue_library(), "kgnew", page); }
std::string kg_bsp(int32_t page) { return ask<CompanionChart>(catalogue_library(), "kg_bsp", page); }
std::string kgjx(const std::string& hash) { return ask<CompanionResolve>(catalogue_library(), "kgjx", hash.c_str()); }
std::string kg_hashurl(const std::string& hash) {
    return ask<CompanionResolve>(catalogue_library(), "kg_hashurl", hash.c_str());
}
std::string djkk_jx(const std::string& id) { return ask<CompanionResolve>(catalogue_library(), "djkk_jx", id.c_str()); }

int32_t GetVocaltract(int32_t stream, int32_t& left, int32_t& right) {
    auto routine = audio_library().bind<CompanionLevels>("GetVocaltract");
    return routine ? routine(stream, &left, &right) : 0;
}

void Setting(const std::string& folder, int32_t window, const std::string& skin, int32_t colour) {
    open_window<CompanionWindow>(audio_library(), "Setting", folder.c_str(), window, skin.c_str(), colour);
}
void S_theme(const std::string& folder, int32_t window, const std::string& skin, int32_t colour) {
    open_window<CompanionWindow>(audio_library(), "S_theme", folder.c_str(), window, skin.c_str(), colour);
}
void jl_men(const std::string& folder, int32_t window, const std::string& skin, int32_t colour) {
    open_window<CompanionWindow>(audio_library(), "jl_men", folder.c_str(), window, skin.c_str(), colour);
}
void guanyu_(const std::string& folder, int32_t window, const std::string& skin, int32_t colour,
             const std::string& version, const std::string& title) {
    open_window<CompanionAbout>(audio_library(), "guanyu_", folder.c_str(), window, skin.c_str(), colour,
                                version.c_str(), title.c_str());
}
void so_lrc(const std::string& folder, int32_t window, const std::string& skin, const std::string& song,
            const std::string& title, const std::string& singer, int32_t colour) {
    open_window<CompanionLyricSearch>(audio_library(), "so_lrc", folder.c_str(), window, skin.c_str(), song.c_str(),
                                      title.c_str(), singer.c_str(), colour);
}

void Download(const std::string& skin, const std::string& song_folder, int32_t colour) {
    open_window<CompanionDownload>(player_library(), "Download", skin.c_str(), song_folder.c_str(), colour);
}
void MP3tag_Main(const std::string& song, const std::string& duration, const std::string& bitrate) {
    open_window<CompanionTags>(player_library(), "MP3tag_Main", song.c_str(), duration.c_str(), bitrate.c_str());
}
void MyUserio(const std::string& folder, int32_t window, const std::string& skin, int32_t colour, int32_t x,
              int32_t y) {
    open_window<CompanionUser>(player_library(), "MyUserio", folder.c_str(), window, skin.c_str(), colour, x, y);
}
void kgso_tx(int32_t window, const std::string& singer, const std::string& song, const std::string& folder) {
    open_window<CompanionSingerPicture>(player_library(), "kgso_tx", window, singer.c_str(), song.c_str(),
                                        folder.c_str());
}

}  // namespace companion
