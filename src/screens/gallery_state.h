// State of the viewers: the open viewer's definition and its screen (pages,
// highlights, the full-screen picture view, the music room) and what a scene
// replay started from a viewer remembers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screens/viewer_definitions.h"

namespace screens {

constexpr int kViewerNumbers = 256;       // VIEWER takes a byte: the set remembered per viewer number
constexpr int32_t kHighlightFull = 16;    // a highlight's counter when the pointer is on it

// A picture of the viewer: the CPU-side master (owned unless cached) and its drawable.
struct ViewerPicture {
    int32_t image = -1;
    int32_t drawable = -1;
    int32_t width = 0, height = 0;
};

enum FullViewDirection : int32_t {
    kFullViewStill = 0,
    kFullViewUp = 1,      // "↑": starts at its bottom
    kFullViewDown = 2,    // "↓"
    kFullViewRight = 3,   // "→"
    kFullViewLeft = 4,    // "←"
    kFullViewZoom = 6,    // "□" or "◎"
};

// The full-screen view of one gallery item's pictures.
struct FullView {
    int32_t bigView = 0;          // 0 off, else counts 1-16 while the first picture grows out of the thumbnail
    int32_t item = 0;             // 1-50
    int32_t field = 0;            // the next field of the item to look at
    int32_t direction = kFullViewStill;
    int32_t zoomKind = 0;         // 0, 1 "□", 2 "◎"
    int32_t scrollState = 0;      // 1 while a scrolling picture moves with the pointer
    int32_t scrollX = 0, scrollY = 0, speedX = 0, speedY = 0;
    int32_t zoom = 0;             // per mille; 0 until the first zoom picture
    int32_t centreX = 0, centreY = 0;
    bool keepScrollPosition = false;
    ViewerPicture picture;        // owned
};

struct ViewerState {
    int32_t lastViewerNumber = 0;   // VIEWER 0 opens this one again
    bool open = false;
    ViewerDefinition definition;
    std::array<bool, kViewerTracks> trackLocked{};
    int32_t currentSet = 0;
    std::array<int32_t, kViewerNumbers> setMemory{};
    // Page pictures (owned), the caption and the digit strips.
    ViewerPicture base, selected, hover, caption, percentStrip, countStrip;
    std::array<ViewerPicture, kViewerTracks> trackPictures;
    int32_t viewerHoverCode = 0;
    int32_t reportedCode = 0;
    std::array<int32_t, kViewerItems> itemCounters{};
    std::array<int32_t, kViewerButtonSlots> buttonCounters{};
    std::array<int32_t, kViewerSets> setCounters{};
    std::array<int32_t, kViewerLinks> linkCounters{};
    int32_t currentTrack = 0;
    bool hideFlag = false;
    FullView full;
    // A scene replay started from a viewer, and where the scenario was when the viewer opened.
    bool replayFromViewer = false;
    std::string returnScript;
    int32_t returnPosition = 0;
    int32_t returnNesting = 0;
    std::string backgroundAtOpening;
    uint32_t drawCounter = 0;
};

}  // namespace screens
