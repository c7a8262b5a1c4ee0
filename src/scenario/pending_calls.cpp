// The record of calls to handlers whose screens are not built yet
// (declared in engine/engine.h beside the Engine value that keeps it).
#include "engine/engine.h"

#include <algorithm>
#include <cstdio>

void notBuilt(Engine& engine, const char* handler) {
    constexpr size_t kMaxPendingCalls = 4096;   // enough to see the pattern of a run
    if (engine.pendingCalls.size() < kMaxPendingCalls) engine.pendingCalls.emplace_back(handler);
}

void notBuiltOnce(Engine& engine, const char* handler) {
    const auto& calls = engine.pendingCalls;
    if (std::find(calls.begin(), calls.end(), handler) == calls.end()) notBuilt(engine, handler);
}
