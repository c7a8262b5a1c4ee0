/*
 * Turns slot files into the pictures that the save screen draws. refreshSlotTable reads existence,
 * captions and damage into tables, makeSlotBoxes creates one image per box of a page, and
 * renderSlotBox fills an image from the tables and remakes its drawable. After a change of page,
 * mode or slot file the boxes must be rendered again, since they keep their old pixels until then.
 * Thumbnails are cached per slot and shared by the boxes and the preview.
 */
#include "screens/save_slot_boxes.h"

#include <algorithm>
#include <cctype>

#include "data/definition_text.h"
#include "data/save_slot_file.h"
#include "debug/small_text.h"
#include "engine/engine.h"
#include "kit/files.h"
#include "kit/render.h"
#include "screens/save_data.h"
#include "script/s_bank.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kDefaultPages = 10;          // `savePages` 0 reads as this
// Rows are 21 pixels apart: with slotTextY 10 the comment starts at 10, the date is at 31 and the
// time at 52.
constexpr int32_t kDateRowShift = 21;          // date and time under slotText without their own places
constexpr int32_t kTimeRowShift = 42;
constexpr int32_t kDefaultLinePitch = 21;      // `commentLinePitch` 0
constexpr size_t kDateLength = 10;             // "YYYY/MM/DD"
constexpr size_t kTimeStart = 11, kTimeLength = 8;   // "hh:mm:ss"
constexpr size_t kCommentStart = 20;           // after the stamp and its line break
constexpr const char* kNullCaption = "(null)";
// Shown in the box of a file that is there but cannot be a save (読めないセーブ).
constexpr const char* kDamagedLabel = "\x93\xC7\x82\xDF\x82\xC8\x82\xA2\x83\x5A\x81\x5B\x83\x75";

const engine::InstallSettings& settings(const Engine& e) { return e.settings; }

// 0 stands for an unusable thumbnail size: slotThumbnail then reads nothing, and slotDamaged
// expects a file without thumbnail bytes.
size_t thumbnailBytes(const Engine& e) {
    const auto& s = settings(e);
    return data::validThumbnailSize(s.thumbWidth, s.thumbHeight) ? data::slotThumbnailBytes(s.thumbWidth, s.thumbHeight)
                                                                 : 0;
}

// "YYYY/MM/DD hh:mm:ss": what every caption the engine writes begins with.
bool looksLikeStamp(const std::string& caption) {
    static const char kPattern[] = "dddd/dd/dd dd:dd:dd";
    // Only the beginning is compared, so a caption may go on with a comment. The terminating zero
    // of the pattern is left out of the length and of the loop.
    if (caption.size() < sizeof kPattern - 1) return false;
    for (size_t i = 0; i + 1 < sizeof kPattern; ++i) {
        // The cast matters for Shift-JIS bytes: a negative char passed to isdigit is undefined
        // behaviour.
        bool digit = std::isdigit(static_cast<unsigned char>(caption[i])) != 0;
        if (kPattern[i] == 'd' ? !digit : caption[i] != kPattern[i]) return false;
    }
    return true;
}

// A file of the wrong size, or one whose caption is no save's, cannot be loaded.
bool slotDamaged(const Engine& e, int32_t slot, const std::string& caption) {
    // The size depends on the thumbnail settings, so a file written with another thumbnail size
    // counts as damaged too.
    int64_t size = kit::fileSize(slotPath(e, slot));
    return size != int64_t(data::slotFileSize(thumbnailBytes(e))) || !looksLikeStamp(caption);
}

// Read at each rendering, so a box keeps the colour of the mode in which it was last rendered.
uint32_t textColour(const Engine& e) {
    const auto& S = e.banks.S;
    return uint32_t(e.saveScreen.saveMode ? S[script::kSaveSlotTextColour] : S[script::kLoadSlotTextColour]);
}

// The default small font within the box's width, or the given character size.
void drawLabel(Engine& e, const std::string& text, int32_t x, int32_t y, int32_t size, kit::Image& box) {
    // The width left for the text shrinks with its start: in a box 300 wide, a label at x 20 gets
    // 280. A label with its own character size is given no width limit.
    if (size == 0) debug::drawSmallText(e.smallText, text, x, y, box, textColour(e), settings(e).slotWidth - x);
    else debug::drawTextOfSize(e.smallText, text, x, y, box, textColour(e), size);
}

void drawStampAndComment(Engine& e, const std::string& caption, kit::Image& box) {
    const auto& s = settings(e);
    // A place counts as set when either coordinate is non-zero, so (0, 5) is used as it stands and
    // only (0, 0) falls back to slotText.
    bool ownDate = s.dateX != 0 || s.dateY != 0, ownTime = s.timeX != 0 || s.timeY != 0;
    drawLabel(e, caption.substr(0, kDateLength), ownDate ? s.dateX : s.slotTextX,
              ownDate ? s.dateY : s.slotTextY + kDateRowShift, s.dateTextSize, box);
    // substr throws when it starts past the end, so the start is limited to the caption's length;
    // a short caption then gives an empty time.
    drawLabel(e, caption.substr(std::min(kTimeStart, caption.size()), kTimeLength), ownTime ? s.timeX : s.slotTextX,
              ownTime ? s.timeY : s.slotTextY + kTimeRowShift, s.dateTextSize, box);
    if (caption.size() <= kCommentStart) return;
    bool ownComment = s.commentX != 0 || s.commentY != 0;
    int32_t x = ownComment ? s.commentX : s.slotTextX, y = ownComment ? s.commentY : s.slotTextY;
    int32_t pitch = s.commentLinePitch != 0 ? s.commentLinePitch : kDefaultLinePitch;
    std::vector<std::string> lines = commentLines(caption.substr(kCommentStart), s.commentWrap);
    // Later lines take the first line's size: the settings give no other.
    for (size_t k = 0; k < lines.size(); ++k)
        if (!lines[k].empty()) drawLabel(e, lines[k], x, y + int32_t(k) * pitch, s.commentTextSize, box);
}

// The thumbnail overwrites the box pixels without blending, so it covers any text beneath it.
// Pixels outside the box are dropped one by one, which allows a thumbnail that sticks out on any
// side.
void copyThumbnailInto(Engine& e, int32_t slot, kit::Image& box) {
    const auto& s = settings(e);
    const SlotThumbnail& thumb = slotThumbnail(e, slot);
    if (thumb.pixels.empty()) return;
    for (int32_t y = 0; y < s.thumbHeight; ++y) {
        int32_t by = s.thumbY + y;
        if (by < 0 || by >= box.height) continue;
        for (int32_t x = 0; x < s.thumbWidth; ++x) {
            int32_t bx = s.thumbX + x;
            if (bx >= 0 && bx < box.width) box.row(by)[bx] = thumb.pixels[size_t(y) * s.thumbWidth + x];
        }
    }
}

void remakeDrawable(Engine& e, text::WindowPicture& p) {
    // The old drawable goes first; without this, each rendering would leave one behind.
    kit::kitDeleteDrawable(e.kit, p.drawable);
    p.drawable = p.image >= 0 ? kit::kitMakeDrawable(e.kit, p.image) : -1;
}

}  // namespace

SlotBoxPlace slotBoxPlace(const engine::InstallSettings& s, int32_t i) {
    // At least one column and one row, as both are used as divisors below.
    int32_t columns = std::max(s.slotColumns, 1), rows = std::max(s.slotRows, 1);
    SlotBoxPlace p;
    // With 2 columns and 5 rows, box 3 lies in column 1, row 1 when filled by rows, and in column
    // 0, row 3 when filled by columns.
    p.column = s.slotColumnMajor ? i / rows : i % columns;
    p.row = s.slotColumnMajor ? i % rows : i / columns;
    p.x = s.slotOriginX + p.column * s.slotStepX;
    p.y = s.slotOriginY + p.row * s.slotStepY;
    return p;
}

// Works in two passes, first splitting at the markers and then wrapping each piece. With wrap 3,
// "ab\Ncdef" gives "ab", "cde" and "f".
std::vector<std::string> commentLines(const std::string& comment, int32_t wrap) {
    // The marker is found character by character: a "\" that is the second
    // byte of a two-byte character is no marker.
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < comment.size();) {
        size_t length = data::charLength(comment, i);
        if (length == 1 && comment[i] == '\\' && i + 1 < comment.size() && comment[i + 1] == 'N') {
            pieces.emplace_back();
            i += 2;
            continue;
        }
        // append stops at the end of the string, so a two-byte character cut off at the end does
        // no harm.
        pieces.back().append(comment, i, length);
        i += length;
    }
    std::vector<std::string> lines;
    for (std::string piece : pieces) {
        // The line limit is tested here as well, so that a single long piece cannot exceed it.
        while (wrap > 0 && piece.size() > size_t(wrap) && lines.size() < size_t(kCommentLines)) {
            size_t cut = 0;
            // Steps by whole characters: with wrap 5 and two-byte characters, cut goes 2, 4 and
            // stops, as 6 would be too long.
            while (cut < piece.size() && cut + data::charLength(piece, cut) <= size_t(wrap))
                cut += data::charLength(piece, cut);
            // Taking the whole character makes sure that the piece shrinks; with a cut of 0 the
            // remaining lines would all be empty.
            if (cut == 0) cut = data::charLength(piece, 0);   // a wrap narrower than one character
            lines.push_back(piece.substr(0, cut));
            piece.erase(0, cut);
        }
        if (lines.size() >= size_t(kCommentLines)) break;
        // Adds what is left after wrapping. A piece that is empty from the start is kept too, so
        // two markers in a row give a blank line.
        lines.push_back(piece);
    }
    return lines;
}

int32_t savePageCount(const Engine& e) {
    int32_t pages = settings(e).savePages > 0 ? settings(e).savePages : kDefaultPages;
    // The division rounds down: with 30 boxes a page, 200 slots give 6 pages even if savePages is
    // 10. The lower bound keeps one page when a page holds more boxes than there are slots.
    return std::clamp(std::min(pages, kSaveSlots / slotsPerPage(e)), 1, kSavePageButtons);
}

int32_t slotOfBox(const Engine& e, int32_t index) {
    // Page 2 with 10 boxes a page shows slots 21-30, so box 3 is slot 24.
    int32_t n = e.saveScreen.currentPage * slotsPerPage(e) + index + 1;
    return n >= 1 && n <= kSaveSlots ? n : 0;
}

void refreshSlotTable(Engine& e) {
    SaveState& saves = e.saves;
    for (int32_t n = 1; n <= kSaveSlots; ++n) {
        size_t i = size_t(n - 1);
        std::string caption;
        // The caption is read only from a regular file, and a file whose caption cannot be read
        // counts as no save at all. A damaged file still counts as existing, so its box can show
        // the label.
        saves.slotExists[i] = kit::pathKind(slotPath(e, n)) == kit::PathKind::Regular && readSlotCaption(e, n, caption);
        saves.slotCaption[i] = saves.slotExists[i] ? caption : std::string();
        e.saveScreen.slotDamaged[i] = saves.slotExists[i] && slotDamaged(e, n, caption);
    }
}

// The slot must lie within 1 to kSaveSlots, as it is not checked here. The reference stays valid,
// but forgetSlotThumbnail empties what it refers to.
const SlotThumbnail& slotThumbnail(Engine& e, int32_t slot) {
    SlotThumbnail& thumb = e.saveScreen.thumbnails[size_t(slot - 1)];
    if (thumb.read) return thumb;
    // Set before the attempt, so a missing or short file is not opened again at each rendering.
    thumb.read = true;
    thumb.pixels.clear();
    std::vector<uint8_t> bytes;
    size_t count = thumbnailBytes(e);
    if (count == 0 || !data::readSlotThumbnail(slotPath(e, slot), count, bytes)) return thumb;
    thumb.pixels.resize(count / 4);
    // Assembled by shifts, so the result does not depend on the machine's byte order: bytes 10 20
    // 30 FF (hex) become 0xFF302010.
    for (size_t p = 0; p < thumb.pixels.size(); ++p)
        thumb.pixels[p] = uint32_t(bytes[4 * p]) | uint32_t(bytes[4 * p + 1]) << 8 | uint32_t(bytes[4 * p + 2]) << 16 |
                          uint32_t(bytes[4 * p + 3]) << 24;
    return thumb;
}

void forgetSlotThumbnail(Engine& e, int32_t slot) {
    if (slot >= 1 && slot <= kSaveSlots) e.saveScreen.thumbnails[size_t(slot - 1)] = SlotThumbnail{};
}

void makeSlotBoxes(Engine& e) {
    // Lets the function be called again, for example after a change of layout, without losing the
    // old images.
    releaseSlotBoxes(e);
    const auto& s = settings(e);
    e.saveScreen.boxes.resize(size_t(slotsPerPage(e)));
    for (text::WindowPicture& box : e.saveScreen.boxes) {
        // An image needs at least one pixel each way, even if the settings give 0.
        box.width = std::max(s.slotWidth, 1);
        box.height = std::max(s.slotHeight, 1);
        box.image = kit::createImage(e.kit.images, box.width, box.height, true);
        kit::fillImage(e.kit.images, box.image, 0);
    }
}

void releaseSlotBoxes(Engine& e) {
    // The images must be released before clear(), which would drop the only handles to them.
    for (text::WindowPicture& box : e.saveScreen.boxes) text::releaseWindowPart(e, box);
    e.saveScreen.boxes.clear();
}

void renderSlotBox(Engine& e, int32_t index) {
    if (index < 0 || size_t(index) >= e.saveScreen.boxes.size()) return;
    text::WindowPicture& picture = e.saveScreen.boxes[size_t(index)];
    kit::Image* box = kit::imageAt(e.kit.images, picture.image);
    if (!box) return;
    // The image is reused from page to page, so the previous slot's texts have to be wiped first.
    std::fill(box->pixels.begin(), box->pixels.end(), 0u);
    int32_t n = slotOfBox(e, index);
    if (n != 0 && e.saves.slotExists[size_t(n - 1)]) {
        const auto& s = settings(e);
        const std::string& caption = e.saves.slotCaption[size_t(n - 1)];
        // Tested before the caption is used, because a damaged file's caption may hold anything.
        if (e.saveScreen.slotDamaged[size_t(n - 1)])
            drawLabel(e, kDamagedLabel, s.slotTextX, s.slotTextY + kDateRowShift, 0, *box);
        else if (!caption.empty() && caption != kNullCaption) {
            drawStampAndComment(e, caption, *box);
            if (s.thumbInSlot != 0) copyThumbnailInto(e, n, *box);
        }
    }
    // Done for an empty box as well; otherwise the screen would go on showing the previous slot.
    remakeDrawable(e, picture);
}

void renderSlotBoxes(Engine& e) {
    for (int32_t i = 0; i < int32_t(e.saveScreen.boxes.size()); ++i) renderSlotBox(e, i);
}

void showPreview(Engine& e, int32_t slot) {
    SaveScreenState& s = e.saveScreen;
    // Recorded even when there is no preview picture to fill.
    s.previewSlot = slot;
    kit::Image* preview = kit::imageAt(e.kit.images, s.preview.image);
    if (!preview) return;
    const SlotThumbnail* thumb = slot >= 1 && slot <= kSaveSlots ? &slotThumbnail(e, slot) : nullptr;
    // The sizes must match, since the assignment replaces the whole pixel array. A missing
    // thumbnail has no pixels and so clears the preview.
    if (thumb && thumb->pixels.size() == preview->pixels.size()) preview->pixels = thumb->pixels;
    else std::fill(preview->pixels.begin(), preview->pixels.end(), 0u);
    remakeDrawable(e, s.preview);
}

}  // namespace screens
