// Spreading independent glyph renders over the cores. Work is handed out in
// chunks from one counter; every item is written by exactly one worker, so the
// result does not depend on how many workers ran or in which order.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace text {

struct ChunkQueue {
    std::atomic<int32_t> next{0};
    int32_t count = 0;
    int32_t chunk = 1;
    // Takes the next chunk [first, last); false when all are taken.
    bool take(int32_t& first, int32_t& last) {
        first = next.fetch_add(chunk);
        if (first >= count) return false;
        last = std::min(first + chunk, count);
        return true;
    }
};

// Runs worker() on `threads` threads (the caller is one of them) and waits for all.
template <typename Worker>
void runWorkers(int32_t threads, Worker worker) {
    std::vector<std::thread> helpers;
    for (int32_t i = 1; i < threads; ++i) helpers.emplace_back(worker);
    worker();
    for (std::thread& t : helpers) t.join();
}

}  // namespace text
