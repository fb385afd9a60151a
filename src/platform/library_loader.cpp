#include "platform/library_loader.h"

#include <dlfcn.h>

namespace platform {

std::optional<LibraryHandles> open_libraries(std::initializer_list<const char*> files) {
    LibraryHandles handles;
    for (const char* file : files) {
        void* handle = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) return std::nullopt;
        handles.push_back(handle);
    }
    return handles;
}

void* find_function(const LibraryHandles& handles, const char* name) {
    for (void* handle : handles)
        if (void* function = dlsym(handle, name)) return function;
    return nullptr;
}

}  // namespace platform
