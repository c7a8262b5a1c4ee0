// State of the backlog: the recorded pages, the back-scroll's kept screen and
// the backlog screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/save_slot_file.h"
#include "text/text_state.h"

namespace screens {

constexpr int32_t kBacklogPageLimit = 300;   // pages kept before the oldest are dropped
constexpr int32_t kBacklogTrim = 50;         // pages dropped at once when the limit is passed
constexpr int32_t kBacklogRows = 20;         // rows of the backlog screen that can carry a voice button

// One recorded page: the page text, the background state, the sprite state and
// the speaker with the page's voices (the file layout's four texts).
using BacklogPage = data::BacklogPage;

// What the back-scroll puts back when it is left.
struct BackScrollKept {
    int32_t spriteCount = 0;
    std::vector<std::string> spriteNames;
    int32_t spriteLine = 0;
    std::string background;
    std::array<int32_t, 9> zoomWords{};   // S150..S158, the background zoom state
    std::string movie;                    // the movie background, when one was shown
    std::string speaker;
    uint32_t speakerColour = 0;
    int32_t namePlate = 0;
    std::string face;
    std::vector<std::string> lines;
    uint32_t lineColour = 0;
};

// A line of the backlog screen's text view.
struct BacklogLine {
    std::string text;                  // shown text (a header shows its speaker)
    bool header = false;               // ">" speaker "," voices: the top of a page
    std::vector<std::string> voices;   // a header's voices, one replay button per row from here on
};

// Elements of the backlog screen the pointer can be over.
enum BacklogElement : int32_t {
    kBacklogNothing = 0,
    kBacklogUp = 1,
    kBacklogDown = 2,
    kBacklogTrack = 3,
    kBacklogExit = 4,
    kBacklogVoiceRowFirst = 10,   // 10 + row: the voice button of a visible row
};

// The text of one shown row, rendered once while the row stays in view, so a
// scroll renders only the rows that come into view.
struct BacklogRowPicture {
    int32_t line = -1;   // the display line it shows; -1 none
    text::WindowPicture picture;
};

struct BacklogScreen {
    std::vector<BacklogLine> lines;
    int32_t visibleRows = 0;
    int32_t firstLine = 0;   // the display line in the top row
    std::array<std::string, kBacklogRows> rowVoices;
    std::array<BacklogRowPicture, kBacklogRows> rows;
    int32_t hovered = kBacklogNothing;
    bool dragging = false;
    int32_t thumbOffset = 0;
    text::WindowPicture background;   // "sys_bl_base" or the BLOG_DARK colour
    text::WindowPicture hoverMark;    // "sys_bl_om" (style 1)
};

struct BacklogState {
    std::vector<BacklogPage> pages;   // oldest first
    int32_t scrollPosition = 1;       // 1 the newest page or the bottom of the text view
    BackScrollKept kept;
    BacklogScreen screen;
};

}  // namespace screens
