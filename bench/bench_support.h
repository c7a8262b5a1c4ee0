// What every benchmark shares: timing the fastest of several runs, and the
// memcpy yardstick that each figure is reported against ("x_memcpy"), always
// measured in the same run so that a loaded or slow machine moves both.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

// The fastest of several runs of fn, in seconds.
template <typename Fn>
double fastest(int runs, Fn fn) {
    using Clock = std::chrono::steady_clock;
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Seconds for one memcpy of bytes between two buffers, the fastest of runs.
inline double memcpySeconds(size_t bytes, int runs = 50) {
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    return fastest(runs, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
}

// Reports seconds (one unit of the benchmark's work) as a ratio to a memcpy
// of baselineBytes, with the yardstick's own speed beside it.
inline void reportAgainstMemcpy(benchmark::State& state, double seconds, size_t baselineBytes) {
    double copy = memcpySeconds(baselineBytes);
    state.counters["x_memcpy"] = seconds / copy;
    state.counters["memcpy_MB/s"] = double(baselineBytes) / copy / 1e6;
}

// Times work against a memcpy of bytes, alternating the two so that both see
// the same load on the machine, and reports x_memcpy, ms and memcpy_ms.
template <typename Fn>
void reportInterleavedAgainstMemcpy(benchmark::State& state, size_t bytes, Fn work) {
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    double copy = 1e9, best = 1e9;
    for (int i = 0; i < 20; ++i) {
        copy = std::min(copy, fastest(4, [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        }));
        best = std::min(best, fastest(4, work));
    }
    state.counters["x_memcpy"] = best / copy;
    state.counters["ms"] = best * 1e3;
    state.counters["memcpy_ms"] = copy * 1e3;
}

}  // namespace bench
