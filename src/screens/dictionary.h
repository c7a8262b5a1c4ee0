// The dictionary screen.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

constexpr int32_t kDictionaryFlagFirst = 500;   // E(500 + n): dictionary entry n is registered
constexpr int32_t kDictionaryMaxEntry = 499;    // the last entry whose flag lies in the E bank

// DICT n: 0 opens the dictionary, n > 0 registers entry n (V100 tells the
// script whether it was new). False when n names no entry.
bool dictionaryEntry(Engine& engine, int32_t n);
void dictionaryFrame(Engine& engine);
void dictionaryClick(Engine& engine);
void dictionaryRelease(Engine& engine);
void dictionaryHover(Engine& engine);
void dictionaryWheel(Engine& engine);
void closeDictionary(Engine& engine);

}  // namespace screens
