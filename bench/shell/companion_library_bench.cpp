// The cost of reaching a companion routine once it is bound: every search
// page, chart load and stream resolution goes through this lookup, from up
// to six threads at once.
#include "companion/loader/companion_library.h"
#include "platform/program_path.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A library that is not there: every lookup after the first hits the cache.
CompanionLibrary& missing_library() {
    static CompanionLibrary library = [] {
        platform::set_program_folder(std::filesystem::temp_directory_path() / "player-bench-no-companions");
        return CompanionLibrary("\\lib\\missing.so");
    }();
    return library;
}

void BM_BoundRoutineLookup(benchmark::State& state) {
    CompanionLibrary& library = missing_library();
    library.routine("sousou");
    for (auto _ : state) benchmark::DoNotOptimize(library.routine("sousou"));
}
BENCHMARK(BM_BoundRoutineLookup)->Threads(1)->Threads(6);

}  // namespace
