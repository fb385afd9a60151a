// The compose table's cache folder: which folder Xlib is given, and that it
// keeps its parsed table there when a user's program opens an input method.
#include "platform/window/sdl2/compose_cache.h"

#include "xvfb_session.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

TEST(ComposeCache, XlibIsGivenAFolderOfOursOnlyWhereItWouldKeepNone) {
    struct Case {
        const char* rule;
        ComposeCacheSetting setting;
        std::optional<std::string> expected;
    } cases[] = {
        {"the cache home", {nullptr, "/c", "/h", false, 1000}, "/c/player/compose"},
        {"its trailing slash dropped", {nullptr, "/c/", "/h", false, 1000}, "/c/player/compose"},
        {"no cache home: the one in the home folder", {nullptr, nullptr, "/h", false, 1000}, "/h/.cache/player/compose"},
        {"a relative cache home is ignored", {nullptr, "c", "/h", false, 1000}, "/h/.cache/player/compose"},
        {"an empty cache home is ignored", {nullptr, "", "/h", false, 1000}, "/h/.cache/player/compose"},
        {"the user named a folder", {"/mine", "/c", "/h", false, 1000}, std::nullopt},
        {"the user named none, on purpose", {"", "/c", "/h", false, 1000}, std::nullopt},
        {"Xlib's own folder exists", {nullptr, "/c", "/h", true, 1000}, std::nullopt},
        {"root: Xlib keeps no cache", {nullptr, "/c", "/h", false, 0}, std::nullopt},
        {"no home and no cache home", {nullptr, nullptr, nullptr, false, 1000}, std::nullopt},
        {"a relative home", {nullptr, nullptr, "h", false, 1000}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(compose_cache_folder(c.setting), c.expected) << c.rule;
}

enum ChildResult { Kept = 0, NoUser, NotNamed, NotPrivate, NoDisplay, NoInputMethod, NothingKept };

// In a child process, as a user other than root: names the folder, opens an
// input method as SDL does, and looks for Xlib's table in the folder.
int open_input_method_as_user(const std::string& home, const std::string& display) {
    constexpr uid_t nobody = 65534;
    if (geteuid() == 0 && (chown(home.c_str(), nobody, nobody) != 0 || setgroups(0, nullptr) != 0 ||
                           setgid(nobody) != 0 || setuid(nobody) != 0))
        return NoUser;
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    unsetenv("XCOMPOSECACHE");
    unsetenv("XCOMPOSEFILE");
    use_compose_cache();
    const std::string folder = home + "/.cache/player/compose";
    const char* named = std::getenv("XCOMPOSECACHE");
    if (!named || named != folder) return NotNamed;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || info.st_uid != geteuid() || (info.st_mode & 0077) != 0) return NotPrivate;

    if (!std::setlocale(LC_ALL, "C.UTF-8")) return NoInputMethod;
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return NoDisplay;
    XSetLocaleModifiers("");
    XIM method = XOpenIM(x, nullptr, nullptr, nullptr);
    if (!method) return NoInputMethod;
    XCloseIM(method);
    XCloseDisplay(x);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_regular_file() && entry.file_size() > 0) return Kept;
    return NothingKept;
}

TEST(ComposeCache, XlibKeepsItsParsedTableInTheNamedFolder) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(64, 64, false));
    char home_template[] = "/tmp/compose-home-XXXXXX";
    ASSERT_NE(mkdtemp(home_template), nullptr);
    const std::string home = home_template;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(open_input_method_as_user(home, x.display()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::filesystem::remove_all(home);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Kept);
}

}  // namespace
}  // namespace platform
