#include "platform/graphics/font_registry.h"

#include "platform/code_page.h"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace platform {
namespace {

// Families that stand in for the Windows CJK default, best first.
constexpr const char* kCjkSans[] = {"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC",
                                    "Noto Sans SC", "Source Han Sans SC", "Droid Sans Fallback"};

struct Registry {
    std::mutex mutex;
    std::set<std::string> installed;        // folded names of every installed family
    std::set<std::string> private_fonts;    // folded names of added families
    std::map<std::string, std::string> aliases;  // folded name -> installed family
    std::atomic<uint64_t> generation{0};

    Registry() {
        FcInit();
        collect(FcSetSystem, installed);
        for (const char* family : kCjkSans) {
            if (installed.count(ascii_lowered(family))) {
                aliases[ascii_lowered("微软雅黑")] = family;
                aliases[ascii_lowered("Microsoft YaHei")] = family;
                break;
            }
        }
    }

    static void collect(FcSetName which, std::set<std::string>& names) {
        FcFontSet* set = FcConfigGetFonts(FcConfigGetCurrent(), which);
        if (!set) return;
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                names.insert(ascii_lowered(reinterpret_cast<const char*>(family)));
            }
        }
    }

    bool add_file(const std::string& path) {
        std::lock_guard lock(mutex);
        FcConfig* config = FcConfigGetCurrent();
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) return false;
        bool found = false;
        FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                path != reinterpret_cast<const char*>(file)) {
                continue;
            }
            found = true;
            FcChar8* family = nullptr;
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                private_fonts.insert(ascii_lowered(reinterpret_cast<const char*>(family)));
            }
        }
        ++generation;
        return found;
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void load_installed_fonts() { registry(); }

std::optional<ResolvedFamily> resolve_font_family(std::string_view utf8_family) {
    if (utf8_family.empty()) return std::nullopt;
    Registry& r = registry();
    const std::string folded = ascii_lowered(utf8_family);
    std::lock_guard lock(r.mutex);
    if (r.installed.count(folded)) return ResolvedFamily{std::string(utf8_family), FontScope::Installed};
    if (auto alias = r.aliases.find(folded); alias != r.aliases.end()) {
        return ResolvedFamily{alias->second, FontScope::Installed};
    }
    if (r.private_fonts.count(folded)) return ResolvedFamily{std::string(utf8_family), FontScope::Private};
    return std::nullopt;
}

bool add_private_font_file(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    return registry().add_file(path.string());
}

bool add_private_font_memory(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return false;
    // The font engine reads fonts from files: keep the bytes in an anonymous
    // in-memory file that lives as long as the process.
    const int fd = memfd_create("private-font", 0);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    const bool added = registry().add_file("/proc/self/fd/" + std::to_string(fd));
    if (!added) close(fd);
    return added;
}

void set_family_alias(std::string_view from, std::string_view to) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.installed.count(ascii_lowered(to))) r.aliases[ascii_lowered(from)] = std::string(to);
}

uint64_t font_registry_generation() { return registry().generation.load(); }

}  // namespace platform

// Fontconfig, Pango and their helpers keep caches for the life of the process
// and never free them; leak checking under the sanitizers skips those.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libcairo.so\n"
           "leak:libfreetype.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libglib-2.0.so\n";
}
