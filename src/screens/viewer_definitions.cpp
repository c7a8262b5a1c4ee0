/*
 * Turns the text lines of a viewer file into a ViewerDefinition and lists the gallery's pictures
 * from the same lines. For one viewer, Reader takes the shared section, then the viewer's own
 * header, then as many set blocks as the header counted, all through one line cursor. Bad lines
 * are reported as problems and reading goes on; only a missing section ends it early.
 * walkGalleryItems is a separate, looser pass over the whole file that does not use Reader.
 * Picture names from both paths go through withoutMarks, so they come out in the same form.
 */
#include "screens/viewer_definitions.h"

#include <algorithm>
#include <limits>

#include "data/definition_text.h"

namespace screens {

namespace {

constexpr int32_t kNoLine = -1;
constexpr const char* kSharedSection = ":VIEW_0";
constexpr const char* kSectionPrefix = ":VIEW_";
constexpr int32_t kMaxDecimalDigits = 9;   // a longer number is no position or count of a viewer

// Shift-JIS codes of the marks, in the order their bits go.
constexpr uint32_t kMarkCodes[] = {0x81AA /*↑*/, 0x81AB /*↓*/, 0x81A8 /*→*/, 0x81A9 /*←*/,
                                   0x819B /*○*/, 0x819D /*◎*/, 0x81A0 /*□*/};

// Only spaces and tabs go: a line that still ended in a carriage return would not match "{" or
// "}". The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// KEY:VALUE; a line without ":" is all key.
struct Entry {
    // Both are views into the line given to entryOf, so what is kept longer is copied into a
    // string.
    std::string_view key, value;
};

// Only the first colon splits, and the value keeps its spaces: "GRA : a:b" gives the key "GRA" and
// the value " a:b". A section line such as ":VIEW_3" gives an empty key, which readSet uses to
// notice the end of a section.
Entry entryOf(std::string_view line) {
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {trimmed(line), {}};
    return {trimmed(line.substr(0, colon)), line.substr(colon + 1)};
}

// Compares characters directly because std::isdigit is undefined for the negative char values that
// Shift-JIS bytes can have.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A decimal integer: an optional "-" and 1-9 digits, nothing else.
bool decimal(std::string_view text, int32_t& out) {
    text = trimmed(text);
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    // At most nine digits means at most 999999999, so the sum below cannot overflow an int32_t. On
    // any failure `out` is left as it was.
    if (text.empty() || text.size() > size_t(kMaxDecimalDigits)) return false;
    int32_t v = 0;
    for (char c : text) {
        if (!isDigit(c)) return false;
        // "-12" goes 1, then 1 * 10 + 2 = 12, and the sign is put on at the end.
        v = v * 10 + (c - '0');
    }
    out = negative ? -v : v;
    return true;
}

bool isLine(std::string_view line, std::string_view what) { return trimmed(line) == what; }

// The reading of one viewer: the lines, where it is, and the problems found.
class Reader {
public:
    Reader(const std::vector<std::string>& lines, ViewerDefinition& out, std::vector<ViewerProblem>& problems)
        : lines_(lines), out_(out), problems_(problems) {}

    // On NoSharedSection `out_` holds just the defaults and the viewer number; on NoViewerSection
    // it also holds the shared settings.
    ViewerRead read(int32_t number) {
        out_ = ViewerDefinition{};
        out_.viewerNumber = number;
        size_t shared = findLine(kSharedSection);
        if (shared == npos) return ViewerRead::NoSharedSection;
        for (at_ = shared + 1; at_ < lines_.size() && !isLine(lines_[at_], "}"); ++at_) readShared(lines_[at_]);
        // The viewer's own section is read after the shared one, so a STOP, PAUSE or PLAY in its
        // header replaces the shared button.
        size_t own = findLine(std::string(kSectionPrefix) + std::to_string(number));
        if (own == npos) return ViewerRead::NoViewerSection;
        at_ = own + 1;
        readHeader();
        // setCount is known only once the header has been read. Each pass adds one set, even when
        // its block is missing, so a set's index stays its number minus one.
        for (int32_t s = 0; s < out_.setCount; ++s) readSet(s);
        return ViewerRead::Read;
    }

private:
    static constexpr size_t npos = std::string::npos;

    // The whole trimmed line must match, so looking for ":VIEW_1" does not stop at ":VIEW_10".
    // When a section occurs twice, the first one is used.
    size_t findLine(const std::string& what) const {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (isLine(lines_[i], what)) return i;
        return npos;
    }

    // Names the line under the cursor, counted from 1, and quotes it. Past the last line there is
    // nothing to quote and the number is kNoLine. Callers should report before they move `at_`, so
    // that the message shows the line it is about.
    void problem(const std::string& text) {
        int32_t line = at_ < lines_.size() ? int32_t(at_) + 1 : kNoLine;
        std::string shown = at_ < lines_.size() ? " \"" + lines_[at_] + "\"" : std::string();
        problems_.push_back({line, "viewer " + std::to_string(out_.viewerNumber) + shown + ": " + text});
    }

    // Field k of the value as a decimal integer; a problem (and fallback) when it is not one.
    int32_t number(std::string_view value, int k, int32_t fallback = 0) {
        bool exists = false;
        std::string_view f = data::fieldView(value, k, &exists);
        int32_t v = 0;
        if (decimal(f, v)) return v;
        problem(exists && !trimmed(f).empty() ? "field " + std::to_string(k + 1) + " is not a number"
                                              : "field " + std::to_string(k + 1) + " is missing");
        return fallback;
    }

    // Corners that cannot be read become -1, which keeps them apart from a real position 0. Each
    // of the four is reported on its own, in field order.
    ViewerRect rect(std::string_view value) {
        ViewerRect r;
        r.x1 = number(value, 0, -1);
        r.y1 = number(value, 1, -1);
        r.x2 = number(value, 2, -1);
        r.y2 = number(value, 3, -1);
        return r;
    }

    // ":VIEW_0": the settings every viewer shares.
    void readShared(std::string_view line) {
        Entry en = entryOf(line);
        if (en.key.empty() || isLine(line, "{")) return;
        if (en.key == "TRACKS") return readTracks(en.value);
        if (en.key == "TR_LIMITED") return readTrackLimit(en.value);
        if (en.key == "TR_PREV") return setButton(kButtonTrackPrev, en.value);
        if (en.key == "TR_NEXT") return setButton(kButtonTrackNext, en.value);
        if (en.key == "STOP") return setButton(kButtonStop, en.value);
        if (en.key == "PAUSE") return setButton(kButtonPause, en.value);
        if (en.key == "PLAY") return setButton(kButtonPlay, en.value);
        if (en.key.front() == 'M') {
            // "M" and a digit: viewer button d. Any other "M" key has no button to be.
            if (en.key.size() < 2 || !isDigit(en.key[1])) return problem("no viewer button is named " + std::string(en.key));
            // Key "M3" fills links[3].
            out_.links[size_t(en.key[1] - '0')] = rect(en.value);
            return;
        }
        problem("unknown key " + std::string(en.key));
    }

    // Fields 0 and 1 are the position and the titles follow from field 2, up to the first empty
    // field. The old titles are cleared, so a second TRACKS line replaces the first instead of
    // adding to it.
    void readTracks(std::string_view value) {
        out_.tracksX = number(value, 0);
        out_.tracksY = number(value, 1);
        out_.trackTitles.clear();
        for (int k = 2;; ++k) {
            std::string name = data::field(value, k);
            if (name.empty()) break;
            // More titles than the selector has tracks are left out.
            if (int(out_.trackTitles.size()) == kViewerTracks) {
                problem("more than " + std::to_string(kViewerTracks) + " tracks; the rest are left out");
                break;
            }
            out_.trackTitles.push_back(name);
        }
        if (out_.trackTitles.empty()) problem("no track titles");
    }

    void readTrackLimit(std::string_view value) {
        int32_t track = number(value, 0);
        bool exists = false;
        std::string_view bit = data::fieldView(value, 1, &exists);
        // A track number that could not be read has become 0 and is turned away here as well, so
        // no limit is stored for it.
        if (track < 1 || track > kViewerTracks) return problem("track " + std::to_string(track) + " is outside 1-20");
        if (!exists || trimmed(bit).empty()) return problem("no E bit for track " + std::to_string(track));
        out_.trackLimits.push_back({track, data::parseNumber(bit)});
    }

    void setButton(int32_t button, std::string_view value) { out_.buttons[size_t(button)] = rect(value); }

    // The header block: "{" ... "}" after the section line.
    void readHeader() {
        if (at_ < lines_.size() && isLine(lines_[at_], "{")) ++at_;
        else problem("the header does not begin with {");
        for (; at_ < lines_.size(); ++at_) {
            std::string_view line = lines_[at_];
            if (isLine(line, "}")) {
                ++at_;
                return;
            }
            // Without this stop, a header lacking its "}" would take in the next viewer's lines.
            // The cursor stays on the section line, so each set still expected finds no block and
            // is reported as missing.
            if (startsWith(trimmed(line), kSectionPrefix)) {
                problem("the header has no }");
                return;
            }
            readHeaderLine(line);
        }
        problem("the file ends inside the header");
    }

    void readHeaderLine(std::string_view line) {
        Entry en = entryOf(line);
        const std::string_view k = en.key, v = en.value;
        if (k.empty() || isLine(line, "{")) return;
        // In a header, a key that starts with a digit places an item; in a set block the same kind
        // of key defines one.
        if (isDigit(k.front())) return readItemPosition(k, v);
        if (k == "TYPE") {
            out_.type = number(v, 0);
            if (out_.type < kViewerPictures || out_.type > kViewerCharacters) {
                problem("type " + std::to_string(out_.type) + " is no viewer type; 0 is used");
                // Readers of the set lines branch on the type, so it is brought back into range
                // here.
                out_.type = kViewerPictures;
            }
            return;
        }
        if (k == "GRA") {
            // The flag records that the line was there, even when its value is empty.
            out_.headerPageList = true;
            out_.pageList = std::string(v);
            return;
        }
        static constexpr std::string_view kCharacterKeys[] = {"CHARA",   "CHR_PANEL", "CHR_TXT_OFS", "CHR_DARK", "AXIS_BTN",
                                                              "SCROLL",  "CHR_FIX",   "TEXTWIN",     "SEL_Y",    "SEL_X"};
        // These lines are kept whole for whichever type the viewer has, without reading their
        // values. The two vectors grow together: entry i of the numbers is the file line, counted
        // from 1, of entry i of the lines.
        if (std::find(std::begin(kCharacterKeys), std::end(kCharacterKeys), k) != std::end(kCharacterKeys)) {
            out_.characterLines.emplace_back(line);
            out_.characterLineNumbers.push_back(int32_t(at_) + 1);
            return;
        }
        if (k == "HELP") return setButton(kButtonHelp, v);
        if (k == "PLATE") { out_.plate = data::field(v, 0); return; }
        if (k == "PLATE2") { out_.plate2 = data::field(v, 0); return; }
        if (k == "SET") return readSetCount(v);
        if (k == "MUSIC") { out_.music = number(v, 0); return; }
        if (k == "THM_SIZE") {
            out_.thumbWidth = number(v, 0);
            out_.thumbHeight = number(v, 1);
            return;
        }
        static constexpr std::pair<std::string_view, ViewerButton> kButtons[] = {
            {"NEXT", kButtonNext}, {"PREV", kButtonPrev},    {"EXIT", kButtonExit}, {"PAUSE", kButtonPause},
            {"PLAY", kButtonPlay}, {"STOP", kButtonStop},    {"HIDE", kButtonHide}, {"BTN_SP1", kButtonSpecial}};
        for (const auto& [key, button] : kButtons)
            if (k == key) return setButton(button, v);
        if (k == "CAPTION") {
            out_.captionX = number(v, 0);
            out_.captionY = number(v, 1);
            return;
        }
        if (k == "CAP_FONTSIZE") { out_.captionFontSize = number(v, 0); return; }
        if (k == "PER_NUM") { out_.percentPictures = data::field(v, 0); return; }
        if (k == "PER_POS") {
            out_.percentX = number(v, 0);
            out_.percentY = number(v, 1);
            return;
        }
        if (k == "PER_MPOS") {
            // The fallback is -1 here, unlike the 0 of PER_POS, so a missing coordinate can be
            // told from position 0.
            out_.totalX = number(v, 0, -1);
            out_.totalY = number(v, 1, -1);
            return;
        }
        if (k == "SABUN_TYPE") {
            out_.countType = number(v, 0);
            // Clears the font size too, so SABUN_FONTSIZE takes effect only when it comes after
            // SABUN_TYPE.
            out_.countFontSize = 0;
            return;
        }
        if (k == "SABUN_FONTSIZE") { out_.countFontSize = number(v, 0); return; }
        if (k == "SABUN_FONT") { out_.countFont = data::field(v, 0); return; }
        if (k == "SABUN_POS") {
            out_.countOffsetX = number(v, 0);
            out_.countOffsetY = number(v, 1);
            return;
        }
        if (k == "LOOP") { out_.loop = number(v, 0) != 0; return; }
        if (k == "FADETYPE") { out_.fadeAtOnce = number(v, 0) != 0; return; }
        // One or two digits must follow the "P": "P7" and "P40" are set buttons, while "P100" is
        // reported as an unknown key.
        if (k.front() == 'P' && k.size() >= 2 && k.size() <= 3 && std::all_of(k.begin() + 1, k.end(), isDigit))
            return readSetButton(k, v);
        problem("unknown key " + std::string(k));
    }

    void readItemPosition(std::string_view key, std::string_view value) {
        int32_t i = 0;
        // The key is read as a plain decimal, so "05" is item 5; in a set block a leading 0 means
        // something else.
        if (!decimal(key, i)) return problem("item number " + std::string(key) + " is not a number");
        // Positions outside 1-50 have no item to place; the line is left out.
        if (i < 1 || i > kViewerItems) return problem("item " + std::to_string(i) + " is outside 1-50");
        // Items count from 1 in the file and from 0 in the array. A repeated number overwrites the
        // earlier position.
        out_.itemPositions[size_t(i - 1)] = {number(value, 0, -1), number(value, 1, -1)};
        // The highest number placed, not the number of lines: positions for items 1 and 7 alone
        // give 7.
        out_.itemCount = std::max(out_.itemCount, i);
    }

    void readSetCount(std::string_view value) {
        int32_t n = number(value, 0);
        // A viewer has at most 40 sets; more would have no set button and no room.
        if (n < 0 || n > kViewerSets) {
            problem("SET " + std::to_string(n) + " is outside 0-40; " + std::to_string(std::clamp(n, 0, kViewerSets)) +
                    " is used");
            n = std::clamp(n, 0, kViewerSets);
        }
        // A value that is not a number has become 0 and leaves the viewer without sets. Of several
        // SET lines the last counts.
        out_.setCount = n;
    }

    void readSetButton(std::string_view key, std::string_view value) {
        int32_t k = 0;
        // The result needs no check, since readHeaderLine lets through only one or two digits
        // after the "P". "P0" is stopped by the range test below.
        decimal(key.substr(1), k);
        if (k < 1 || k > kViewerSets) return problem("set button " + std::to_string(k) + " is outside 1-40");
        out_.setButtons[size_t(k - 1)] = rect(value);
    }

    // One set block; "{" starts the item numbering again.
    void readSet(int32_t s) {
        out_.sets.emplace_back();
        // The reference holds for the whole block because nothing is added to `sets` until the
        // next readSet call.
        ViewerSet& set = out_.sets.back();
        int32_t counter = 0;
        bool opened = false;
        for (; at_ < lines_.size(); ++at_) {
            std::string_view line = lines_[at_];
            if (isLine(line, "{")) {
                counter = 0;
                opened = true;
                continue;
            }
            if (isLine(line, "}")) {
                ++at_;
                if (!opened) problem("set " + std::to_string(s + 1) + " does not begin with {");
                return;
            }
            Entry en = entryOf(line);
            // A line without a key (the next section) ends the set early; it stays for the sets after.
            if (en.key.empty()) break;
            readSetLine(set, en, counter, line);
        }
        // Reached when the lines run out or a line without a key turns up before "}". The items
        // read so far are kept.
        problem("SET " + std::to_string(out_.setCount) + " but set " + std::to_string(s + 1) + " is missing or unended");
    }

    void readSetLine(ViewerSet& set, const Entry& en, int32_t& counter, std::string_view line) {
        // Tested before the type, so a character viewer's sets can have a page list of their own
        // too.
        if (en.key == "GRA") {
            set.pageList = std::string(en.value);
            return;
        }
        // Character lines are stored as they stand, with their line numbers counted from 1 in the
        // parallel vector.
        if (out_.type == kViewerCharacters) {
            set.characterLines.emplace_back(line);
            set.characterLineNumbers.push_back(int32_t(at_) + 1);
            return;
        }
        // readSet has already stopped at empty keys, so front() has a character to look at.
        if (!isDigit(en.key.front())) return problem("unknown key " + std::string(en.key));
        int32_t i = 0;
        // A key that starts with 0 takes the next number of the block, and numbers written out do
        // not move the counter: the keys 0, 5, 0 fill items 1, 5 and 2. Here "05" also counts as a
        // leading 0.
        if (en.key.front() == '0') i = ++counter;
        else if (!decimal(en.key, i)) return problem("item number " + std::string(en.key) + " is not a number");
        // An item number outside 1-50 has no place on the page; the line is left out.
        if (i < 1 || i > kViewerItems) return problem("item " + std::to_string(i) + " is outside 1-50");
        readItem(set.items[size_t(i - 1)], en.value);
    }

    void readItem(ViewerItem& item, std::string_view value) {
        // Starts from an empty item, so a repeated number replaces the earlier one whole and keeps
        // none of its fields.
        item = ViewerItem{};
        item.defined = true;
        item.text = std::string(value);
        switch (out_.type) {
        case kViewerPictures:
            // All fields are kept from 0 on, the pictures beginning at startField(). With a start
            // of 1, an item with a single field has a thumbnail but no picture, and is reported
            // below.
            item.fields = pictureFields(value, 0);
            item.thumbnail = withoutMarks(data::field(value, 0));
            if (int32_t(item.fields.size()) <= out_.startField()) problem("the item has no pictures");
            break;
        case kViewerReplay:
            // Field 0 is the bit, -1 when it cannot be read, followed by target, caption and
            // thumbnail. An empty target is reported, but the item stays defined.
            item.openBit = number(value, 0, -1);
            item.target = data::field(value, 1);
            item.caption = data::field(value, 2);
            item.thumbnail = withoutMarks(data::field(value, 3));
            if (item.target.empty()) problem("the scene has no target");
            break;
        // Other types keep just the raw text.
        default: break;
        }
    }

    const std::vector<std::string>& lines_;
    ViewerDefinition& out_;
    std::vector<ViewerProblem>& problems_;
    // Index of the current line, counted from 0. The loops of read, readHeader and readSet move it
    // on, and problem() takes its line from it.
    size_t at_ = 0;
};

}  // namespace

// `out` is overwritten even when a section is missing, while problems are added to those already
// in the list.
ViewerRead readViewerDefinition(const std::vector<std::string>& lines, int32_t number, ViewerDefinition& out,
                                std::vector<ViewerProblem>& problems) {
    return Reader(lines, out, problems).read(number);
}

// The first empty field ends the list, so fields after a gap are not taken. `startField` is the
// first field read, counted from 0.
std::vector<std::string> pictureFields(std::string_view value, int32_t startField) {
    std::vector<std::string> fields;
    for (int k = startField; k < kItemFieldLimit; ++k) {
        std::string f = data::field(value, k);
        if (f.empty()) break;
        fields.push_back(std::move(f));
    }
    return fields;
}

// The walk of the whole file that lists the gallery pictures. Its rules decide
// which seen mark belongs to which picture, and save files keep those marks, so
// it stays exactly as it is: a viewer's pictures count only after its "TYPE" line.
void walkGalleryItems(const std::vector<std::string>& lines, const std::function<void(const GalleryItemLine&)>& visit) {
    constexpr int32_t kNoType = -1;
    int32_t type = kNoType, sets = 0, startField = 0;
    bool header = false;
    for (const std::string& raw : lines) {
        std::string_view line = trimmed(raw);
        // Section lines are skipped without resetting anything, so only TYPE, SET, GRA and "}"
        // change the state of the walk.
        if (line.empty() || line == "{" || line.front() == ':' || line.front() == '#') continue;
        if (line == "}") {
            if (header) header = false;
            else if (--sets <= 0) type = kNoType;
            continue;
        }
        Entry en = entryOf(line);
        if (en.key == "TYPE") {
            int32_t t = 0;
            // A value that is not a number becomes 0. A number out of range is passed on as it is,
            // whereas readHeaderLine replaces it.
            type = decimal(data::fieldView(en.value, 0), t) ? t : 0;
            header = true;
            startField = 0;
        } else if (en.key == "SET") {
            int32_t n = 0;
            sets = decimal(data::fieldView(en.value, 0), n) ? n : 0;
        } else if (en.key == "GRA" && header && type == kViewerPictures) {
            // Holds only for a GRA line after TYPE within the header; a set's own GRA line leaves
            // the start alone.
            startField = 1;
        } else if (!en.key.empty() && isDigit(en.key.front()) && !header && type != kNoType) {
            // Digit keys inside a header are positions, which is why the header must be closed by
            // now. The item number itself is not checked or passed on.
            visit({type, startField, std::string(en.value)});
        }
    }
}

// Names come in file order and repeats are kept; dropping one would move every name after it to
// another place in the list.
std::vector<std::string> galleryPictureNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    walkGalleryItems(lines, [&](const GalleryItemLine& item) {
        if (item.type != kViewerPictures) return;
        for (const std::string& f : pictureFields(item.value, item.startField)) names.push_back(withoutMarks(f));
    });
    return names;
}

uint32_t fieldMarks(std::string_view field) {
    uint32_t marks = 0;
    // Goes character by character, because the second byte of a Shift-JIS character can equal a
    // first byte and a search by bytes could find a mark across two characters. Mark m sets bit m:
    // ↑ and ○ together give 1 + 16 = 17.
    for (size_t i = 0; i < field.size();) {
        uint32_t code = 0;
        int32_t n = data::characterAt(field, i, code);
        if (n == 0) break;   // a lead byte at the very end is no mark
        for (size_t m = 0; m < std::size(kMarkCodes); ++m)
            if (code == kMarkCodes[m]) marks |= 1u << m;
        i += size_t(n);
    }
    return marks;
}

// Takes out the first occurrence of each mark and leaves later ones as part of the name: "↑a↑"
// becomes "A↑". With `keepCircle` the circle mark is left in place.
std::string withoutMarks(std::string_view field, bool keepCircle) {
    std::string out;
    uint32_t removed = 0;
    for (size_t i = 0; i < field.size();) {
        uint32_t code = 0;
        int32_t n = data::characterAt(field, i, code);
        if (n == 0) {   // a broken last character is kept as it is
            out.append(field.substr(i));
            break;
        }
        bool drop = false;
        for (size_t m = 0; m < std::size(kMarkCodes); ++m) {
            uint32_t bit = 1u << m;
            if (code != kMarkCodes[m] || (removed & bit) || (keepCircle && bit == kMarkCircle)) continue;
            removed |= bit;
            drop = true;
        }
        if (!drop) out.append(field.substr(i, size_t(n)));
        i += size_t(n);
    }
    // The result is in upper case, so a name compared with it needs the same treatment.
    return data::upperCase(out);
}

}  // namespace screens
