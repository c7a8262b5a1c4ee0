// State of the dictionary screen (overlay 6).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/title_screen_state.h"
#include "text/text_state.h"

namespace screens {

// The screen's regions; dictHover names the one under the mouse.
enum DictionaryRegion : int32_t {
    kDictNothing = 0,
    kDictScrollBar = 1,
    kDictPrevious = 2,
    kDictNext = 3,
    kDictClose = 4,
    kDictScrollUp = 5,
    kDictScrollDown = 6,
    kDictRegions = 7,
};

enum DictionaryScroll : int32_t { kScrollNone = 0, kScrollUp = 1, kScrollDown = 2, kScrollDragging = 3 };

struct DictionaryState {
    int32_t currentEntry = 0;   // the entry shown; 0 none yet (kept between openings)
    std::vector<std::string> lines;   // "mon_dic" as it was when the screen opened
    int32_t max = 0;                  // entries 1 ... max
    text::WindowPicture base;         // "sys_mp_base" with the six normal pictures drawn in
    std::array<text::WindowPicture, kDictRegions> hovered;   // [region]; [1] is the knob "SYS_MP_CUR"
    text::WindowPicture entryPicture;   // "mondic" + three digits
    text::WindowPicture textPicture;    // the entry's lines, 30 pixels apart
    int32_t textHeight = 0;
    int32_t scrollOffset = 0;
    int32_t dictHover = kDictNothing;
    int32_t scrollMode = kScrollNone;
    LayoutCanvas canvas;
};

}  // namespace screens
