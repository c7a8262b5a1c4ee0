// The map definition reader: hotspots from SIZE and the point lines, the
// buttons, and lines that are cut short, out of range or unknown.
#include <gtest/gtest.h>

#include "screens/map_points.h"

namespace {

using screens::MapDefinition;
using screens::readMapDefinition;

// Reads a definition for tests that may not care about reports. The reader gets a fresh list each
// time, and a caller's list is overwritten, not appended to, so it holds the reports of this one
// call.
MapDefinition read(const std::vector<std::string>& lines, std::vector<std::string>* problems = nullptr) {
    std::vector<std::string> found;
    MapDefinition d = readMapDefinition(lines, found);
    if (problems) *problems = found;
    return d;
}

TEST(MapPoints, APointsHotspotIsItsPlaceAndTheSizeWithTheFarEdgesOutside) {
    std::vector<std::string> problems;
    MapDefinition d = read({";; THE TOWN", "#RULE_ETC", "SIZE:40,30", "7:100,200", "", "EXIT2:1100,600,1200,680"}, &problems);
    // gtest evaluates the streamed part only when the check fails, and then the list has a first
    // element to index.
    EXPECT_TRUE(problems.empty()) << problems[0];
    struct Probe {
        int32_t x, y;
        bool inside;
    };
    // Size 40,30 at 100,200 covers x 100 to 139 and y 200 to 229. The probes sit on both corners
    // of that range and one pixel beyond each edge.
    for (Probe p : {Probe{100, 200, true}, Probe{139, 229, true}, Probe{140, 229, false}, Probe{139, 230, false},
                    Probe{99, 210, false}, Probe{120, 199, false}})
        EXPECT_EQ(d.pointContains(7, p.x, p.y), p.inside) << p.x << "," << p.y;
    // The position is the corner of point 7, but point 6 has no line of its own and so contains
    // nothing.
    EXPECT_FALSE(d.pointContains(6, 100, 200));
    // A button line gives two corners, not a place and a size: EXIT2 runs from 1100,600 to
    // 1200,680. Its right edge is outside, as it is for points.
    const screens::MapButtonRect& exit = d.buttons[screens::kMapExit2];
    EXPECT_TRUE(exit.contains(1100, 600));
    EXPECT_FALSE(exit.contains(1200, 600));
    EXPECT_FALSE(d.buttons[screens::kMapNext2].defined);
}

TEST(MapPoints, TheSizeMayComeAfterThePointsAndKeysMayBeLowerCase) {
    MapDefinition d = read({"99:5,6", "size,8,9", "next:1,2,3,4"});
    // The later size 8,9 still applies to the point at 5,6: x runs from 5 to 12 and y from 6 to
    // 14, so 12,14 is the last pixel inside.
    EXPECT_TRUE(d.pointContains(99, 12, 14));
    EXPECT_FALSE(d.pointContains(99, 13, 14));
    EXPECT_TRUE(d.buttons[screens::kMapNext].contains(1, 2));
}

// A line the reader must reject. It is placed between a good SIZE and a good point 3, so the test
// also sees whether reading goes on after it.
struct BadLine {
    const char* name;
    std::string line;
    std::string problem;   // what the report says after the line's text
};

class MapPointsBadLine : public ::testing::TestWithParam<BadLine> {};

// Each bad line is left out and reported with its text; the good lines around it still count.
TEST_P(MapPointsBadLine, IsLeftOutAndReported) {
    const BadLine& c = GetParam();
    std::vector<std::string> problems;
    MapDefinition d = read({"SIZE:10,10", c.line, "3:50,60"}, &problems);
    // This must be an ASSERT: problems[0] is read next and would not exist if nothing had been
    // reported.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "\"" + c.line + "\": " + c.problem);
    EXPECT_TRUE(d.pointContains(3, 50, 60));
    int defined = 0;
    // Adds up the flags as 0 or 1. A total of one means that point 3 is defined and that the bad
    // line left no half-read point behind, for example point 5 with an x but no y.
    for (const screens::MapPoint& p : d.points) defined += p.defined;
    EXPECT_EQ(defined, 1);
    for (const screens::MapButtonRect& b : d.buttons) EXPECT_FALSE(b.defined);
}

// The huge number is reduced to 32 bits before the range check: 99999999999 minus 23 times
// 4294967296 is 1215752191, the number in the report. Zero is reported as an unknown key, whereas
// -4 is reported as a point out of range.
INSTANTIATE_TEST_SUITE_P(
    Lines, MapPointsBadLine,
    ::testing::Values(BadLine{"PointPastTheTable", "100:5,5", "point 100 is not one of 1-99"},
                      BadLine{"HugePoint", "99999999999:5,5", "point 1215752191 is not one of 1-99"},
                      BadLine{"NegativePoint", "-4:5,5", "point -4 is not one of 1-99"},
                      BadLine{"PointWithoutY", "5:10", "point 5 needs x and y"},
                      BadLine{"ButtonCutShort", "BACK:1,2,3", "BACK needs left, top, right and bottom"},
                      BadLine{"UnknownKey", "DOOR:1,2", "unknown key DOOR"},
                      BadLine{"PointZero", "0:1,2", "unknown key 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapPoints, PointsWithoutAUsableSizeHaveNoHotspotAndSaySo) {
    // The size is missing, cut short or negative. A point line of its own is fine in each case,
    // but without a size it covers nothing, not even its own corner.
    for (std::vector<std::string> lines : {std::vector<std::string>{"7:1,1"},
                                           std::vector<std::string>{"SIZE:40", "7:1,1"},
                                           std::vector<std::string>{"SIZE:-5,10", "7:1,1"}}) {
        std::vector<std::string> problems;
        MapDefinition d = read(lines, &problems);
        EXPECT_FALSE(d.pointContains(7, 1, 1));
        ASSERT_FALSE(problems.empty());
        // The last report is examined because a bad SIZE line may have been reported before it.
        EXPECT_NE(problems.back().find("the points have no hotspot"), std::string::npos) << problems.back();
    }
}

TEST(MapPoints, HotspotsFarOutDoNotWrapAround) {
    // The far edge is 2147483000 + 2147483647 = 4294966647, beyond a 32-bit int. Wrapped, it would
    // be -649, and the first probe, 600 past the near edge, would count as outside.
    MapDefinition d = read({"SIZE:2147483647,2147483647", "1:2147483000,2147483000"});
    EXPECT_TRUE(d.pointContains(1, 2147483600, 2147483600));
    EXPECT_FALSE(d.pointContains(1, 0, 0));
}

}  // namespace
