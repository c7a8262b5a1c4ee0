/*
 * Shows a message in two steps: it presents a frame of its own, with the text centred in a box on
 * black, and then calls the kit's message box with the same text. The frame is built as an image
 * on the CPU side, turned into a drawable for one present and deleted again. Before the kit has
 * started, the frame is skipped and only the message box appears.
 */
#include "screens/message_box.h"

#include <algorithm>
#include <vector>

#include "debug/small_text.h"
#include "engine/engine.h"
#include "kit/font_face.h"
#include "kit/render.h"
#include "text/glyph_atlas.h"

namespace screens {

namespace {

constexpr int32_t kTextSize = 24;         // the default font's size for the box
constexpr int32_t kLinePitch = 30;        // half a line is 15 pixels
constexpr int32_t kBoxAbove = 30, kBoxBelow = 50;
constexpr int32_t kBoxMargin = 100;       // the box is this much wider than the longest line
constexpr uint32_t kBoxColour = 0xFF808080;
constexpr uint32_t kTextColour = 0xFFFFFFFF;

// The result has at least one line, even for empty text, and blank lines are kept. Carriage
// returns are dropped, and text after the last permitted line is cut off.
std::vector<std::string> boxLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            if (int32_t(lines.size()) == kMessageBoxLines) break;
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

// The free-size text routine draws a byte every two thirds of the size.
int32_t lineWidth(const std::string& line) { return int32_t(line.size()) * kTextSize * 2 / 3; }

void drawBox(Engine& e, const std::string& text) {
    int32_t w = e.settings.screenWidth, h = e.settings.screenHeight;
    if (w <= 0 || h <= 0) return;
    std::vector<std::string> lines = boxLines(text);
    int32_t n = int32_t(lines.size());
    int32_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, lineWidth(line));
    // A longest line of 20 bytes is 320 pixels wide, which gives a box of 420, never wider than
    // the screen.
    int32_t boxWidth = std::min(w, widest + kBoxMargin);
    kit::Image screen = kit::makeImage(w, h, false);
    kit::fillBox(screen, 0, 0, w, h, kit::bgra(0, 0, 0));
    // The box grows by half a line pitch each way per line. With two lines on a height of 600 it
    // runs from 240 to 380, and the lines start at 270 and 300.
    kit::fillBox(screen, (w - boxWidth) / 2, h / 2 - kBoxAbove - kLinePitch / 2 * n, (w + boxWidth) / 2,
                 h / 2 + kLinePitch / 2 * n + kBoxBelow, kBoxColour);
    debug::SmallTextAtlas& atlas = e.smallText;
    debug::finishSmallTextAtlas(atlas);   // nothing else may touch the face while it is built
    // The font file is looked up only while no path is known, so later boxes reuse it.
    if (atlas.fontFile.path.empty()) kit::findFontFile(text::kGothicFace, atlas.fontFile);
    for (int32_t i = 0; i < n; ++i)
        debug::drawTextOfSize(atlas, lines[size_t(i)], (w - lineWidth(lines[size_t(i)])) / 2,
                              h / 2 - kLinePitch / 2 * n + kLinePitch * i, screen, kTextColour, kTextSize);
    kit::kitSetDrawTarget(e.kit, -1);
    kit::kitClearBackBuffer(e.kit, kit::bgra(0, 0, 0));
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    int32_t drawable = kit::kitMakeDrawableFrom(e.kit, screen);
    kit::kitDrawPicture(e.kit, e.screenMode.gameAreaOffsetX, e.screenMode.gameAreaOffsetY, drawable, false);
    kit::kitPresent(e.kit);
    // The drawable serves this one frame, so it is deleted once presented; otherwise each message
    // would leave one behind.
    kit::kitDeleteDrawable(e.kit, drawable);
}

}  // namespace

void showMessageBox(Engine& e, const std::string& text) {
    if (e.kit.started) drawBox(e, text);
    kit::kitMessageBox(e.kit, e.settings.windowCaption, text);
}

}  // namespace screens
