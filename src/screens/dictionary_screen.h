// Inside the dictionary: its layout, the pictures it composes and the entry it shows.
#pragma once

#include <cstdint>

#include "screens/dictionary_state.h"

struct Engine;

namespace screens {

// A region of the screen, from-to inclusive on both axes, and its pictures.
struct DictionaryRegionLayout {
    int32_t x1, x2, y1, y2;
    const char* picture;
    const char* hoveredPicture;
};

extern const DictionaryRegionLayout kDictionaryRegions[kDictRegions];

// The region under a layout position (kDictNothing when none).
int32_t dictionaryRegionAt(int32_t x, int32_t y);
// "sys_mp_base" with the six normal pictures drawn in; the hovered pictures.
void loadDictionaryPictures(Engine& engine);
void releaseDictionaryPictures(Engine& engine);
// Makes the entry's text picture and loads its picture; nothing changes when
// the entry is not in the kept lines.
void showDictionaryEntry(Engine& engine, int32_t n);

}  // namespace screens
