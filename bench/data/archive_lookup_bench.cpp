// Looking a picture up by name in a big game: 200 000 names over ten picture
// archives, searched from the highest archive down as the engine does. The
// figure to read is ns per look-up; x_memcpy relates it to copying one
// 64-byte entry record in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

#include "bench_support.h"
#include "data/archive_index.h"

namespace {

constexpr int kArchives = 10;
constexpr int kNamesEach = 20000;

std::array<data::ArchiveIndex, kArchives> bigGame() {
    std::array<data::ArchiveIndex, kArchives> archives;
    for (int a = 0; a < kArchives; ++a) {
        for (int i = 0; i < kNamesEach; ++i) {
            data::ArchiveEntry entry;
            entry.name = "EV" + std::to_string(a) + "_" + std::to_string(i);
            entry.offset = i;
            archives[a].entries.push_back(entry);
        }
        data::indexEntryNames(archives[a]);
    }
    return archives;
}

void BM_PictureLookUp(benchmark::State& state) {
    static const auto archives = bigGame();
    std::mt19937 random(3);
    std::vector<std::string> wanted;
    for (int i = 0; i < 1024; ++i)   // names spread over every archive, some missing
        wanted.push_back("ev" + std::to_string(random() % (kArchives + 1)) + "_" + std::to_string(random() % kNamesEach));
    size_t k = 0;
    auto lookUp = [&] {
        const std::string& name = wanted[k++ & 1023];
        const data::ArchiveEntry* found = nullptr;
        for (int a = kArchives - 1; a >= 0 && !found; --a) found = data::findEntry(archives[a], name);
        benchmark::DoNotOptimize(found);
    };
    for (auto _ : state) lookUp();
    char from[64] = {1}, to[64];
    double copy = bench::fastest(200, [&] {
        std::memcpy(to, from, sizeof to);
        benchmark::ClobberMemory();
    });
    double time = bench::fastest(200, lookUp);
    state.counters["ns_per_lookup"] = time * 1e9;
    state.counters["x_memcpy"] = time / copy;
}
BENCHMARK(BM_PictureLookUp);

}  // namespace
