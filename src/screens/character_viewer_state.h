// State of the character viewer (viewer type 4): what each position shows,
// the row captions, the controls' fade, the scroll of a tall sprite and the
// message window fed from the player's own text file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/character_viewer_definition.h"
#include "text/text_state.h"

namespace screens {

// One sprite position: indices into the character list and its variants.
struct CharacterChoice {
    int32_t character = 0, body = 0, face = 0;
};

enum CharacterDragAction : int32_t { kDragIdle = 0, kDragPressed = 5, kDragMoving = 6 };

// The viewer's pictures, loaded by name at opening.
struct CharacterViewerPictures {
    text::WindowPicture left, leftOn, item, itemOn, right, rightOn, hide, hideOn, back, backOn, panel;
    std::array<text::WindowPicture, kAxisPositions> axis, axisOn;
    text::WindowPicture textOff, textOn, textHover, window, windowOverlay, help, helpOn;
    text::WindowPicture dark;   // the "CHR_DARK" plate, the game screen's size
};

struct CharacterViewerState {
    bool open = false;
    CharacterViewerLayout layout;
    std::array<CharacterChoice, 1 + kAxisPositions> positions;   // 0 single and scroll mode; 1-3 axis mode
    int32_t axisSelection = 0;
    int32_t background = 0;
    std::array<text::WindowPicture, kViewerRows> rows;
    CharacterViewerPictures pictures;
    int32_t hideFade = 0;
    bool messageOn = false;
    std::vector<std::string> messageLines;
    int64_t messageStamp = 0;          // the file's time stamp when it was read; 0 none
    text::WindowPicture nameImage;
    int32_t scrollOffset = 0;
    int32_t scrollAction = kDragIdle;
    int32_t spriteHeight = 0;
    int32_t lastHoverY = 0;
};

}  // namespace screens
