// The stand-in catalogue library fetching a 10 MB search answer (about
// 130,000 rows) from the catalogue service on 127.0.0.1, as a search
// worker calls it: from the call to the answer in the worker's hands. The
// part of a search before the answer arrives (see search_bench).
#include <benchmark/benchmark.h>

#include "companion/catalogue_service_fixture.h"
#include "companion/loader/companion_routines.h"
#include "platform/program_path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

void BM_StandInFetchOfLargeAnswer(benchmark::State& state) {
    catalogue_test::CatalogueService service{
        {.data_json = R"({"page_size": 10, "songs": [], "faults": [{"route": "sousou", "rows": 130000}]})"}};
    if (service.port() == 0) {
        state.SkipWithError("the catalogue service did not start");
        return;
    }
    // The stand-in reads its settings beside itself: a copy in a program folder of our own.
    std::string pattern = (std::filesystem::temp_directory_path() / "player-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    std::filesystem::create_directory(folder / "lib");
    std::filesystem::copy_file(std::string(PLAYER_PROGRAM_DIR) + "/lib/VidazAvavizi.so", folder / "lib/VidazAvavizi.so");
    std::ofstream(folder / "lib/VidazAvavizi.ini") << "[Service]\r\nBaseUrl=" << service.base_url() << "\r\n";
    platform::set_program_folder(folder);
    size_t bytes = 0;
    for (auto _ : state) bytes = companion::sousou("k", 1).size();
    if (bytes < 9'000'000) state.SkipWithError("the answer was not 10 MB");
    state.counters["answer_mb"] = static_cast<double>(bytes) / 1e6;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StandInFetchOfLargeAnswer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
