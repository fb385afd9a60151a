#include "platform/library_loader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LibraryLoader, OpensOnlyWhenEveryFileOpens) {
    struct Case {
        std::initializer_list<const char*> files;
        bool opens;
    };
    const Case cases[] = {
        {{"libm.so.6"}, true},
        {{"libm.so.6", "libc.so.6"}, true},
        {{"libno-such-library.so.1"}, false},
        {{"libm.so.6", "libno-such-library.so.1"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::open_libraries(c.files).has_value(), c.opens);
}

// A table filled from the library: the pointers are the library's functions.
struct MathLibrary {
    decltype(&::cos) cos = nullptr;
    decltype(&::sqrt) sqrt = nullptr;
};

TEST(LibraryLoader, FillsTheTableFromTheOpenedLibraries) {
    const auto library = platform::load_library<MathLibrary>(
        {"libm.so.6"}, [](MathLibrary& library, const platform::LibraryHandles& handles) {
            bool found = true;
            found = platform::find_function(handles, "cos", library.cos) && found;
            found = platform::find_function(handles, "sqrt", library.sqrt) && found;
            return found;
        });
    ASSERT_TRUE(library.has_value());
    EXPECT_DOUBLE_EQ(library->cos(0.0), 1.0);
    EXPECT_DOUBLE_EQ(library->sqrt(16.0), 4.0);
}

TEST(LibraryLoader, MissingFunctionOrFailedSetUpGivesNoTable) {
    struct Case {
        const char* function;
        bool set_up;
    };
    for (const Case c : {Case{"no_such_function", true}, Case{"cos", false}}) {
        const auto library = platform::load_library<MathLibrary>(
            {"libm.so.6"}, [&](MathLibrary& library, const platform::LibraryHandles& handles) {
                return platform::find_function(handles, c.function, library.cos) && c.set_up;
            });
        EXPECT_FALSE(library.has_value()) << c.function;
    }
}

TEST(LibraryLoader, MissingFileGivesNoTableAndNoCall) {
    bool filled = false;
    const auto library = platform::load_library<MathLibrary>(
        {"libno-such-library.so.1"}, [&](MathLibrary&, const platform::LibraryHandles&) { return filled = true; });
    EXPECT_FALSE(library.has_value());
    EXPECT_FALSE(filled);
}

}  // namespace
