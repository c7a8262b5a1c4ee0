// The dictionary's definition and arithmetic: MAX and its bounds, an entry's
// lines, the entry shown first, stepping through registered entries, scrolling.
#include <gtest/gtest.h>

#include <set>

#include "screens/dictionary_entries.h"

namespace {

using namespace screens;

// Turns a plain set of entry numbers into the predicate the lookups take. The set is captured by
// value, because the by-value parameter is gone once this function returns.
EntryRegistered among(std::set<int32_t> entries) {
    return [entries](int32_t n) { return entries.count(n) != 0; };
}

// One row of the MAX table. The name becomes the suffix of the gtest name, so it must be unique
// within the table and made of letters and digits.
struct MaxCase {
    const char* name;
    std::vector<std::string> lines;
    int32_t max;
    std::vector<std::string> problems;
};

class DictionaryMax : public ::testing::TestWithParam<MaxCase> {};

// The problem list is compared as a whole, text and order included, so a row with an empty list
// also proves that nothing was reported. MAX:-4 is such a row: it becomes 0 silently.
TEST_P(DictionaryMax, ComesFromTheFirstTenLinesWithinTheFlags) {
    const MaxCase& c = GetParam();
    std::vector<std::string> problems;
    EXPECT_EQ(readDictionaryMax(c.lines, problems), c.max);
    EXPECT_EQ(problems, c.problems);
}

// In TooLate, ten lines come before MAX, so MAX is the eleventh and is not read. In PastTheFlags
// the result is cut from 500 to 499, yet both reports quote the 500 that was written, with the
// flag limit first.
INSTANTIATE_TEST_SUITE_P(
    Lines, DictionaryMax,
    ::testing::Values(
        MaxCase{"Plain", {"#RULE_DIC", "MAX:42", ":001"}, 42, {}},
        MaxCase{"FirstOfTwo", {"MAX,3", "MAX:9"}, 3, {}},
        MaxCase{"TooLate", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "MAX:5"}, 0,
                {"no MAX among the first 10 lines"}},
        MaxCase{"Missing", {}, 0, {"no MAX among the first 10 lines"}},
        MaxCase{"WithoutNumber", {"MAX"}, 0, {"MAX without a number"}},
        MaxCase{"Negative", {"MAX:-4"}, 0, {}},
        MaxCase{"PastTheOrder", {"MAX:60"}, 60, {"MAX 60: the first entry is chosen among entries 1-50"}},
        MaxCase{"PastTheFlags", {"MAX:500"}, 499,
                {"MAX 500: entries past 499 have no flag", "MAX 500: the first entry is chosen among entries 1-50"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryEntries, AnEntryRunsToTheNextHeadingAndKeepsItsEmptyLines) {
    // The headings stand out of numeric order (7, 3, 12), so an entry ends at whichever heading
    // follows it, not at the next higher number.
    std::vector<std::string> lines = {"#RULE_DIC", "MAX:9", "", ":007", "A", "", "B", ":003", "C", ":012"};
    std::vector<std::string> text;
    ASSERT_TRUE(findEntryText(lines, 7, text));
    EXPECT_EQ(text, (std::vector<std::string>{"A", "", "B"}));
    // The same vector is passed again without clearing it. The lookup must replace its contents,
    // or the lines of entry 7 would still be in front of "C".
    ASSERT_TRUE(findEntryText(lines, 3, text));
    EXPECT_EQ(text, (std::vector<std::string>{"C"}));
    ASSERT_TRUE(findEntryText(lines, 12, text));   // the file ends right after the heading
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(findEntryText(lines, 5, text));
    EXPECT_FALSE(findEntryText({":07", "X"}, 7, text));   // headings have three digits
    EXPECT_EQ(entryHeading(123), ":123");
}

TEST(DictionaryEntries, UnknownKeysBeforeTheFirstEntryAreFound) {
    std::vector<std::string> problems;
    // COLOR stands before :001 and is reported. TEXT has the same shape but stands after the
    // heading, so it is entry text. The ";;" line, the "#" line and the blank one are passed over
    // silently.
    findUnknownDictionaryKeys({";; WORDS", "#RULE_DIC", "MAX:3", "COLOR:1", "", ":001", "TEXT:NOT A KEY"}, problems);
    EXPECT_EQ(problems, (std::vector<std::string>{"\"COLOR:1\": unknown key COLOR"}));
}

TEST(DictionaryEntries, TheFirstEntryShownFollowsTheFixedOrderWithinMax) {
    EXPECT_EQ(firstEntryShown(50, among({1, 2, 50})), 2);   // 2 comes seventh, 1 twenty-seventh
    EXPECT_EQ(firstEntryShown(6, among({1, 2, 50})), 0);    // the first six of the order are 23 10 24 22 14 6
    // Both entries lie within MAX 6, and the lower number does not win: 23 leads the fixed order,
    // while 6 comes sixth.
    EXPECT_EQ(firstEntryShown(6, among({6, 23})), 23);
    EXPECT_EQ(firstEntryShown(400, among({49})), 49);       // the order's last values are read, nothing past them
    EXPECT_EQ(firstEntryShown(400, among({51})), 0);
    EXPECT_EQ(firstEntryShown(0, among({23})), 0);
}

TEST(DictionaryEntries, NextAndPreviousCycleThroughTheRegisteredEntries) {
    struct Case {
        int32_t current, max, step;
        std::set<int32_t> registered;
        int32_t expected;
    };
    // Stepping wraps at MAX: from 7 with step +1 and MAX 10 the search passes 8, 9 and 10,
    // restarts at 1 and stops at 3. In the last row MAX is 0, so entry 3 is out of reach and the
    // current entry stays.
    for (const Case& c : {Case{7, 10, +1, {3, 7}, 3}, Case{7, 10, -1, {3, 7}, 3}, Case{3, 10, -1, {3, 7}, 7},
                          Case{7, 10, +1, {7}, 7},        // alone: itself again
                          Case{0, 10, +1, {4, 9}, 4},     // none shown yet
                          Case{0, 10, -1, {4, 9}, 9},
                          Case{5, 10, +1, {}, 5},         // nothing registered: nothing changes
                          Case{60, 50, +1, {2, 40}, 2},   // registered past MAX: counted from the end beyond
                          Case{60, 50, -1, {2, 40}, 40},
                          Case{7, 0, +1, {3}, 7}})
        EXPECT_EQ(nearestRegistered(c.current, c.max, c.step, among(c.registered)), c.expected)
            << c.current << " step " << c.step;
}

TEST(DictionaryEntries, TenLinesCannotScrollAndTwentyFiveScrollFromZeroTo180) {
    // Ten lines fit without scrolling. The other fifteen of twenty-five account for 180, which is
    // 12 for each line.
    EXPECT_EQ(scrollLimit(10 * kDictionaryLineHeight), 0);
    EXPECT_EQ(scrollLimit(25 * kDictionaryLineHeight), 180);
    // The drag maps the bar's 510 pixels from y 68 onto the range, clipped at both ends.
    EXPECT_EQ(dragOffset(68, 750), 0);
    // 255 is half of the bar's 510 pixels, so the offset is half of 180.
    EXPECT_EQ(dragOffset(68 + 255, 750), 90);
    EXPECT_EQ(dragOffset(68 + 510, 750), 180);
    EXPECT_EQ(dragOffset(0, 750), 0);
    EXPECT_EQ(dragOffset(2000, 750), 180);
    // Content 300 high leaves no scroll range, so the mouse position has no effect on the offset.
    EXPECT_EQ(dragOffset(300, 300), 0);
    // The knob travels from 60 to 570, the same 510 pixels as the drag, but begins 8 above the
    // mouse position 68 that gives offset 0.
    EXPECT_EQ(knobY(0, 750), 60);
    EXPECT_EQ(knobY(180, 750), 570);
}

}  // namespace
