// The dictionary screen (overlay 6): entries the story registers with DICT,
// shown one at a time with a picture and a scrollable text.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

constexpr int32_t kDictionaryFlagFirst = 500;   // E(500 + n): dictionary entry n is registered

// DICT n: 0 opens the dictionary, n > 0 registers entry n (V100 tells the
// script whether it was new). False when n names no entry.
bool dictionaryEntry(Engine& engine, int32_t n);
// DICT 0 and the dictionary quick buttons. Nothing happens over another overlay.
void openDictionary(Engine& engine);
// Each frame: a held scroll button moves the text.
void dictionaryFrame(Engine& engine);
// Newly pressed mouse buttons (engine::kLeftButton, kRightButton bits).
void dictionaryClick(Engine& engine, int32_t pressed);
void dictionaryRelease(Engine& engine);
void dictionaryHover(Engine& engine);
void dictionaryWheel(Engine& engine);
void closeDictionary(Engine& engine);
// The composer's step for the screen.
void drawDictionary(Engine& engine);
// Makes the screen's drawables again after the kit lost them.
void remakeDictionaryDrawables(Engine& engine);

}  // namespace screens
