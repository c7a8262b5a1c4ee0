// The character viewer's settings (viewer type 4 of "_view"): the background
// list, the characters with their bodies and faces, the modes and the layout
// of the rows. Pure: it reads the lines the viewer reader kept for type 4,
// with the E flags coming in as a test; its pure helpers step indices and
// compute the scroll and axis arithmetic.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screens/viewer_definitions.h"

namespace screens {

constexpr int32_t kViewerCharacterLimit = 40;   // "CHARA" pairs
// Axis mode appends the "なし" entry after them: the list has room for it even
// when all forty are given.
constexpr int32_t kViewerCharacterSlots = kViewerCharacterLimit + 1;
constexpr int32_t kViewerVariantLimit = 30;     // "BODY", "FACE" and "GRA" pairs
constexpr int32_t kViewerRows = 4;           // character, body, face, background
constexpr int32_t kAxisPositions = 3;

inline constexpr const char* kNobody = "\x82\xC8\x82\xB5";                  // なし
inline constexpr const char* kUnknown = "\x81\x48\x81\x48\x81\x48";         // ？？？

struct CharacterVariant {
    std::string caption, name;
};

struct ViewerCharacter {
    std::string caption, prefix;
    std::vector<CharacterVariant> bodies, faces;
};

struct CharacterViewerLayout {
    std::vector<CharacterVariant> backgrounds;   // caption, picture
    std::vector<ViewerCharacter> characters;
    bool axis = false;
    std::array<int32_t, kAxisPositions> axisX{};
    int32_t axisY = 0, axisWidth = 0, axisHeight = 0;
    bool scroll = false;
    std::array<int32_t, kViewerRows> fixed{};   // non-zero: the row is fixed (index + 1) and hidden
    int32_t panelX = 0, panelY = 0;
    int32_t textOffset = 0;
    bool dark = false;
    std::array<int32_t, 4> darkColour{};           // r, g, b, a
    ViewerRect textWindow;
    int32_t rowTop = 0, rowPitch = 0;
    int32_t leftX = 0, itemX = 0, rightX = 0, arrowWidth = 0;
};

using CharacterFlagSet = std::function<bool(int32_t)>;

// Reads the header's type-4 lines, the "GRA" background list and each set's
// lines (set s describes character s). "CONDITION" is tested as the line is
// read, so a later "BODY" or "FACE" line gives the character its variants
// again. Problems carry the stored line they come from.
CharacterViewerLayout readCharacterViewer(const ViewerDefinition& definition, const CharacterFlagSet& flagSet,
                                          std::vector<ViewerProblem>& problems);

// Sprite name of a character, body and face index: prefix + body name + face
// name, upper-cased; an index out of range adds nothing.
std::string characterSpriteName(const ViewerCharacter& character, int32_t body, int32_t face);
// One step (-1 or +1) through count entries, wrapping; 0 when there are none.
int32_t wrapStep(int32_t index, int32_t step, int32_t count);
// Scroll mode's drag: the offset for the pointer at y (the pointer at the
// bottom shows the sprite's top, at the top its bottom).
int32_t dragScrollOffset(int32_t y, int32_t screenHeight, int32_t spriteHeight);
// Axis mode's pull towards the left half while the controls show (fade 0) or
// are hidden (fade 100).
int32_t axisPulledX(int32_t x, int32_t screenWidth, int32_t fade);

}  // namespace screens
