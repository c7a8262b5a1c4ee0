// The backlog screen: every recorded page as a scrolling text view with a
// header line per speaker, voice-replay buttons, a thumb to drag and buttons
// that scroll while held.
#include <algorithm>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "kit/render.h"
#include "screens/backlog.h"
#include "screens/backlog_lines.h"
#include "screens/window_menu.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/glyph_draw.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kOpenSound = 5, kCloseSound = 6;   // system sounds
constexpr int32_t kTextAreaMargin = 20;              // pixels of the text area below the last full row
constexpr int32_t kSeparatorDrop = 16;               // the separator sits this far into the row above a header
constexpr int32_t kHoverMarkShift = 2;               // style 1 draws its mark up and left of the button

using text::WindowPicture;

const engine::BacklogLayout& layout(const Engine& e) { return e.settings.backlog; }
const WindowPicture& part(const Engine& e, int32_t which) { return e.quickButtons.backlogParts[size_t(which)]; }

// The left and top edges count as inside, the right and bottom ones do not, so touching buttons
// share no pixel. A width or height of 0 is never hit.
bool inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

int32_t totalLines(const Engine& e) { return int32_t(e.backlog.screen.lines.size()); }

// Rows of the text area; a row beyond the twenty voice slots is not shown.
int32_t visibleRows(Engine& e) {
    const engine::BacklogLayout& l = layout(e);
    // The height is a divisor below. With 0 rows the view stays empty, and the other loops over
    // visibleRows do nothing.
    if (l.lineHeight <= 0) {
        engine::reportScriptError(e, engine::kErrorKindPlain, "backlog line height " + std::to_string(l.lineHeight));
        return 0;
    }
    // A text height of 500 with lines of 30 gives (500 - 20) / 30 = 16 rows. An area lower than
    // the margin gives a result of 0 or less, which the last line raises to 0.
    int32_t rows = (l.textHeight - kTextAreaMargin) / l.lineHeight;
    if (rows > kBacklogRows) {
        engine::reportScriptError(e, engine::kErrorKindPlain,
                                  "backlog text area has " + std::to_string(rows) + " rows; " +
                                      std::to_string(kBacklogRows) + " are shown");
        rows = kBacklogRows;
    }
    return std::max(rows, 0);
}

void makeBackground(Engine& e) {
    BacklogScreen& s = e.backlog.screen;
    const std::array<int32_t, 4>& dark = e.systemSettings.backlogDark;
    // The fourth value of backlogDark chooses the background: 0 takes the picture, anything else a
    // plain image of the screen's size filled with the four values, each clamped to 0..255.
    if (dark[3] == 0) {
        text::loadWindowPart(e, "sys_bl_base", s.background);
        return;
    }
    text::releaseWindowPart(e, s.background);
    auto channel = [](int32_t v) { return uint8_t(std::clamp(v, 0, 255)); };
    s.background.width = e.settings.screenWidth;
    s.background.height = e.settings.screenHeight;
    s.background.image = kit::createImage(e.kit.images, s.background.width, s.background.height, true);
    kit::fillImage(e.kit.images, s.background.image,
                   kit::bgra(channel(dark[0]), channel(dark[1]), channel(dark[2]), channel(dark[3])));
    s.background.drawable = kit::kitMakeDrawable(e.kit, s.background.image);
}

// One display line as a transparent picture as wide as the text area.
text::WindowPicture renderLine(Engine& e, const BacklogLine& line) {
    text::WindowPicture p;
    if (line.text.empty()) return p;
    p.width = std::max(layout(e).textWidth, 1);
    // The picture is at least one glyph cell high, so a small line height makes neighbouring rows
    // overlap and does not cut the glyphs.
    p.height = std::max(layout(e).lineHeight, e.glyphAtlas.cellHeight);
    p.image = kit::createImage(e.kit.images, p.width, p.height, true);
    kit::Image* image = kit::imageAt(e.kit.images, p.image);
    if (!image) return p;
    // Lines are as wide as the wrap rule counts them: a full-width character per font size.
    int32_t pitch = e.settings.messageFontSize > 0 ? e.settings.messageFontSize : e.banks.S[script::kCharacterPitch];
    // The top byte is forced to 255, whatever the S value holds there.
    uint32_t colour = 0xFF000000u | uint32_t(e.banks.S[script::kBacklogTextColour]);
    text::drawString(e.glyphAtlas, line.text, pitch, colour, 0, 0, *image);
    p.drawable = kit::kitMakeDrawable(e.kit, p.image);
    return p;
}

// Setting line to -1 marks the slot as free, so the search in drawVisibleLines cannot match a
// picture that has been released.
void releaseRows(Engine& e) {
    for (BacklogRowPicture& row : e.backlog.screen.rows) {
        text::releaseWindowPart(e, row.picture);
        row.line = -1;
    }
}

// The rows for the scroll position: pictures of lines still in view are kept,
// the others rendered; the header voices go into the row slots; the thumb follows.
void drawVisibleLines(Engine& e) {
    // Works from lines, visibleRows and scrollPosition, which must all be set before the call.
    // Everything else that depends on the scroll position is worked out again here.
    BacklogScreen& s = e.backlog.screen;
    int32_t total = totalLines(e);
    s.firstLine = backlogFirstLine(total, s.visibleRows, e.backlog.scrollPosition);
    std::array<BacklogRowPicture, kBacklogRows> rows;
    for (int32_t row = 0; row < s.visibleRows && s.firstLine + row < total; ++row) {
        int32_t line = s.firstLine + row;
        // Rows are matched by display line and not by slot, because a scroll moves each line to
        // another row. With 16 full rows, a scroll by one line keeps 15 pictures and renders one.
        auto kept = std::find_if(s.rows.begin(), s.rows.end(), [&](const BacklogRowPicture& r) { return r.line == line; });
        if (kept != s.rows.end()) {
            rows[size_t(row)] = *kept;
            *kept = BacklogRowPicture{};
        } else {
            rows[size_t(row)] = BacklogRowPicture{line, renderLine(e, s.lines[size_t(line)])};
        }
    }
    // What is still in the old slots has left the view. A kept picture's old slot was blanked when
    // it was taken over, otherwise this would release a picture that the new rows still use.
    releaseRows(e);
    s.rows = rows;
    // The slots are emptied first, since a row that held a button before the scroll may have none
    // now.
    s.rowVoices.fill(std::string());
    for (int32_t row = 0; row < s.visibleRows && s.firstLine + row < total; ++row) {
        const BacklogLine& line = s.lines[size_t(s.firstLine + row)];
        if (!line.header) continue;
        // Voice v of a header in a given row lands v rows further down: a header in row 3 with two
        // voices fills slots 3 and 4. Voices that would fall below the last visible row get no
        // button, and neither do those of a header scrolled off the top.
        for (size_t v = 0; v < line.voices.size() && row + int32_t(v) < s.visibleRows; ++v)
            s.rowVoices[size_t(row) + v] = line.voices[v];
    }
    s.thumbOffset = backlogThumbOffset(total, s.visibleRows, s.firstLine, layout(e).thumbTravel);
}

// Every scroll after opening goes through here. A position that does not change after clamping
// returns early, so holding a button at either end renders nothing.
void scrollTo(Engine& e, int32_t position) {
    int32_t last = backlogLastPosition(totalLines(e), e.backlog.screen.visibleRows);
    position = std::clamp(position, 1, last);
    if (position == e.backlog.scrollPosition) return;
    e.backlog.scrollPosition = position;
    drawVisibleLines(e);
}

// One line older (towards the top) while older lines remain.
void scrollOlder(Engine& e) {
    const BacklogScreen& s = e.backlog.screen;
    if (backlogFirstLine(totalLines(e), s.visibleRows, e.backlog.scrollPosition) > 0)
        scrollTo(e, e.backlog.scrollPosition + 1);
}

// At position 1 this asks for 0, which scrollTo clamps back to 1.
void scrollNewer(Engine& e) { scrollTo(e, e.backlog.scrollPosition - 1); }

void dragTo(Engine& e, int32_t mouseY) {
    const engine::BacklogLayout& l = layout(e);
    // Half the thumb's height is taken off so that the middle of the thumb, not its top edge,
    // follows the pointer.
    int32_t t = mouseY - l.frameY - l.thumbTop - part(e, text::kBacklogThumbPart).height / 2;
    if (l.thumbTravel <= 0) return;
    scrollTo(e, backlogDragPosition(totalLines(e), e.backlog.screen.visibleRows, t, l.thumbTravel));
}

// The tests run from the bottom layer to the top one and a later hit replaces an earlier one, so
// where areas overlap a voice button wins over the exit, and the exit over the scroll buttons and
// the track.
int32_t elementAt(const Engine& e, int32_t x, int32_t y) {
    const engine::BacklogLayout& l = layout(e);
    const BacklogScreen& s = e.backlog.screen;
    int32_t bx = l.frameX + l.buttonsX;
    const WindowPicture& up = part(e, text::kBacklogUpPart);
    const WindowPicture& down = part(e, text::kBacklogDownPart);
    int32_t column = std::max(up.width, part(e, text::kBacklogTrackPart).width);
    int32_t found = kBacklogNothing;
    // thumbTravel is how far the thumb's top edge can move, so the track reaches one thumb height
    // further.
    int32_t trackHeight = l.thumbTravel + part(e, text::kBacklogThumbPart).height;
    if (inside(x, y, bx, l.frameY + l.thumbTop, column, trackHeight)) found = kBacklogTrack;
    if (inside(x, y, bx, l.frameY + l.upButtonY, up.width, up.height)) found = kBacklogUp;
    if (inside(x, y, bx, l.frameY + l.downButtonY, down.width, down.height)) found = kBacklogDown;
    if (e.systemSettings.backlogExit.contains(x, y)) found = kBacklogExit;
    const WindowPicture& voice = part(e, text::kBacklogVoicePart);
    for (int32_t row = 0; row < s.visibleRows; ++row)
        if (!s.rowVoices[size_t(row)].empty() &&
            inside(x, y, l.voiceButtonX, l.textY + row * l.lineHeight, voice.width, voice.height))
            found = kBacklogVoiceRowFirst + row;
    return found;
}

// The rows in order; a header's separator lies across the text area in the row above it.
void drawRows(Engine& e, int32_t ox, int32_t oy) {
    const BacklogScreen& s = e.backlog.screen;
    const engine::BacklogLayout& l = layout(e);
    const WindowPicture& separator = part(e, text::kBacklogSeparatorPart);
    for (int32_t row = 0; row < s.visibleRows; ++row) {
        const BacklogRowPicture& r = s.rows[size_t(row)];
        // drawVisibleLines fills the rows from the top without gaps, so the first empty slot ends
        // the list.
        if (r.line < 0) break;
        int32_t y = oy + l.textY + row * l.lineHeight;
        // The top row has no row above it for a separator. With a line height of 30 and a header
        // at y = 130, the separator lies at 130 - 30 + 16 = 116.
        if (row > 0 && s.lines[size_t(r.line)].header && separator.drawable >= 0)
            kit::kitDrawPart(e.kit, ox + l.textX, y - l.lineHeight + kSeparatorDrop, 0, 0,
                             std::min(separator.width, l.textWidth), separator.height, separator.drawable, true);
        if (r.picture.drawable >= 0) kit::kitDrawPicture(e.kit, ox + l.textX, y, r.picture.drawable, true);
    }
}

void releasePictures(Engine& e) {
    BacklogScreen& s = e.backlog.screen;
    for (WindowPicture* p : {&s.background, &s.hoverMark}) text::releaseWindowPart(e, *p);
    releaseRows(e);
}

}  // namespace

void openBacklogScreen(Engine& e) {
    engine::DispatcherState& d = e.dispatch;
    // From the back-scroll the screen is put back first; over any other screen it does not open.
    if (d.overlay == engine::kOverlayBackScroll) closeBackScroll(e);
    if (d.overlay != engine::kOverlayNone) return;
    BacklogState& b = e.backlog;
    BacklogScreen& s = b.screen;
    setWindowMenuItems(e, kWindowMenuAllOff);
    sound::playSystemSound(e, kOpenSound);
    d.overlay = engine::kOverlayBacklog;
    b.scrollPosition = 1;
    s.hovered = kBacklogNothing;
    s.dragging = false;
    makeBackground(e);
    if (e.systemSettings.backlogType == 1) text::loadWindowPart(e, "sys_bl_om", s.hoverMark);
    // The lines are a copy made at opening, so the rows index into this list and not into the
    // pages. A page recorded later shows up only after the screen is opened again.
    s.lines = buildBacklogLines(b.pages, e.settings.backlogOption,
                                backlogWrapBytes(layout(e).textWidth, e.settings.messageFontSize));
    s.visibleRows = visibleRows(e);
    // This is called directly because scrollTo would see position 1 unchanged and return without
    // filling the rows. It needs the lines and visibleRows set just above.
    drawVisibleLines(e);
}

// Scrolls one line per call while the button is down, going by the element that backlogHover or
// backlogClick stored last. That is why backlogClick itself does nothing for the up and down
// buttons.
void backlogFrame(Engine& e) {
    if (!(e.dispatch.buttonBits & engine::kLeftButton)) return;
    if (e.backlog.screen.hovered == kBacklogUp) scrollOlder(e);
    else if (e.backlog.screen.hovered == kBacklogDown) scrollNewer(e);
}

void backlogHover(Engine& e) {
    BacklogScreen& s = e.backlog.screen;
    // During a drag the hovered element is left alone, so the pointer may stray off the track
    // without ending the drag. Only backlogRelease or closing the screen does that.
    if (s.dragging) {
        dragTo(e, e.dispatch.mouseY);
        return;
    }
    s.hovered = elementAt(e, e.dispatch.mouseX, e.dispatch.mouseY);
}

void backlogClick(Engine& e, int32_t pressed) {
    BacklogScreen& s = e.backlog.screen;
    if (pressed & engine::kRightButton) {
        closeBacklogScreen(e);
        // Closing has reset the screen state that s refers to, so nothing after it may act on this
        // click.
        return;
    }
    if (!(pressed & engine::kLeftButton)) return;
    // Looked up again because a scroll can move voice buttons under a pointer that has not moved
    // since the last hover.
    s.hovered = elementAt(e, e.dispatch.mouseX, e.dispatch.mouseY);
    if (s.hovered >= kBacklogVoiceRowFirst) {
        sound::playVoice(e, s.rowVoices[size_t(s.hovered - kBacklogVoiceRowFirst)]);
    } else if (s.hovered == kBacklogExit) {
        closeBacklogScreen(e);
    } else if (s.hovered == kBacklogTrack && totalLines(e) > s.visibleRows) {
        // The thumb jumps to the pointer at once, even when the press was elsewhere on the track.
        // When all lines fit there is nothing to drag, and the press is ignored.
        s.dragging = true;
        dragTo(e, e.dispatch.mouseY);
    }
}

void backlogRelease(Engine& e) { e.backlog.screen.dragging = false; }

// Only the sign of the delta counts: one call moves one line, however far the wheel turned.
void backlogWheel(Engine& e) {
    if (e.dispatch.wheelDelta > 0) scrollOlder(e);
    else if (e.dispatch.wheelDelta < 0) scrollNewer(e);
}

void closeBacklogScreen(Engine& e) {
    if (e.dispatch.overlay != engine::kOverlayBacklog) return;
    sound::playSystemSound(e, kCloseSound);
    // The pictures go first, because the reset on the next line wipes the handles needed to
    // release them.
    releasePictures(e);
    e.backlog.screen = BacklogScreen{};
    text::setSkipMode(e, false);
    e.dispatch.overlay = engine::kOverlayNone;
    setWindowMenuItems(e, kWindowMenuRefresh);
}

void drawBacklogScreen(Engine& e) {
    const BacklogScreen& s = e.backlog.screen;
    const engine::BacklogLayout& l = layout(e);
    kit::Kit& kit = e.kit;
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    // Coordinates are relative to the game area and the offset is added here. drawRows gets the
    // offset as arguments instead and adds it itself.
    auto draw = [&](int32_t x, int32_t y, int32_t drawable) {
        if (drawable >= 0) kit::kitDrawPicture(kit, ox + x, oy + y, drawable, true);
    };
    auto drawPart = [&](int32_t x, int32_t y, int32_t normal, bool hovered) {
        // A part's hover picture has the number right after its normal one, so the order of the
        // part numbers matters. Without a hover picture the normal one stays.
        const WindowPicture& hover = part(e, normal + 1);
        draw(x, y, hovered && hover.drawable >= 0 ? hover.drawable : part(e, normal).drawable);
    };
    kit::kitSetDrawBlendMode(kit, kit::BlendMode::Alpha, 255);
    draw(0, 0, s.background.drawable);
    draw(l.frameX, l.frameY, part(e, text::kBacklogTrackPart).drawable);
    int32_t bx = l.frameX + l.buttonsX;
    // In style 1 the up and down buttons keep their normal picture and get the mark on top. The
    // exit and voice buttons change their picture in both styles.
    bool markStyle = e.systemSettings.backlogType == 1;
    drawPart(bx, l.frameY + l.upButtonY, text::kBacklogUpPart, !markStyle && s.hovered == kBacklogUp);
    drawPart(bx, l.frameY + l.downButtonY, text::kBacklogDownPart, !markStyle && s.hovered == kBacklogDown);
    if (markStyle && (s.hovered == kBacklogUp || s.hovered == kBacklogDown)) {
        int32_t y = l.frameY + (s.hovered == kBacklogUp ? l.upButtonY : l.downButtonY);
        draw(bx - kHoverMarkShift, y - kHoverMarkShift, s.hoverMark.drawable);
    }
    draw(l.frameX + l.thumbX, l.frameY + l.thumbTop + s.thumbOffset, part(e, text::kBacklogThumbPart).drawable);
    drawRows(e, ox, oy);
    const SettingsRect& exit = e.systemSettings.backlogExit;
    drawPart(exit.x1, exit.y1, text::kBacklogExitPart, s.hovered == kBacklogExit);
    for (int32_t row = 0; row < s.visibleRows; ++row)
        if (!s.rowVoices[size_t(row)].empty())
            drawPart(l.voiceButtonX, l.textY + row * l.lineHeight, text::kBacklogVoicePart,
                     s.hovered == kBacklogVoiceRowFirst + row);
}

void remakeBacklogDrawables(Engine& e) {
    BacklogScreen& s = e.backlog.screen;
    // The images are still there, so nothing is rendered again. The old handles are overwritten
    // without being deleted, and a picture without an image gets -1.
    for (WindowPicture* p : {&s.background, &s.hoverMark}) p->drawable = p->image >= 0 ? kit::kitMakeDrawable(e.kit, p->image) : -1;
    for (BacklogRowPicture& row : s.rows)
        row.picture.drawable = row.picture.image >= 0 ? kit::kitMakeDrawable(e.kit, row.picture.image) : -1;
}

}  // namespace screens
