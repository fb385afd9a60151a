// Libraries opened on first use instead of linked: the loader maps and
// relocates a linked library and everything it needs before the first window,
// whether or not the start uses it.
#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

namespace platform {

// Handles of opened libraries, kept for the program's life.
using LibraryHandles = std::vector<void*>;

// Opens each file (by its versioned name) with the libraries it needs, its
// symbols kept out of the global scope; nullopt when one cannot be opened.
std::optional<LibraryHandles> open_libraries(std::initializer_list<const char*> files);

// The named function from the first of `handles` (or what it brought along) that has it; null when none has.
void* find_function(const LibraryHandles& handles, const char* name);

template <class Function>
bool find_function(const LibraryHandles& handles, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(find_function(handles, name));
    return function != nullptr;
}

// A table of the library's functions opened from `files` and filled by
// `fill(table, handles)`, which says whether everything was found (and set up).
template <class Library, class Fill>
std::optional<Library> load_library(std::initializer_list<const char*> files, Fill fill) {
    const std::optional<LibraryHandles> handles = open_libraries(files);
    Library library;
    if (!handles || !fill(library, *handles)) return std::nullopt;
    return library;
}

}  // namespace platform

// The members of a table of functions, named and typed as the library
// declares them, from an X-macro list of names: PLAYER_LIBRARY_POINTER
// declares one; PLAYER_LIBRARY_FIND finds one in a `fill` that has `library`,
// `handles` and `found` (false once one is missing).
#define PLAYER_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define PLAYER_LIBRARY_FIND(name) found = ::platform::find_function(handles, #name, library.name) && found;
