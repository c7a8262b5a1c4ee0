// The S variables that the engine gives a meaning to, by number.
#pragma once

namespace script {

constexpr int kForceTransitions = 3;      // S3: transitions run even in skip mode or with effects off
constexpr int kMessageWindowShown = 14;   // S14: the message window is shown
constexpr int kColourFilter = 15;         // S15: colour filter applied while pictures load
constexpr int kRefreshRate = 16;          // S16: the display's refresh rate in hertz
constexpr int kOverlayPlace = 18;         // S18: where the overlay picture is drawn (0, 1, 2)
constexpr int kNegative = 26;             // S26: bit 0 inverts pictures while they load
constexpr int kSpriteOrder = 50;          // S50: draw-order pattern of a sprite set
constexpr int kBringCount = 52;           // S52: how many bring scales BRING gave
constexpr int kLayoutY = 55;              // S55-S69: layout y table of sprite sets
constexpr int kLayoutX = 70;              // S70-S84: layout x table of sprite sets
constexpr int kSpriteOpacity = 95;        // S95-S99: opacity of set positions, times 256
constexpr int kSpriteOffsetX = 100;       // S100-S104: movement offset x of set positions, times 256
constexpr int kSpriteOffsetY = 105;       // S105-S109: movement offset y of set positions, times 256
constexpr int kBgMode = 150;              // S150: background mode (plain, zoom requested/active/ending, movie)
constexpr int kBgZoom = 151;              // S151: zoom in thousandths, times 256
constexpr int kBgPanSteps = 152;          // S152: frames left of a running pan
constexpr int kBgCentreX = 153;           // S153: picture point at the screen centre, times 256
constexpr int kBgCentreY = 154;           // S154
constexpr int kBgCanvasWidth = 155;       // S155: size of the zoom canvas
constexpr int kBgCanvasHeight = 156;      // S156
constexpr int kBgTargetX = 157;           // S157: end point of the running pan, times 256
constexpr int kBgTargetY = 158;           // S158
constexpr int kBgStepX = 159;             // S159: per-frame steps of the running pan, times 256
constexpr int kBgStepY = 160;             // S160
constexpr int kBgStepZoom = 161;          // S161
constexpr int kSpriteDefaultOpacity = 170;   // S170-S174: opacity given at placement
constexpr int kWindowX = 184;             // S184: message window position
constexpr int kWindowY = 185;             // S185
constexpr int kObjects = 200;             // S200 + 8i: object i (key, x, y, opacity, three spare values)
constexpr int kSavedSpriteCount = 807;    // S807: sprite count as a save keeps it

}  // namespace script
