// Start-up cost of the skin package: loading a 2 MB package of 150 entries
// and fetching every entry's payload (unscramble and inflate each time).
#include "framework/skin_package.h"

#include "platform/file_io.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

constexpr int entry_count = 150;
constexpr size_t payload_bytes = 2 * 1000 * 1000 / entry_count;

std::string entry_name(int i) { return "\\win\\02\\skin_" + std::to_string(i) + ".png"; }

// Pictures are already compressed, so random payloads keep the package at 2 MB.
const std::string& package_image() {
    static const std::string image = [] {
        std::mt19937 random(7);
        SkinPackage package;
        for (int i = 0; i < entry_count; ++i) {
            std::string payload(payload_bytes, '\0');
            for (char& c : payload) c = static_cast<char>(random());
            package.add_entry(entry_name(i), SkinPackage::pack_payload(payload));
        }
        return package.save_bytes();
    }();
    return image;
}

void load_bytes(benchmark::State& state) {
    const std::string& image = package_image();
    for (auto _ : state) {
        SkinPackage package;
        benchmark::DoNotOptimize(package.load_bytes(image));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(load_bytes)->Unit(benchmark::kMillisecond);

void load_file(benchmark::State& state) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "skin_package_bench.skn";
    platform::write_file_atomic(file, package_image());
    for (auto _ : state) {
        SkinPackage package;
        benchmark::DoNotOptimize(package.load_file(file));
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package_image().size()));
}
BENCHMARK(load_file)->Unit(benchmark::kMillisecond);

void fetch_every_entry_by_name(benchmark::State& state) {
    SkinPackage package;
    package.load_bytes(package_image());
    for (auto _ : state) {
        for (int i = 0; i < entry_count; ++i) {
            benchmark::DoNotOptimize(package.entry_data({.name = entry_name(i)}));
        }
    }
    state.SetItemsProcessed(state.iterations() * entry_count);
}
BENCHMARK(fetch_every_entry_by_name)->Unit(benchmark::kMillisecond);

void load_file_and_fetch_every_entry(benchmark::State& state) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "skin_package_bench_all.skn";
    platform::write_file_atomic(file, package_image());
    for (auto _ : state) {
        SkinPackage package;
        package.load_file(file);
        for (int i = 0; i < entry_count; ++i) {
            benchmark::DoNotOptimize(package.entry_data({.name = entry_name(i)}));
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(load_file_and_fetch_every_entry)->Unit(benchmark::kMillisecond);

}  // namespace
