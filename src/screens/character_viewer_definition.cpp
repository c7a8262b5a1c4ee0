/*
 * Turns the lines kept for a type 4 viewer into one layout, then offers the arithmetic used while
 * it is on screen. A Reader carries the layout, the flag test and the problem list through the
 * run; each line is split at its colon and its key picks the fields to fill. Header lines go
 * first, since they create the characters that the sets then fill by position. Bad input is
 * reported and reading goes on with zeros or a shortened list. The functions at the end keep no
 * state.
 */
#include "screens/character_viewer_definition.h"

#include <algorithm>
#include <string_view>

#include "data/definition_text.h"

namespace screens {

namespace {

constexpr int32_t kFieldScan = 2 * kViewerCharacterLimit + 4;   // fields looked at past a list's end

struct Reader {
    CharacterViewerLayout out;
    const CharacterFlagSet& flagSet;
    std::vector<ViewerProblem>& problems;
    // Stored line that the next problem is charged to; the caller sets it before each line is
    // read, and 0 stands for a problem tied to no single line.
    int32_t line = 0;

    void problem(const std::string& text) { problems.push_back({line, text}); }

    // The key ends at the first colon, or is the whole line when there is none, and loses the
    // blanks around it. The view points into the line's own text, so it must not outlive that
    // text.
    static std::string_view keyOf(std::string_view l) {
        size_t colon = l.find(':');
        std::string_view k = colon == std::string_view::npos ? l : l.substr(0, colon);
        while (!k.empty() && (k.front() == ' ' || k.front() == '\t')) k.remove_prefix(1);
        while (!k.empty() && (k.back() == ' ' || k.back() == '\t')) k.remove_suffix(1);
        return k;
    }
    static std::string_view valueOf(std::string_view l) {
        size_t colon = l.find(':');
        return colon == std::string_view::npos ? std::string_view() : l.substr(colon + 1);
    }

    // Counts fields up to the first that does not exist. The cap of 84 bounds the loop on an
    // overlong line; numbers() asks for six at most, so a capped count still passes its test.
    int32_t given(std::string_view v) {
        int32_t n = 0;
        bool exists = true;
        while (n < kFieldScan) {
            data::fieldView(v, n, &exists);
            if (!exists) break;
            ++n;
        }
        return n;
    }

    // Numbers of a key; too few are reported (the missing ones stay 0).
    std::vector<int32_t> numbers(std::string_view key, std::string_view v, int32_t wanted) {
        int32_t n = given(v);
        if (n < wanted) problem(std::string(key) + " needs " + std::to_string(wanted) + " values, has " + std::to_string(n));
        // Sized by the wanted count and not by what was given, so callers can index every value
        // without a check.
        std::vector<int32_t> out(size_t(wanted), 0);
        for (int32_t i = 0; i < wanted && i < n; ++i) out[size_t(i)] = data::numberField(v, i);
        return out;
    }

    // Caption and name pairs up to the first empty caption, at most limit pairs.
    std::vector<CharacterVariant> pairs(std::string_view key, std::string_view v, int32_t limit) {
        std::vector<CharacterVariant> list;
        for (int32_t i = 0;; ++i) {
            std::string caption = data::field(v, 2 * i);
            if (caption.empty()) break;
            // Tested only after a non-empty caption was found, so a list of exactly the limit
            // passes without a problem.
            if (i == limit) {
                problem(std::string(key) + " has more than " + std::to_string(limit) + " entries; the rest are left out");
                break;
            }
            list.push_back({caption, data::field(v, 2 * i + 1)});
        }
        return list;
    }

    // A repeated key overwrites what the earlier line set, and a key not listed here is passed
    // over silently, unlike in setLine().
    void header(std::string_view l) {
        std::string_view k = keyOf(l), v = valueOf(l);
        if (k == "CHARA") {
            out.characters.clear();
            // The second field of each pair becomes the sprite name's prefix; bodies and faces
            // stay empty until the character's set is read.
            for (CharacterVariant& c : pairs(k, v, kViewerCharacterLimit)) out.characters.push_back({c.caption, c.name, {}, {}});
        } else if (k == "AXIS_BTN") {
            std::vector<int32_t> n = numbers(k, v, 6);
            out.axis = true;
            out.axisX = {n[0], n[1], n[2]};
            out.axisY = n[3], out.axisWidth = n[4], out.axisHeight = n[5];
        } else if (k == "SCROLL") {
            out.scroll = numbers(k, v, 1)[0] != 0;
        } else if (k == "CHR_FIX") {
            std::vector<int32_t> n = numbers(k, v, kViewerRows);
            // Negative values become 0, which leaves the row free.
            for (int32_t r = 0; r < kViewerRows; ++r) out.fixed[size_t(r)] = std::max(0, n[size_t(r)]);
        } else if (k == "CHR_PANEL") {
            std::vector<int32_t> n = numbers(k, v, 2);
            out.panelX = n[0], out.panelY = n[1];
        } else if (k == "CHR_TXT_OFS") {
            out.textOffset = numbers(k, v, 1)[0];
        } else if (k == "CHR_DARK") {
            std::vector<int32_t> n = numbers(k, v, 4);
            out.dark = true;
            for (int32_t i = 0; i < 4; ++i) out.darkColour[size_t(i)] = std::clamp(n[size_t(i)], 0, 255);
        } else if (k == "TEXTWIN") {
            std::vector<int32_t> n = numbers(k, v, 4);
            out.textWindow = {n[0], n[1], n[2], n[3]};
        } else if (k == "SEL_Y") {
            std::vector<int32_t> n = numbers(k, v, 2);
            out.rowTop = n[0], out.rowPitch = n[1];
        } else if (k == "SEL_X") {
            std::vector<int32_t> n = numbers(k, v, 4);
            out.leftX = n[0], out.itemX = n[1], out.rightX = n[2], out.arrowWidth = n[3];
        }
    }

    void setLine(ViewerCharacter& c, std::string_view l) {
        std::string_view k = keyOf(l), v = valueOf(l);
        if (k == "CONDITION") {
            int32_t flag = data::numberField(v, 0);
            if (!flagSet(flag)) {
                // Nothing puts the real caption and prefix back, so the character stays unknown
                // even when a later CONDITION in the set passes.
                c.caption = c.prefix = kUnknown;
                c.bodies.clear();
                c.faces.clear();
            }
        } else if (k == "BODY") {
            c.bodies = pairs(k, v, kViewerVariantLimit);
        } else if (k == "FACE") {
            c.faces = pairs(k, v, kViewerVariantLimit);
        } else {
            problem("unknown key " + std::string(k) + " in a character's set");
        }
    }
};

}  // namespace

CharacterViewerLayout readCharacterViewer(const ViewerDefinition& d, const CharacterFlagSet& flagSet,
                                          std::vector<ViewerProblem>& problems) {
    Reader r{CharacterViewerLayout{}, flagSet, problems};
    r.line = 0;
    r.out.backgrounds = r.pairs("GRA", d.pageList, kViewerVariantLimit);
    for (size_t i = 0; i < d.characterLines.size(); ++i) {
        // Falls back to 0 when fewer line numbers than lines were kept.
        r.line = i < d.characterLineNumbers.size() ? d.characterLineNumbers[i] : 0;
        r.header(d.characterLines[i]);
    }
    if (r.out.characters.size() < d.sets.size()) {
        r.line = 0;
        r.problem("SET " + std::to_string(d.sets.size()) + " has more sets than CHARA has characters; the rest are left out");
    }
    for (size_t s = 0; s < d.sets.size() && s < r.out.characters.size(); ++s) {
        const ViewerSet& set = d.sets[s];
        for (size_t i = 0; i < set.characterLines.size(); ++i) {
            r.line = i < set.characterLineNumbers.size() ? set.characterLineNumbers[i] : 0;
            r.setLine(r.out.characters[s], set.characterLines[i]);
        }
    }
    // Added only after the sets are matched, so a surplus set is reported and cannot land on this
    // entry. Its empty prefix-only variants keep it out of the CHARA limit: forty characters give
    // 41 entries.
    if (r.out.axis) r.out.characters.push_back({kNobody, kNobody, {}, {}});
    // The layout is a member of the reader, so without the move it would be copied.
    return std::move(r.out);
}

std::string characterSpriteName(const ViewerCharacter& c, int32_t body, int32_t face) {
    std::string name = c.prefix;
    if (body >= 0 && body < int32_t(c.bodies.size())) name += c.bodies[size_t(body)].name;
    if (face >= 0 && face < int32_t(c.faces.size())) name += c.faces[size_t(face)].name;
    return data::upperCase(name);
}

// The remainder of a negative number is negative in C++, hence the added count: from 0 a step of
// -1 among 4 gives -1, then 3. From 3 a step of +1 gives 0.
int32_t wrapStep(int32_t index, int32_t step, int32_t count) {
    if (count <= 0) return 0;
    return ((index + step) % count + count) % count;
}

// Takes the pointer's height above the bottom in thousandths and applies it to screen minus sprite
// height. With a screen of 600 and a sprite of 1000, y 600 gives 0, y 300 gives -200 and y 0 gives
// -400. A pointer outside the screen counts as at its edge.
int32_t dragScrollOffset(int32_t y, int32_t screenHeight, int32_t spriteHeight) {
    if (screenHeight <= 0) return 0;
    int64_t h = screenHeight;
    int64_t clamped = std::clamp<int64_t>(y, 0, h);
    return int32_t(((h - clamped) * 1000 / h) * (h - spriteHeight) / 1000);
}

// At fade 0 distances from the centre are halved and the centre moves left by a quarter of the
// width; at 100 x comes back unchanged. For a width of 800, x 800 becomes 400 at fade 0, 600 at 50
// and 800 at 100. The products are formed in 64 bits so that they do not overflow.
int32_t axisPulledX(int32_t x, int32_t screenWidth, int32_t fade) {
    int64_t w = screenWidth;
    return int32_t((int64_t(x) - w / 2) * (fade + 100) / 200 + w / 2 - w * (100 - fade) / 400);
}

}  // namespace screens
