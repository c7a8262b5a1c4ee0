/*
 * Turns the lines of the map definition into a MapDefinition and answers whether a position lies
 * on a point's hotspot. readMapDefinition passes the non-empty lines in order to readLine, which
 * tries a header or comment, then the size, then the buttons and last a point number. A line it
 * cannot use adds a message and leaves the definition as it was, and a later line for the same key
 * replaces the earlier one.
 */
#include "screens/map_points.h"

#include "data/definition_text.h"

namespace screens {

namespace {

struct ButtonKey {
    const char* key;
    MapButton button;
};

constexpr ButtonKey kButtonKeys[] = {
    {"BACK", kMapBack}, {"EXIT", kMapExit}, {"NEXT", kMapNext}, {"EXIT2", kMapExit2}, {"NEXT2", kMapNext2},
};

// Fields 1 .. count of the line exist.
bool hasFields(const std::string& line, int count) {
    bool exists = false;
    data::fieldView(line, count, &exists);
    return exists;
}

void problem(std::vector<std::string>& problems, const std::string& line, const std::string& why) {
    problems.push_back("\"" + line + "\": " + why);
}

// True means the key belongs to a button, even when its fields are missing and nothing was stored.
// That keeps readLine from going on and reporting the same line a second time as an unknown key.
bool readButton(MapDefinition& d, const std::string& key, const std::string& line, std::vector<std::string>& problems) {
    for (const ButtonKey& b : kButtonKeys) {
        if (key != b.key) continue;
        if (!hasFields(line, 4)) {
            problem(problems, line, key + " needs left, top, right and bottom");
            return true;
        }
        MapButtonRect& r = d.buttons[size_t(b.button)];
        r.left = data::numberField(line, 1);
        r.top = data::numberField(line, 2);
        r.right = data::numberField(line, 3);
        r.bottom = data::numberField(line, 4);
        r.defined = true;
        return true;
    }
    return false;
}

void readLine(MapDefinition& d, const std::string& line, std::vector<std::string>& problems) {
    // The header the file opened with, and comments before it, which the file keeps as texts.
    std::string key = data::upperCase(data::field(line, 0));
    // Reading line[0] relies on the caller having skipped empty lines. The key is already in upper
    // case, so "#rule" matches too.
    if (key.rfind("#RULE", 0) == 0 || line[0] == ';') return;
    if (key == "SIZE") {
        if (!hasFields(line, 2)) {
            problem(problems, line, "SIZE needs a width and a height");
            return;
        }
        d.hotspotWidth = data::numberField(line, 1);
        d.hotspotHeight = data::numberField(line, 2);
        return;
    }
    if (readButton(d, key, line, problems)) return;
    int32_t n = data::parseNumber(key);
    // A key that reads as 0 counts as unknown, and so does a point numbered 0, whose slot in the
    // table stays unused.
    if (n == 0) {
        problem(problems, line, "unknown key " + key);
        return;
    }
    if (n < 1 || n > kMapPoints) {
        problem(problems, line, "point " + std::to_string(n) + " is not one of 1-" + std::to_string(kMapPoints));
        return;
    }
    if (!hasFields(line, 2)) {
        problem(problems, line, "point " + std::to_string(n) + " needs x and y");
        return;
    }
    d.points[size_t(n)] = MapPoint{data::numberField(line, 1), data::numberField(line, 2), true};
}

}  // namespace

// The range test comes before the table is indexed. With x 100 and width 32, positions 100 to 131
// hit and 132 does not; with a width or height of 0 nothing hits.
bool MapDefinition::pointContains(int32_t n, int32_t x, int32_t y) const {
    if (n < 1 || n > kMapPoints || !points[size_t(n)].defined) return false;
    const MapPoint& p = points[size_t(n)];
    // Coordinates come from the file: add in 64 bits.
    return x >= p.x && int64_t(x) < int64_t(p.x) + hotspotWidth && y >= p.y && int64_t(y) < int64_t(p.y) + hotspotHeight;
}

MapDefinition readMapDefinition(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    MapDefinition d;
    bool anyPoint = false;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        readLine(d, line, problems);
    }
    // Checked after the last line because SIZE may stand below the points. The definition is still
    // returned, with the problem noted.
    for (const MapPoint& p : d.points) anyPoint = anyPoint || p.defined;
    if (anyPoint && (d.hotspotWidth <= 0 || d.hotspotHeight <= 0))
        problems.push_back("SIZE " + std::to_string(d.hotspotWidth) + "," + std::to_string(d.hotspotHeight) +
                           ": the points have no hotspot");
    return d;
}

}  // namespace screens
