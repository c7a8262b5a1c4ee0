// The dictionary's definition ("mon_dic") and the arithmetic of its screen:
// the entry count, an entry's text lines, which registered entry comes next,
// and the text window's scroll range. Pure: the registered entries come in
// as a test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace screens {

constexpr int32_t kDictionaryEntryLimit = 499;   // E(500 + n) must lie in the 1000-bit E bank
constexpr int32_t kFirstEntryOrderSize = 50;     // the first-entry order knows entries 1-50
constexpr int32_t kDictionaryMaxLines = 10;      // "MAX" stands among the first ten lines
constexpr int32_t kDictionaryLineHeight = 30;
constexpr int32_t kDictionaryTextWidth = 380;
constexpr int32_t kDictionaryWindowHeight = 570;   // the text shown at once
constexpr int32_t kDictionaryTrack = 510;          // the knob's travel and the drag's scale
// An entry's text picture holds at most this many lines (380 x 9000 pixels):
// a longer entry in the file would otherwise ask for any size of picture.
constexpr int32_t kDictionaryEntryLines = 300;

using EntryRegistered = std::function<bool(int32_t)>;

// MAX from the first ten lines, kept within 0 .. 499; problems say what was wrong.
int32_t readDictionaryMax(const std::vector<std::string>& lines, std::vector<std::string>& problems);
// Lines of the file's head (before the first entry heading) that are neither the
// header, a comment (kept as a text when it stands before the header) nor MAX.
void findUnknownDictionaryKeys(const std::vector<std::string>& lines, std::vector<std::string>& problems);
// The heading of entry n: ":" and n with three digits.
std::string entryHeading(int32_t n);
// Entry n's text lines: those after its heading up to the next non-empty line
// that begins with ":". False when the heading is missing.
bool findEntryText(const std::vector<std::string>& lines, int32_t n, std::vector<std::string>& text);
// The entry shown at the first opening: the first registered one among the
// first min(max, 50) values of the fixed order; 0 when none is.
int32_t firstEntryShown(int32_t max, const EntryRegistered& registered);
// The nearest registered entry before (step -1) or after (step +1) the current
// one, counting cyclically through max ... 1; the current one when no other is.
int32_t nearestRegistered(int32_t current, int32_t max, int32_t step, const EntryRegistered& registered);
// The largest scroll offset of a text of this height (0 when it fits).
int32_t scrollLimit(int32_t textHeight);
// The scroll offset for the mouse at y while the bar is dragged.
int32_t dragOffset(int32_t mouseY, int32_t textHeight);
// The knob's y for a scroll offset.
int32_t knobY(int32_t scrollOffset, int32_t textHeight);

}  // namespace screens
