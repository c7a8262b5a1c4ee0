// The map screen's definition ("mapctrl"): the hotspot size, the numbered
// points and the page and map buttons, read from definition lines. A pure
// reader: it takes the lines and gives the definition and what was wrong.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace screens {

constexpr int32_t kMapPoints = 99;        // points 1-99: a page picture is named by two digits
constexpr int32_t kMapButtonSlots = 10;   // the button table; 0-2 and 4-5 are used

// The buttons: 0-2 on a page, 4-5 on the map.
enum MapButton : int32_t {
    kMapBack = 0,
    kMapExit = 1,
    kMapNext = 2,
    kMapExit2 = 4,
    kMapNext2 = 5,
};

struct MapButtonRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;   // right and bottom outside
    bool defined = false;
    bool contains(int32_t x, int32_t y) const { return defined && x >= left && x < right && y >= top && y < bottom; }
};

struct MapPoint {
    int32_t x = 0, y = 0;
    bool defined = false;
};

struct MapDefinition {
    int32_t hotspotWidth = 0, hotspotHeight = 0;   // "SIZE"
    std::array<MapPoint, kMapPoints + 1> points;   // [n] is point n; [0] unused
    std::array<MapButtonRect, kMapButtonSlots> buttons;
    // The point's hotspot: x <= mouse x < x + width, y <= mouse y < y + height.
    bool pointContains(int32_t n, int32_t x, int32_t y) const;
};

// Reads the definition's lines in order. Lines it cannot use are left out and
// described in problems (the line's text, then why).
MapDefinition readMapDefinition(const std::vector<std::string>& lines, std::vector<std::string>& problems);

}  // namespace screens
