// State of the title-specific screens of game mode 4: the status screen and
// the map screen, and the canvas they share when the game screen is not the
// size they are laid out for.
#pragma once

#include <array>
#include <cstdint>

#include "screens/map_points.h"
#include "text/text_state.h"

namespace screens {

// The title-specific screens are laid out for a screen of this size.
constexpr int32_t kTitleLayoutWidth = 1280;
constexpr int32_t kTitleLayoutHeight = 720;

// A game screen of another size draws the layout into this canvas, which is
// then stretched over the game screen.
struct LayoutCanvas {
    int32_t drawable = -1;
};

enum StatusPart : int32_t {
    kStatusHighlight1, kStatusHighlight2, kStatusHighlight3,   // "sys_cs_a2", "sys_cs_b2", "sys_cs_c2"
    kStatusCellMarked, kStatusCellMarkedBlink,                 // "sys_cs_d1", "sys_cs_d2"
    kStatusCell, kStatusCellBlink,                             // "sys_cs_e1", "sys_cs_e2"
    kStatusParts,
};

struct StatusScreenState {
    int32_t statusHover = 0;   // 0 none, 1-3 the training under the mouse
    int32_t statusFade = 0;    // 0 not fading; counts up from 1 after a training is picked
    text::WindowPicture base;  // "sys_cs_base" with the trainings and the filled cells drawn in
    std::array<text::WindowPicture, kStatusParts> parts;
};

// The map's button pictures, normal and hovered.
enum MapButtonPicture : int32_t {
    kMapBackPicture, kMapBackHoverPicture, kMapExitPicture, kMapExitHoverPicture, kMapNextPicture,
    kMapNextHoverPicture, kMapButtonPictures,
};

constexpr int32_t kMapHoverButtonFirst = 200;   // mapHover 200 + b: button b

struct MapScreenState {
    MapDefinition definition;
    int32_t mapHover = 0;       // 0 none, 1-99 a point, 200 + b a button
    bool pageView = false;      // a page is shown instead of the map
    int32_t currentPage = 0;
    text::WindowPicture base;        // "map_base1" or the page shown
    text::WindowPicture highlight;   // "map_base2": the hovered point's hotspot is copied from it
    std::array<text::WindowPicture, kMapButtonPictures> buttons;
};

enum TitleScreenKind : int32_t { kTitleScreenNone = 0, kTitleScreenStatus = 1, kTitleScreenMap = 2 };

struct TitleScreenState {
    TitleScreenKind kind = kTitleScreenNone;
    StatusScreenState status;
    MapScreenState map;
    LayoutCanvas canvas;
};

}  // namespace screens
