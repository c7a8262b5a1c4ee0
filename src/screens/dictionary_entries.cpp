/*
 * Turns the definition's lines and a test for registered entries into the numbers the dictionary
 * screen works with, keeping no state between calls. The maximum read from the head bounds both
 * searches, for the first entry and for the neighbouring one. An entry's number leads through its
 * heading to its text lines, whose count sets the text height. From that height scrollLimit gives
 * the range that dragging and the knob share, so the two conversions stay in step.
 */
#include "screens/dictionary_entries.h"

#include <algorithm>
#include <cstdio>

#include "data/definition_text.h"

namespace screens {

namespace {

// Holds each of 1-50 once. firstEntryShown tests from the left, so an earlier place means a higher
// priority.
constexpr int32_t kFirstEntryOrder[kFirstEntryOrderSize] = {
    23, 10, 24, 22, 14, 6,  2,  39, 13, 7,  9,  41, 21, 12, 25, 8,  30, 3,  18, 29, 40, 38, 26, 28, 15,
    4,  1,  31, 33, 32, 34, 11, 5,  16, 42, 27, 37, 36, 43, 35, 17, 45, 44, 19, 20, 46, 47, 48, 49, 50,
};

constexpr int32_t kDragTop = 68;     // the bar's region starts here
constexpr int32_t kKnobTop = 60;

bool isHeading(const std::string& line) { return !line.empty() && line[0] == ':'; }

// Upper-cased, so "max" and "MAX" are the same key.
std::string key(const std::string& line) { return data::upperCase(data::field(line, 0)); }

}  // namespace

int32_t readDictionaryMax(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    size_t head = std::min(lines.size(), size_t(kDictionaryMaxLines));
    for (size_t i = 0; i < head; ++i) {
        // The first MAX decides; a later one is not looked at.
        if (key(lines[i]) != "MAX") continue;
        bool exists = false;
        data::fieldView(lines[i], 1, &exists);
        int32_t max = data::numberField(lines[i], 1);
        if (!exists) problems.push_back("MAX without a number");
        std::string given = "MAX " + std::to_string(max);
        if (max > kDictionaryEntryLimit)
            problems.push_back(given + ": entries past " + std::to_string(kDictionaryEntryLimit) + " have no flag");
        if (max > kFirstEntryOrderSize)
            problems.push_back(given + ": the first entry is chosen among entries 1-" +
                               std::to_string(kFirstEntryOrderSize));
        // MAX 600 adds both range problems and gives 499. A negative number becomes 0 with no
        // problem reported.
        return std::clamp(max, 0, kDictionaryEntryLimit);
    }
    problems.push_back("no MAX among the first " + std::to_string(kDictionaryMaxLines) + " lines");
    return 0;
}

void findUnknownDictionaryKeys(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    for (const std::string& line : lines) {
        // Stops at the first heading, so entry texts are never taken for keys.
        if (isHeading(line)) return;
        std::string k = key(line);
        if (line.empty() || line[0] == ';' || k == "MAX" || k.rfind("#RULE", 0) == 0) continue;
        problems.push_back("\"" + line + "\": unknown key " + k);
    }
}

std::string entryHeading(int32_t n) {
    char text[16];
    // Entry 7 gives ":007". Sixteen bytes hold the colon, the longest 32-bit number and the
    // terminator.
    std::snprintf(text, sizeof text, ":%03d", n);
    return text;
}

bool findEntryText(const std::vector<std::string>& lines, int32_t n, std::vector<std::string>& text) {
    text.clear();
    std::string heading = entryHeading(n);
    // The whole line must equal the heading, so a trailing space prevents a match. Of two equal
    // headings the first is used.
    auto at = std::find(lines.begin(), lines.end(), heading);
    if (at == lines.end()) return false;
    // Blank lines are kept as part of the text.
    for (++at; at != lines.end() && !isHeading(*at); ++at) text.push_back(*at);
    return true;
}

int32_t firstEntryShown(int32_t max, const EntryRegistered& registered) {
    int32_t count = std::clamp(max, 0, kFirstEntryOrderSize);
    for (int32_t i = 0; i < count; ++i)
        if (registered(kFirstEntryOrder[i])) return kFirstEntryOrder[i];
    return 0;
}

int32_t nearestRegistered(int32_t current, int32_t max, int32_t step, const EntryRegistered& registered) {
    if (max <= 0) return current;
    // An entry outside 1 .. max counts from the end it lies beyond.
    int32_t k = std::clamp(current, 0, max + 1);
    // With max 5 and current 5, step +1 tries 1, 2, 3, 4 and finally 5 itself. With max 50, a
    // current of 600 starts from 51, so step -1 tries 50 first and step +1 wraps to 1.
    for (int32_t i = 0; i < max; ++i) {
        k += step;
        if (k < 1) k = max;
        if (k > max) k = 1;
        if (registered(k)) return k;
    }
    return current;
}

// 19 lines of 30 pixels make exactly 570 and give 0; 20 lines give 30.
int32_t scrollLimit(int32_t textHeight) { return std::max(textHeight - kDictionaryWindowHeight, 0); }

int32_t dragOffset(int32_t mouseY, int32_t textHeight) {
    // With limit 330, y 323 gives 255 * 330 / 510 = 165. The 64-bit product can't overflow for a
    // far-off mouse position, and the clamp below handles positions beyond the track.
    int64_t offset = (int64_t(mouseY) - kDragTop) * scrollLimit(textHeight) / kDictionaryTrack;
    return int32_t(std::clamp<int64_t>(offset, 0, scrollLimit(textHeight)));
}

int32_t knobY(int32_t scrollOffset, int32_t textHeight) {
    int32_t limit = scrollLimit(textHeight);
    // The reverse of the drag: offset 165 of 330 puts the knob at 60 + 255 = 315. Testing the
    // limit first avoids dividing by zero when the text fits.
    return limit > 0 ? kKnobTop + scrollOffset * kDictionaryTrack / limit : kKnobTop;
}

}  // namespace screens
