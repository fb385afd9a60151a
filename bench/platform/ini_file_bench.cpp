// Reading keys from a settings file of typical size, through the file each
// time as the program does.
#include "platform/ini_file.h"

#include "platform/file_io.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path make_ini_file(int sections, int keys_per_section) {
    std::string text;
    for (int s = 0; s < sections; ++s) {
        text += "[Section" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < keys_per_section; ++k)
            text += "Key" + std::to_string(k) + "=value " + std::to_string(s * 1000 + k) + "\r\n";
    }
    auto file = std::filesystem::temp_directory_path() / "player-ini-bench.ini";
    platform::write_file_atomic(file, text);
    return file;
}

// 1000 reads over a 200-key file (4 sections of 50 keys).
void ReadThousandKeysFrom200KeyFile(benchmark::State& state) {
    auto file = make_ini_file(4, 50);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            int key = i % 200;
            auto value = platform::ini_read(file, "Section" + std::to_string(key / 50), "Key" + std::to_string(key % 50));
            benchmark::DoNotOptimize(value);
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(ReadThousandKeysFrom200KeyFile)->Unit(benchmark::kMillisecond);

void WriteOneKeyIn200KeyFile(benchmark::State& state) {
    auto file = make_ini_file(4, 50);
    int i = 0;
    for (auto _ : state) platform::ini_write(file, "Section3", "Key49", std::to_string(i++));
    std::filesystem::remove(file);
}
BENCHMARK(WriteOneKeyIn200KeyFile)->Unit(benchmark::kMicrosecond);

}  // namespace
