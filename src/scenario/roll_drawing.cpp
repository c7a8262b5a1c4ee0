// The roll's pictures: the line pictures, drawing the roll and the fade-out.
#include <algorithm>

#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/picture_cache.h"
#include "kit/render.h"
#include "scenario/roll.h"
#include "script/s_bank.h"
#include "text/glyph_draw.h"

namespace scenario {

namespace {

// ロールの行が長すぎる: a roll line wider than a line picture may be
constexpr char kMsgRollLineTooLong[] = "\x83\x8d\x81[\x83\x8b\x82\xcc\x8ds\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xe9";
constexpr int32_t kLineMargin = 20;       // the picture is this much wider than its text
constexpr int32_t kFullOpacity = 256;     // the ending's factor before the fade-out

// Backgrounds count as opaque, as the scene's background does; lines keep their alpha.
void drawFaded(Engine& e, int32_t x, int32_t y, int32_t drawable, int32_t opacity, int32_t factor, bool transparent) {
    // The two values multiply: opacity 255 shows as 255 at factor 256 and as 127 at factor 128.
    int32_t shown = factor * opacity / kFullOpacity;
    if (drawable < 0 || shown <= 0) return;
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, shown);
    kit::kitDrawPicture(e.kit, x, y, drawable, transparent);
}

// Reached from drawRoll once the fade has come to 0. The drawables have to go before the state is
// reset, since the reset drops their ids.
void finishRoll(Engine& e) {
    RollState& r = e.interp.roll;
    for (RollLine& line : r.lines) {
        kit::kitDeleteDrawable(e.kit, line.drawable);
        kit::deleteImage(e.kit.images, line.image);
    }
    for (RollBackground& b : r.backgrounds) kit::kitDeleteDrawable(e.kit, b.drawable);
    r = RollState{};   // the ending already let the CPU-side pictures go
    graphics::emptyPictureCache(e);
    graphics::rebuildGraphics(e, 0);
    e.dispatch.gameMode = engine::kModeScenario;
    e.banks.S[script::kMusicOnce] = 0;
    e.dispatch.waitState = engine::kWaitNone;
}

}  // namespace

RollLine makeRollLine(Engine& e, const std::string& text) {
    RollState& r = e.interp.roll;
    int32_t fontSize = e.settings.messageFontSize;
    // A byte counts as half the font size, so 20 bytes at size 24 want 240 + 20 = 260; the 64-bit
    // product keeps a very long text from overflowing before the cut.
    int64_t wanted = int64_t(text.size()) * fontSize / 2 + kLineMargin;
    if (wanted > kRollMaxLineWidth) engine::reportScriptError(e, script::kErrorKindScript, kMsgRollLineTooLong);
    int32_t width = int32_t(std::min<int64_t>(wanted, kRollMaxLineWidth));
    RollLine line;
    line.image = kit::createImage(e.kit.images, width, r.lineHeight, true);
    // When there is no image to draw into, the text is skipped, yet the line is still returned as
    // occupied.
    if (kit::Image* picture = kit::imageAt(e.kit.images, line.image))
        text::drawSizedString(e.glyphAtlas, text, fontSize - 2, fontSize, static_cast<uint32_t>(e.banks.S[script::kTextColour]),
                              kLineMargin / 2, 0, *picture);
    line.drawable = kit::kitMakeDrawable(e.kit, line.image);
    line.y = kRollLineStartY;
    line.x = r.centreX - width / 2;
    // clockStep adds 2 a step, so a line that is not frozen is fully opaque after 127 steps, at y
    // 473.
    line.opacity = 1;
    line.occupied = true;
    return line;
}

void drawRoll(Engine& e, int32_t ox, int32_t oy) {
    RollState& r = e.interp.roll;
    // The counter runs from 1 to 256, so the factor falls from 255 to 0, and the roll is finished
    // in the frame that reaches 0.
    int32_t factor = r.endingCounter != 0 ? kFullOpacity - r.endingCounter : kFullOpacity;
    for (const RollBackground& b : r.backgrounds) drawFaded(e, ox, oy, b.drawable, b.opacity, factor, false);
    for (const RollLine& line : r.lines)
        if (line.occupied) drawFaded(e, ox + line.x, oy + line.y, line.drawable, line.opacity, factor, true);
    // drawFaded leaves its last opacity set, which would otherwise carry over to whatever is drawn
    // next.
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    if (r.endingCounter == 0) return;
    if (factor <= 0) finishRoll(e);
    else ++r.endingCounter;
}

void remakeRollDrawables(Engine& e) {
    RollState& r = e.interp.roll;
    // The old ids are overwritten, not deleted, because the kit has released them already. Once
    // the roll is ending the images are -1, so the drawables become -1 as well.
    for (RollLine& line : r.lines) line.drawable = line.image >= 0 ? kit::kitMakeDrawable(e.kit, line.image) : -1;
    for (RollBackground& b : r.backgrounds) b.drawable = b.image >= 0 ? kit::kitMakeDrawable(e.kit, b.image) : -1;
}

}  // namespace scenario
