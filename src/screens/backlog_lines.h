// The backlog screen's text view: pages turned into display lines, and the
// arithmetic of the scroll position, the thumb and dragging. Pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/backlog_state.h"

namespace screens {

// Bytes one display line may take: (text width / font size) x 2 - 2, and never
// less than one two-byte character, so wrapping always moves on.
int32_t backlogWrapBytes(int32_t textWidth, int32_t fontSize);

// The text without its "[" ... "]" tags (a "[" only counts as a single-byte
// character; an unclosed tag runs to the end).
std::string withoutBacklogTags(const std::string& text);

// Appends the wrapped lines of one text: "\n" ends a line, a cut never splits
// a two-byte character, and a character that may not begin a line stays on
// the line before the cut.
void wrapBacklogText(const std::string& text, int32_t wrapBytes, std::vector<BacklogLine>& out);

// All display lines, oldest page first: blank lines, a header when the page
// has a speaker or voices, then the wrapped text.
std::vector<BacklogLine> buildBacklogLines(const std::vector<BacklogPage>& pages, int32_t blankLines,
                                           int32_t wrapBytes);

// The first display line shown for a scroll position (1 = the bottom).
int32_t backlogFirstLine(int32_t total, int32_t visible, int32_t position);
// The largest scroll position that still moves the view.
int32_t backlogLastPosition(int32_t total, int32_t visible);
// The thumb's offset down the track for the first shown line.
int32_t backlogThumbOffset(int32_t total, int32_t visible, int32_t first, int32_t travel);
// The scroll position for a thumb dragged t pixels down a track of this travel.
int32_t backlogDragPosition(int32_t total, int32_t visible, int32_t t, int32_t travel);

}  // namespace screens
