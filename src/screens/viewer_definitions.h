// The "_view" definition file: the viewers a script opens with VIEWER (picture
// galleries, scene replay, display-only pages, the music room and the
// character viewer). A pure reader of the file's stored lines: it needs no
// engine, so its tests, bench and fuzz target feed it byte strings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace screens {

constexpr int kViewerItems = 50;          // item positions 1-50 on every page
constexpr int kViewerSets = 40;           // sets (pages) of one viewer; set buttons P1-P40
constexpr int kViewerTracks = 20;         // track titles of the track selector
constexpr int kViewerButtonSlots = 20;    // button slots; buttons 0-10 have keys
constexpr int kViewerLinks = 10;          // viewer buttons M0-M9
constexpr int kItemFieldLimit = 500;      // an item's picture list ends at field 499 at the latest

enum ViewerType : int32_t {
    kViewerPictures = 0,
    kViewerReplay = 1,
    kViewerDisplayOnly = 2,
    kViewerMusic = 3,
    kViewerCharacters = 4,   // the character viewer has its own screen
};

enum ViewerButton : int32_t {
    kButtonNext = 0,
    kButtonPrev = 1,
    kButtonExit = 2,
    kButtonPause = 3,
    kButtonPlay = 4,
    kButtonHide = 5,
    kButtonSpecial = 6,
    kButtonTrackPrev = 7,
    kButtonTrackNext = 8,
    kButtonStop = 9,
    kButtonHelp = 10,
};

enum ItemStatus : int32_t { kItemNone = 0, kItemUnseen = 1, kItemPartlySeen = 2, kItemAllSeen = 3 };

// x1, y1, x2, y2 with x2 and y2 outside; absent while x1 is negative.
struct ViewerRect {
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool present() const { return x1 >= 0; }
    bool contains(int32_t x, int32_t y) const { return present() && x >= x1 && x < x2 && y >= y1 && y < y2; }
};

struct ViewerPoint {
    int32_t x = -1, y = -1;
    bool present() const { return x >= 0; }
};

struct ViewerItem {
    bool defined = false;              // an item line gave it
    std::string text;                  // the whole value of the item line
    std::vector<std::string> fields;   // its fields up to the first empty one (marks kept)
    // Scene replay: E bit, target "SCRIPT" or "SCRIPT.LABEL", caption.
    int32_t openBit = -1;
    std::string target, caption;
    std::string thumbnail;             // marks removed
    // Filled when the viewer opens: counts and the status.
    int32_t status = kItemNone;
    int32_t seen = 0, pictures = 0;
};

struct ViewerSet {
    std::string pageList;                        // the set's own "GRA"
    std::array<ViewerItem, kViewerItems> items;  // item i at index i - 1
    std::vector<std::string> characterLines;     // type 4: "CONDITION", "BODY", "FACE" lines, for its own screen
    std::vector<int32_t> characterLineNumbers;   // their stored lines (1 = the file's first)
};

struct TrackLimit {
    int32_t track = 0;     // 1-20
    int32_t eBit = 0;      // the track opens when this E bit is set
};

// One viewer as "_view" defines it, with the settings all viewers share.
struct ViewerDefinition {
    int32_t viewerNumber = 0;
    int32_t type = kViewerPictures;
    // Shared settings (":VIEW_0").
    int32_t tracksX = 0, tracksY = 0;
    std::vector<std::string> trackTitles;        // track k is trackTitles[k - 1]
    std::vector<TrackLimit> trackLimits;
    std::array<ViewerRect, kViewerLinks> links;  // viewer button d opens viewer d
    // Header.
    std::array<ViewerPoint, kViewerItems> itemPositions;
    int32_t itemCount = 0;                       // the largest item number given a position
    bool headerPageList = false;                 // a header "GRA": field 0 of an item is its thumbnail
    std::string pageList;                        // the header's "GRA"
    std::array<ViewerRect, kViewerButtonSlots> buttons;
    std::array<ViewerRect, kViewerSets> setButtons;
    std::string plate, plate2;
    int32_t setCount = 0;
    int32_t music = 0;
    int32_t thumbWidth = 0, thumbHeight = 0;
    int32_t captionX = 0, captionY = 0;
    int32_t captionFontSize = 0;
    std::string percentPictures;                 // "PER_NUM": "100" or a digit strip
    int32_t percentX = 0, percentY = 0;
    int32_t totalX = -1, totalY = -1;            // "PER_MPOS"
    int32_t countType = 0;                       // "SABUN_TYPE"
    int32_t countFontSize = 0;
    std::string countFont;                       // "SABUN_FONT": a strip of 11 glyphs
    int32_t countOffsetX = 0, countOffsetY = 0;
    bool loop = false;
    bool fadeAtOnce = false;                     // "FADETYPE"
    std::vector<std::string> characterLines;     // type 4's header keys, for its own screen
    std::vector<int32_t> characterLineNumbers;   // their stored lines (1 = the file's first)
    std::vector<ViewerSet> sets;                 // setCount sets
    // Filled when the viewer opens: picture and seen totals (type 1: entries and open entries).
    int32_t totalPictures = 0, totalSeen = 0;

    // The first picture field of an item: 1 when field 0 is a thumbnail.
    int32_t startField() const { return headerPageList ? 1 : 0; }
};

// A definition error: the stored line (1 = the file's first line) and what is wrong.
struct ViewerProblem {
    int32_t line = 0;
    std::string text;
};

enum class ViewerRead { Read, NoSharedSection, NoViewerSection };

// Reads viewer `number` (1 or more) from the stored lines of "_view" into out.
// Whatever a line gets wrong is added to problems and the line is left out; the
// rest is read.
ViewerRead readViewerDefinition(const std::vector<std::string>& lines, int32_t number, ViewerDefinition& out,
                                std::vector<ViewerProblem>& problems);

// The item lines of the picture galleries and scene replays, in file order, as
// the gallery picture list and the opening of every entry walk the file.
struct GalleryItemLine {
    int32_t type = 0;
    int32_t startField = 0;
    std::string value;   // the text after the key
};
void walkGalleryItems(const std::vector<std::string>& lines, const std::function<void(const GalleryItemLine&)>& visit);
// Every picture of the picture galleries in file order (upper case, marks
// removed): mark k of the seen marks belongs to entry k.
std::vector<std::string> galleryPictureNames(const std::vector<std::string>& lines);
// The picture fields of an item value from the start field up to the first empty one.
std::vector<std::string> pictureFields(std::string_view value, int32_t startField);

// ---- Marks in a picture field

enum MarkBits : uint32_t {
    kMarkUp = 1, kMarkDown = 2, kMarkRight = 4, kMarkLeft = 8,
    kMarkCircle = 16,        // "○": counted, never shown full screen
    kMarkDoubleCircle = 32,  // "◎": fitted to the screen width, the wheel zooms
    kMarkSquare = 64,        // "□": shown at full size
};
// The marks a field carries.
uint32_t fieldMarks(std::string_view field);
// The field as a picture name: the first occurrence of each mark removed
// ("○" kept when keepCircle is set, as the full-screen view does).
std::string withoutMarks(std::string_view field, bool keepCircle = false);

}  // namespace screens
