// The configuration screen's sliders: which setting each edits, the value
// under the pointer, the step buttons, and how a slider is drawn.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/error_report.h"
#include "kit/render.h"
#include "screens/config_controls.h"
#include "script/g_bank.h"
#include "sound/sound_channels.h"

namespace screens {

namespace {

// The step buttons' geometry in the installation file's six configuration-screen
// values: width, height and gap for the sliders of kind 2, then for kind 3.
constexpr size_t kStepValuesPerKind = 3;
// The sliders that take kind-2 step buttons, and the character rows that take kind 3.
constexpr int kKind2Sliders[] = {23, 24, 25, 26, 27, 29, 71, 81};

// Kind must be 2 or 3. The values lie in threes, so which 1, the height, is entry 1 for kind 2 and
// entry (3 - 2) x 3 + 1 = 4 for kind 3.
int32_t stepValue(const Engine& e, int32_t kind, size_t which) {
    return e.settings.configScreenValues[size_t(kind - 2) * kStepValuesPerKind + which];
}

bool isKind2Slider(int k) { return std::find(std::begin(kKind2Sliders), std::end(kKind2Sliders), k) != std::end(kKind2Sliders); }

void reportSlider(Engine& e, const std::string& text) { engine::reportScriptError(e, engine::kErrorKindPlain, text); }

}  // namespace

// There is no range check here: k must lie in 0 to kConfigControls - 1. A number that may be
// outside goes through controlExists first.
const ConfigControl& configControl(const Engine& e, int k) { return e.configScreen.controls[size_t(k)]; }

// The range is tested before the table is read, so any number may be passed, including the -1 that
// stands for no control.
bool controlExists(const Engine& e, int k) {
    return k >= 0 && k < kConfigControls && configControl(e, k).kind != kControlAbsent;
}

// Gives 0 for a control without step buttons. A width of 0 or less in the installation values
// turns off the buttons of that kind.
int32_t stepButtonKind(const Engine& e, int k) {
    if (!controlExists(e, k)) return 0;
    if (isKind2Slider(k) && stepValue(e, 2, 0) > 0) return 2;
    if (k >= control::kCharacterVolumeFirst && k <= control::kCharacterVolumeLast && stepValue(e, 3, 0) > 0) return 3;
    return 0;
}

// For a slider from x 200 to 300 and y 100 to 120, with buttons 16 x 16 and a gap of 4, the left
// button starts at x 180, the right one at 304, and both at y 102. Any part but kConfigLeftStep
// gives the right button.
SettingsRect stepButtonRect(const Engine& e, int k, int32_t part) {
    int32_t kind = stepButtonKind(e, k);
    if (kind == 0) return {};
    const SettingsRect& r = configControl(e, k).rect;
    int32_t w = stepValue(e, kind, 0), h = std::max(stepValue(e, kind, 1), 0), gap = stepValue(e, kind, 2);
    int32_t y = r.y1 + (r.y2 - r.y1 - h) / 2;   // centred beside the slider
    int32_t x = part == kConfigLeftStep ? r.x1 - gap - w : r.x2 + gap;
    return {x, y, x + w, y + h};
}

// Turns a control number into the index of its setting in G. The ranges keep their order, so the
// third character volume slider edits kVoiceVolumeFirst + 2; -1 means the control is no slider,
// and callers test for that.
int sliderSetting(int k) {
    using namespace control;
    if (k == kWindowOpacity) return script::kWindowOpacity;
    if (k >= kClassicVolumeFirst && k <= kClassicVolumeLast) return script::kClassicVolumeFirst + (k - kClassicVolumeFirst);
    if (k == kAutoSpeed) return script::kAutoSpeed;
    if (k == kTextSpeed) return script::kTextSpeed;
    if (k == kTintRed) return script::kWindowTintRed;
    if (k == kTintGreen) return script::kWindowTintGreen;
    if (k == kTintBlue) return script::kWindowTintBlue;
    if (k >= kCharacterVolumeFirst && k <= kCharacterVolumeLast) return script::kVoiceVolumeFirst + (k - kCharacterVolumeFirst);
    if (k >= kChannelBarFirst && k <= kChannelBarLast) return script::kChannelVolumeFirst + (k - kChannelBarFirst);
    return -1;
}

// v is the present value and counts only for the step buttons; x counts only for the body.
int32_t sliderValueFromPointer(const Engine& e, int k, int32_t part, int32_t x, int32_t v) {
    if (part == kConfigLeftStep) return std::max(v - kStepAmount, 0);
    if (part == kConfigRightStep) return std::min(v + kStepAmount, kTopSettingValue);
    const SettingsRect& r = configControl(e, k).rect;
    int64_t kw = e.configView.knobWidth;
    int64_t half = kw / 2;
    // Half a knob is taken off at each end so that the knob's middle sits under the pointer. With
    // a slider from 100 to 300 and a knob of 20, x below 110 gives 0, x from 290 gives 255, and x
    // 200 gives 90 x 255 / 180 = 127.
    if (x < r.x1 + half) return 0;
    if (x >= r.x2 - half) return kTopSettingValue;
    // A slider no wider than its knob has no travel: its left half gives 0, the rest 255.
    int64_t travel = int64_t(r.x2) - r.x1 - kw;
    // Returning here also keeps a travel of 0 or less out of the division below.
    if (travel <= 0) return x < r.x1 + (int64_t(r.x2) - r.x1) / 2 ? 0 : kTopSettingValue;
    return int32_t(std::clamp<int64_t>((x - r.x1 - half) * kTopSettingValue / travel, 0, kTopSettingValue));
}

// Used by drags and by the arrow keys alike; with a step part the pointer's position has no effect
// on the value.
void setSliderFromPointer(Engine& e, int k, int32_t part) {
    int g = sliderSetting(k);
    if (g < 0) return;
    auto& G = e.banks.G;
    G[size_t(g)] = sliderValueFromPointer(e, k, part, e.dispatch.mouseX, G[size_t(g)]);
    // The tints need the window colour worked out again and have no part in the volumes, so they
    // leave early.
    if (k >= control::kTintRed && k <= control::kTintBlue) {
        applyWindowColour(e);
        return;
    }
    if (k >= control::kCharacterVolumeFirst && k <= control::kCharacterVolumeLast) {
        // Hidden rows linked to this slider (their link names the control) follow it.
        int32_t row = k - control::kCharacterVolumeFirst;
        const auto& rows = e.systemSettings.characterRows;
        for (int32_t j = 0; j < kCharacterRows; ++j)
            if (j != row && rows[size_t(j)].hidden && rows[size_t(j)].fixedValue == k)
                G[size_t(script::kVoiceVolumeFirst + j)] = G[size_t(g)];
    }
    bool volume = (k >= control::kClassicVolumeFirst && k <= control::kClassicVolumeLast) ||
                  (k >= control::kCharacterVolumeFirst && k <= control::kCharacterVolumeLast) ||
                  (k >= control::kChannelBarFirst && k <= control::kChannelBarLast);
    // Runs after the linked rows have been copied, so their new volumes are applied in the same
    // call.
    if (volume) sound::applyVolumes(e);
}

void drawSlider(Engine& e, int k, int32_t value) {
    if (!controlExists(e, k)) return;
    const ConfigScreenView& v = e.configView;
    const SettingsRect& r = configControl(e, k).rect;
    int32_t val = std::clamp(value, 0, kTopSettingValue);
    if (v.barStep > 0) {
        int64_t width = int64_t(val) * (int64_t(r.x2) - r.x1) / 256;
        // The bar grows in whole steps. On a slider 200 wide with a step of 10, value 255 gives
        // 255 x 200 / 256 = 199, cut to 190.
        width -= width % v.barStep;
        // A small value that rounds down to nothing still shows one pixel, which sets it apart
        // from 0, where no bar is drawn.
        if (val > 0 && width < 1) width = 1;
        const ConfigPicture& sheet = shownPage(e).highlight;
        if (sheet.drawable >= 0 && width > 0)
            kit::kitDrawPart(e.kit, r.x1, r.y1, r.x1, r.y1, int32_t(width), r.y2 - r.y1, sheet.drawable, true);
        return;
    }
    if (v.knob.drawable < 0) return;
    int64_t travel = std::max<int64_t>(int64_t(r.x2) - r.x1 - v.knobWidth, 0);
    // Dividing by 256 leaves the knob just short of the end: on a slider from 100 to 300 with a
    // knob of 20, value 255 puts its left edge at 100 + 179 = 279.
    kit::kitDrawPicture(e.kit, int32_t(r.x1 + int64_t(val) * travel / 256), r.y1, v.knob.drawable, true);
}

// Has to run after the pictures are loaded and before a slider is drawn or dragged, since it sets
// the barStep and knobWidth both rely on. A slider that is too narrow is reported but stays in
// use.
void checkSliders(Engine& e) {
    ConfigScreenView& v = e.configView;
    v.barStep = e.systemSettings.volumeKnob;
    if (v.barStep < 0) {
        reportSlider(e, "_system VOLUME_KNOB " + std::to_string(v.barStep) + " is below 0: the knob picture is used");
        v.barStep = 0;
    }
    // Bars have no knob, so with width 0 the pointer's position maps onto the full width of the
    // slider.
    v.knobWidth = v.barStep > 0 ? 0 : v.knob.width;
    for (int k = 0; k < kConfigControls; ++k) {
        if (sliderSetting(k) < 0 || !controlExists(e, k)) continue;
        const SettingsRect& r = configControl(e, k).rect;
        if (int64_t(r.x2) - r.x1 <= v.knobWidth)
            reportSlider(e, "configuration slider " + std::to_string(k) + " is no wider than its knob (" +
                                std::to_string(int64_t(r.x2) - r.x1) + " pixels)");
    }
}

}  // namespace screens
