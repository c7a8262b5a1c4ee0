// The configuration screen's picture: the base page, the hovered control,
// the selected looks of the settings, the sliders, the message-window sample
// and the hovered control's mark.
#include <algorithm>

#include "engine/engine.h"
#include "kit/render.h"
#include "kit/text_encoding.h"
#include "screens/config_controls.h"
#include "screens/config_screen.h"
#include "script/g_bank.h"
#include "sound/sound_volumes.h"
#include "text/glyph_draw.h"

namespace screens {

namespace {

// Builds the configuration screen's picture from the current settings at every call, so a changed
// value shows without any notice to this code. The looks come from sheets as large as the page,
// out of which copyRect cuts one control's rectangle, or fills a plain box when the sheet is
// absent. drawConfigScreen fixes the order, later steps covering earlier ones, and stops early for
// the font list or the character page. The blend opacity is shared kit state, so a step that
// lowers it sets it back to 255.
constexpr int32_t kHalfOpacity = 128;   // the highlight sheet stands in for a missing hover sheet
// Without the game's pictures the screen is a plain dark page with light boxes.
constexpr uint32_t kFallbackPageColour = kit::bgra(32, 32, 48);
constexpr uint32_t kFallbackSelectedColour = kit::bgra(160, 160, 200);
constexpr uint32_t kFallbackHoverColour = kit::bgra(96, 96, 128);
constexpr const char* kSampleTextUtf8 = "文字の表示のサンプルです。";
constexpr int32_t kSampleMargin = 12;

// i must lie in 0 to 31; the cast keeps the sign out of the shift when bit 31 is set.
bool bit(int32_t bits, int32_t i) { return (uint32_t(bits) >> i) & 1u; }

void drawAt(Engine& e, const ConfigPicture& p, int32_t x, int32_t y) {
    // A negative drawable means there is no picture, and then nothing is drawn.
    if (p.drawable >= 0) kit::kitDrawPicture(e.kit, x, y, p.drawable, true);
}

// A control's rectangle copied from a sheet of the same size as the page.
void copyRect(Engine& e, const SettingsRect& r, const ConfigPicture& sheet, uint32_t fallback) {
    // The same corner serves for sheet and screen. x2 and y2 are not included: a rectangle from
    // 100 to 180 copies 80 pixels.
    if (sheet.drawable >= 0) kit::kitDrawPart(e.kit, r.x1, r.y1, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, sheet.drawable, true);
    else kit::kitDrawFilledBox(e.kit, r.x1, r.y1, r.x2, r.y2, fallback);
}

void selected(Engine& e, int k) {
    // A control that does not exist draws nothing, so callers may pass numbers without checking
    // them first.
    if (controlExists(e, k)) copyRect(e, configControl(e, k).rect, shownPage(e).highlight, kFallbackSelectedColour);
}

void drawBase(Engine& e) {
    // Held by reference so that a drawable made again below stays in the view for the next frames.
    ConfigPicture& base = e.configView.characterPageShown ? e.configView.characterPage.base : e.configView.mainPage.base;
    // A lost drawable is made again from the page's CPU-side picture.
    if (base.drawable < 0 && base.image >= 0) base.drawable = kit::kitMakeDrawable(e.kit, base.image);
    if (base.drawable >= 0) kit::kitDrawPicture(e.kit, 0, 0, base.drawable, true);
    else kit::kitDrawFilledBox(e.kit, 0, 0, e.settings.screenWidth, e.settings.screenHeight, kFallbackPageColour);
}

void drawHover(Engine& e) {
    const ConfigScreenView& v = e.configView;
    if (v.hovered == 0) return;
    int k = v.hovered - 1;
    const ConfigControl& c = configControl(e, k);
    // Controls with a mark picture get no hover look; drawMark shows the pointer on them instead.
    if (c.markPicture != 0) return;
    // Over a step button only that button lights up, not the slider's body.
    SettingsRect r = v.part == kConfigBody ? c.rect : stepButtonRect(e, k, v.part);
    const ConfigPage& page = shownPage(e);
    if (page.hover.drawable >= 0) {
        copyRect(e, r, page.hover, kFallbackHoverColour);
    } else {
        // The highlight sheet also shows selected controls, so half opacity keeps a hovered one
        // distinct. The opacity must go back to 255 or everything drawn later would be faint too.
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, kHalfOpacity);
        copyRect(e, r, page.highlight, kFallbackHoverColour);
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    }
}

void drawCharacterRows(Engine& e) {
    const auto& G = e.banks.G;
    bool reverse = e.systemSettings.filterReverse != 0;
    for (int32_t r = 0; r < kCharacterRows; ++r) {
        // Without filterReverse a set bit lights the off button; with it the sense is turned
        // round. A set bit 2 then normally lights control 164 + 4 + 1 = 169.
        bool off = bit(G[script::kVoiceOffBits], r) != reverse;
        selected(e, control::kCharacterOnFirst + 2 * r + (off ? 1 : 0));
        drawSlider(e, control::kCharacterVolumeFirst + r, G[size_t(script::kVoiceVolumeFirst + r)]);
    }
}

// A value outside a group's range selects nothing (its number may be another control's).
void selectedInRange(Engine& e, int first, int count, int32_t value) {
    if (value >= 0 && value < count) selected(e, first + value);
}

void drawSelectedLooks(Engine& e) {
    using namespace control;
    const auto& G = e.banks.G;
    // The screen mode is the one choice here that is read from the engine settings and not from G.
    selectedInRange(e, kScreenModeFirst, 3, e.settings.screenMode);
    // Covers the groups starting at 3, 5, 7, 9 and 11, the last with three buttons. It counts on
    // their five settings standing next to each other in G, in this order.
    for (int i = 0; i < 5; ++i) selectedInRange(e, 3 + 2 * i, i == 4 ? 3 : 2, G[size_t(script::kInstantText + i)]);
    selectedInRange(e, 14, 5, G[script::kRightClickAction]);
    selectedInRange(e, kPointerToChoiceFirst, 2, G[script::kPointerToChoice]);
    selectedInRange(e, kMoviesFirst, 2, G[script::kMoviesOff]);
    selectedInRange(e, kScriptChoiceFirst, 2, G[script::kScriptChoice]);
    if (sound::tenChannelLayout(e)) {
        // A set bit means muted and lights the even number, a clear bit the sound-on button after
        // it: channel 1 lights 252 or 253.
        for (int c = 0; c < script::kChannelVolumeCount; ++c)
            selected(e, kChannelMuteFirst + 2 * c + (bit(G[script::kChannelMuteBits], c) ? 0 : 1));
    } else {
        for (int i = 0; i < script::kClassicMuteCount; ++i)
            if (G[size_t(script::kClassicMuteFirst + i)] == 1) selected(e, kClassicMuteFirst + i);
    }
    if (G[script::kScriptSwitch] != 0) selected(e, kScriptSwitch);
    bool reverse = e.systemSettings.filterReverse != 0;
    // With filterReverse a button is lit while its bit is clear.
    for (int i = 0; i <= kFilterLast - kFilterFirst; ++i)
        if (bit(G[script::kVoiceFilterBits], i) != reverse) selected(e, kFilterFirst + i);
    // The setting stores "off", so the button is lit while it is 0.
    if (G[script::kVoiceFolder1Off] == 0) selected(e, kVoiceFolder1);
    // Each value picks one of four buttons: for i = 2 the value 1 lights control 57.
    for (int i = 0; i < script::kLayoutGroupValueCount; ++i)
        selectedInRange(e, kLayoutGroupFirst + 4 * i, 4, G[size_t(script::kLayoutGroupValueFirst + i)]);
    selectedInRange(e, 73, 2, G[script::kSecondFont]);
    selectedInRange(e, 75, 2, G[script::kSkipThroughChoices]);
    selectedInRange(e, 77, 2, G[script::kWheelOpensBacklog]);
    selectedInRange(e, 79, 2, G[script::kSoundWhenInactive]);
    if (G[script::kSoundOff] == 1) selected(e, kSoundOff);
}

void drawSliders(Engine& e) {
    using namespace control;
    const auto& G = e.banks.G;
    if (sound::tenChannelLayout(e)) {
        for (int c = 0; c < script::kChannelVolumeCount; ++c) drawSlider(e, kChannelBarFirst + c, G[size_t(script::kChannelVolumeFirst + c)]);
    } else {
        for (int i = 0; i < script::kClassicVolumeCount; ++i) drawSlider(e, kClassicVolumeFirst + i, G[size_t(script::kClassicVolumeFirst + i)]);
    }
    // With a character page button the rows are drawn only on that page; without one they belong
    // to the main page.
    if (!controlExists(e, kCharacterPage)) drawCharacterRows(e);
    drawSlider(e, kWindowOpacity, G[script::kWindowOpacity]);
    const SystemSettingsState& s = e.systemSettings;
    // When levels are defined, the setting is a level's number and one button is lit. Otherwise
    // the same setting is a slider value.
    if (s.autoSpeed.count > 0) selectedInRange(e, kAutoLevelFirst, s.autoSpeed.count, G[script::kAutoSpeed]);
    else drawSlider(e, kAutoSpeed, G[script::kAutoSpeed]);
    if (s.textSpeed.count > 0) selectedInRange(e, kTextLevelFirst, s.textSpeed.count, G[script::kTextSpeed]);
    else drawSlider(e, kTextSpeed, G[script::kTextSpeed]);
    if (G[script::kWindowTinted] != 0) selected(e, kWindowTint);
    // The three colour sliders are drawn only on screens that have the tint switch.
    if (controlExists(e, kWindowTint)) {
        drawSlider(e, kTintRed, G[script::kWindowTintRed]);
        drawSlider(e, kTintGreen, G[script::kWindowTintGreen]);
        drawSlider(e, kTintBlue, G[script::kWindowTintBlue]);
    }
}

// The sample text in the message font, made once per opening and font.
void makeSampleText(Engine& e, const SettingsRect& r) {
    ConfigPicture& p = e.configView.sampleText;
    // An existing image is kept. applyFont releases it, which is what makes the text appear in a
    // new font.
    if (p.image >= 0) return;
    // At least one pixel each way, even when the rectangle is empty or reversed.
    p.width = std::max(r.x2 - r.x1, 1);
    p.height = std::max(r.y2 - r.y1, 1);
    p.image = kit::createImage(e.kit.images, p.width, p.height, true);
    kit::Image* image = kit::imageAt(e.kit.images, p.image);
    if (!image) return;
    int32_t pitch = std::max(e.settings.normalWindow.pitch, 2);
    text::drawStringInTextColour(e, kit::utf8ToCp932(kSampleTextUtf8), pitch, kSampleMargin, kSampleMargin, *image);
    p.drawable = kit::kitMakeDrawable(e.kit, p.image);
}

void drawSample(Engine& e) {
    if (!controlExists(e, control::kSample)) return;
    const SettingsRect& r = configControl(e, control::kSample).rect;
    // Clamped because the setting is used directly as the blend opacity.
    int32_t opacity = std::clamp(e.banks.G[script::kWindowOpacity], 0, 255);
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, opacity);
    if (e.systemSettings.sampleType == 1) {
        copyRect(e, r, shownPage(e).highlight, kFallbackSelectedColour);
    } else {
        // Without a sample picture of its own, the sample shows the message window's current
        // picture, stretched to the rectangle.
        const ConfigPicture& frame = e.configView.sample.drawable >= 0 ? e.configView.sample : e.messageWindow.window;
        if (frame.drawable >= 0) kit::kitDrawStretched(e.kit, r.x1, r.y1, r.x2, r.y2, frame.drawable, true);
        else kit::kitDrawFilledBox(e.kit, r.x1, r.y1, r.x2, r.y2, kFallbackHoverColour);
    }
    // Set back before the text is drawn, so the text stays fully visible however faint the window
    // is.
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    if (e.systemSettings.sampleType != 1) {
        makeSampleText(e, r);
        drawAt(e, e.configView.sampleText, r.x1, r.y1);
    }
}

void drawMark(Engine& e) {
    const ConfigScreenView& v = e.configView;
    if (v.hovered == 0) return;
    const ConfigControl& c = configControl(e, v.hovered - 1);
    // Mark numbers start at 1, so 3 means marks[2]; 0 and numbers past the last picture draw
    // nothing.
    if (c.markPicture < 1 || c.markPicture > kControlMarkPictures) return;
    drawAt(e, v.marks[size_t(c.markPicture - 1)], c.rect.x1 + c.markX, c.rect.y1 + c.markY);
}

}  // namespace

const ConfigPage& shownPage(const Engine& e) {
    return e.configView.characterPageShown ? e.configView.characterPage : e.configView.mainPage;
}

void drawConfigScreen(Engine& e) {
    // Sets a known opacity first, whatever was drawn before.
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    drawBase(e);
    // While the font list is open only the bare page lies behind it, without any control looks.
    if (e.configView.fonts.open) {
        drawFontList(e);
        return;
    }
    // Drawn before the selected looks, so a selected control keeps its selected look under the
    // pointer.
    drawHover(e);
    if (e.configView.characterPageShown) {
        drawCharacterRows(e);
        return;
    }
    drawSelectedLooks(e);
    drawSliders(e);
    drawSample(e);
    drawMark(e);
}

}  // namespace screens
