// State of the selection tree (game mode 9): the definition read at opening,
// the level shown with its pictures, and the return point that a scene
// replay comes back to.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/selection_tree_nodes.h"
#include "text/text_state.h"

namespace screens {

enum TreeLevel : int32_t { kLevelChapters = 0, kLevelBranches = 1, kLevelScenes = 2 };

// What the pointer is on: 0 nothing, 1 + n node n, or one of these.
enum TreeHover : int32_t {
    kTreeHoverNone = 0,
    kTreeHoverExit = 100,
    kTreeHoverPageLeft = 101,
    kTreeHoverPageRight = 102,
    kTreeHoverPageFirst = 103,   // 103 ... 112: page buttons 1-10
};

// Where the tree was left for a scene, and the screen it showed.
struct TreeReturnPoint {
    std::string script;
    int32_t nesting = 0;
    int32_t position = 0;
    int32_t level = kLevelChapters;
    std::array<int32_t, 2> choices{-1, -1};   // node chosen at levels 0 and 1
    int32_t page = 0;
};

struct SelectionTreeState {
    bool open = false;
    TreeDefinition tree;
    std::vector<bool> passed;                   // per node, from its E flag at opening
    int32_t level = kLevelChapters;
    std::array<int32_t, 2> choices{-1, -1};
    int32_t page = 0;
    int32_t pageCount = 0;                      // 0: the chapter has no dividers
    std::vector<int32_t> shown;                 // node indices of the level (and page) shown
    int32_t hovered = kTreeHoverNone;
    TreeReturnPoint returnPoint;
    // The level's background with its labels drawn in, and its variants.
    text::WindowPicture background, hoverPicture, mask;
    text::WindowPicture exit, exitHover;
    text::WindowPicture pageLeft, pageLeftHover, pageRight, pageRightHover;
    std::array<text::WindowPicture, kTreePageButtons> pageButtons, pageButtonsHover;
};

}  // namespace screens
