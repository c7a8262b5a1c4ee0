// The configuration screen's controls: which one the pointer is over and what
// the left button does on each.
#include <string>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "screens/config_controls.h"
#include "screens/config_screen.h"
#include "screens/confirm_panel.h"
#include "screens/screen_mode.h"
#include "screens/window_menu.h"
#include "script/g_bank.h"
#include "sound/sound_channels.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

// Finds the control under the pointer and carries out a left press on it. findHoveredControl
// stores the control's number plus one in the view, together with the part hit, while pressControl
// takes the plain number. A press is offered first to the close buttons, then to the button
// groups, the sliders and the single controls, and the first match ends it. Settings are written
// straight into the G bank, which the drawing reads back; changes to sound also need applyMutes or
// applyVolumes afterwards.
constexpr int32_t kClickSound = 1;   // system sound of a pressed control
constexpr const char* kVoiceTestName = "CV_TEST";
constexpr const char* kTestSuffix = "_TEST";
constexpr const char* kEffectTestName = "SE_TEST";
constexpr const char* kLoopTestName = "LPSE_TEST";

// The first number of the group a control belongs to, where groups of
// buttons set one setting to the button's place in the group.
struct ButtonGroup {
    // Both ends belong to the group, and setting is an index into G.
    int first, last, setting;
};
// The ranges must not overlap, because the first one that holds a number wins. drawSelectedLooks
// spells out the same numbers by hand, so a change here has to be made there too.
constexpr ButtonGroup kButtonGroups[] = {
    {3, 4, script::kInstantText},        {5, 6, script::kEffectsOff},
    {7, 8, script::kVoiceAfterClick},    {9, 10, script::kSmallPictureCache},
    {11, 13, script::kSkipKey},          {14, 18, script::kRightClickAction},
    {48, 51, script::kLayoutGroupValueFirst},     {52, 55, script::kLayoutGroupValueFirst + 1},
    {56, 59, script::kLayoutGroupValueFirst + 2}, {60, 63, script::kLayoutGroupValueFirst + 3},
    {73, 74, script::kSecondFont},       {75, 76, script::kSkipThroughChoices},
    {77, 78, script::kWheelOpensBacklog}, {79, 80, script::kSoundWhenInactive},
    {90, 94, script::kTextSpeed},        {95, 99, script::kAutoSpeed},
    {228, 229, script::kPointerToChoice}, {231, 232, script::kMoviesOff},
    {233, 234, script::kScriptChoice},
};

bool inRange(int k, int first, int last) { return k >= first && k <= last; }

bool playsClickSound(int k) {
    using namespace control;
    // Below 87 everything clicks except 28, 64 and 65. From 87 on only 164 to 269 do, so the test
    // buttons 87, 88, 132 to 163 and 270 to 274 are heard without a click from here.
    if (k < kEffectTest) return k != kVoiceTest && k != kKeep && k != kCancel;
    return inRange(k, kCharacterOnFirst, kChannelMuteLast);
}

// Any non-zero value counts as on, so the result is exactly 0 or 1.
void toggle(int32_t& v) { v = v != 0 ? 0 : 1; }

// Whether the pointer test looks at a control on the page shown.

// A character row's on/off button: the row and the hidden rows linked to it (by row number) follow.
void setCharacterVoice(Engine& e, int k) {
    // Each row has two numbers, on before off: 167 is offset 3, which gives row 1 and its off
    // button.
    int32_t row = (k - control::kCharacterOnFirst) / 2;
    bool off = (k - control::kCharacterOnFirst) % 2 == 1;
    int32_t& bits = e.banks.G[script::kVoiceOffBits];
    // The off button sets the row's bit and the on button clears it. The shift is unsigned because
    // row 31 uses the sign bit.
    auto set = [&](int32_t r) { bits = off ? (bits | int32_t(1u << r)) : (bits & ~int32_t(1u << r)); };
    set(row);
    const auto& rows = e.systemSettings.characterRows;
    // Only hidden rows that name this row follow it. The search goes one level deep, so rows
    // linked to a row changed here are not looked up in turn.
    for (int32_t j = 0; j < kCharacterRows; ++j)
        if (j != row && rows[size_t(j)].hidden && rows[size_t(j)].fixedValue == row) set(j);
}

// The mute buttons of the ten-channel layout: odd numbers turn the channel on;
// even ones mute it, or toggle it when the channel has no sound-on button.
void setChannelMute(Engine& e, int k) {
    // Two numbers per channel: 253 is offset 3, so it clears the bit of channel 1.
    int32_t channel = (k - control::kChannelMuteFirst) / 2;
    int32_t& bits = e.banks.G[script::kChannelMuteBits];
    int32_t bit = int32_t(1u << channel);
    if ((k - control::kChannelMuteFirst) % 2 == 1) bits &= ~bit;
    else if (controlExists(e, k + 1)) bits |= bit;
    else bits ^= bit;
}

void playVoiceTest(Engine& e) {
    // Only the first row's name counts here: a row named "A" plays "A_TEST", and an empty name
    // falls back to the fixed one.
    const CharacterRow& first = e.systemSettings.characterRows[0];
    sound::playVoice(e, first.name.empty() ? std::string(kVoiceTestName) : first.name + kTestSuffix);
}

void playSoundTest(Engine& e, int k) {
    // The name is looked up before the case is chosen, so k must already lie in the sound test
    // range, even for the system sound, which does not use it.
    const std::string& name = e.systemSettings.soundTests[size_t(k - control::kSoundTestFirst)].name;
    switch (k - control::kSoundTestFirst) {
    case 0: sound::playVoice(e, name); break;
    case 1: sound::playSoundEffect(e, name); break;
    case 2: sound::playLoopingEffect(e, name, 0); break;
    case 3: sound::playSystemSound(e, kClickSound); break;
    default: sound::playBackgroundVoice(e, name); break;
    }
}

void switchPage(Engine& e) {
    ConfigScreenView& v = e.configView;
    v.characterPageShown = !v.characterPageShown;
    // The hovered number belonged to the page being left, so it is dropped until the next pointer
    // test.
    v.hovered = 0;
    v.part = kConfigBody;
}

// Buttons that set a setting to their place in a group; true when k is one.
bool pressGroupButton(Engine& e, int k) {
    for (const ButtonGroup& g : kButtonGroups)
        if (inRange(k, g.first, g.last)) {
            // For k = 92 the group 90 to 94 matches, and G[kTextSpeed] becomes 2.
            e.banks.G[size_t(g.setting)] = k - g.first;
            return true;
        }
    return false;
}

bool pressCloseButton(Engine& e, int k) {
    using namespace control;
    switch (k) {
    case kKeep:
    case kKeepAlso1:
    case kKeepAlso2: closeConfigScreen(e, false); return true;
    case kCancel: closeConfigScreen(e, true); return true;
    case kKeepThenTitle:
        // Closes just as kKeep does, and only then opens the confirm panel.
        closeConfigScreen(e, false);
        openConfirmPanel(e, kPanelReturnToTitle);
        return true;
    case kKeepThenEnd:
        closeConfigScreen(e, false);
        openConfirmPanel(e, kPanelEndGame);
        return true;
    default: return false;
    }
}

}  // namespace

bool controlOnShownPage(const Engine& e, int k) {
    bool characterControl = inRange(k, control::kCharacterVolumeFirst, control::kCharacterControlsLast);
    if (e.configView.characterPageShown) return k == control::kCharacterPage || characterControl;
    // Without a character page button the character controls sit on the main page, as drawSliders
    // also assumes.
    return !(characterControl && controlExists(e, control::kCharacterPage));
}

void applyWindowColour(Engine& e) { text::loadWindowPicture(e, true); }

void findHoveredControl(Engine& e) {
    ConfigScreenView& v = e.configView;
    int32_t x = e.dispatch.mouseX, y = e.dispatch.mouseY;
    // Cleared first, so a pointer over no control leaves 0 behind.
    v.hovered = 0;
    v.part = kConfigBody;
    for (int k = 0; k < kConfigControls; ++k) {
        if (!controlExists(e, k) || !controlOnShownPage(e, k)) continue;
        if (configControl(e, k).rect.contains(x, y)) {
            // Stored one higher so that 0 can mean none while control 0 stays usable. Where
            // rectangles overlap, the lowest number wins.
            v.hovered = k + 1;
            return;
        }
        // Step buttons are tried only after the control's own body has missed.
        if (stepButtonKind(e, k) == 0) continue;
        for (int32_t part : {kConfigLeftStep, kConfigRightStep})
            if (stepButtonRect(e, k, part).contains(x, y)) {
                v.hovered = k + 1;
                v.part = part;
                return;
            }
    }
}

void pressControl(Engine& e, int k, int32_t part) {
    using namespace control;
    auto& G = e.banks.G;
    // The click is started before the action changes any mute or volume.
    if (playsClickSound(k)) sound::playSystemSound(e, kClickSound);
    if (pressCloseButton(e, k) || pressGroupButton(e, k)) return;
    if (sliderSetting(k) >= 0) {
        setSliderFromPointer(e, k, part);
        // Only a press on the body starts a drag; a step button changes the value once per press.
        e.configView.dragging = part == kConfigBody;
        e.configView.dragControl = k;
        return;
    }
    if (inRange(k, kScreenModeFirst, kScreenModeLast)) {
        switchScreenMode(e, k);
        e.configView.inputBlock = kScreenModeInputBlock;
    } else if (inRange(k, kClassicMuteFirst, kClassicMuteFirst + script::kClassicMuteCount - 1)) {
        // The qualified name is the place in G and the plain one the control number, so control 20
        // toggles the second mute setting.
        toggle(G[size_t(script::kClassicMuteFirst + k - kClassicMuteFirst)]);
        sound::applyMutes(e);
    } else if (k == kVoiceTest) {
        playVoiceTest(e);
    } else if (k == kFontList) {
        openFontList(e);
    } else if (k == kScriptSwitch) {
        toggle(G[script::kScriptSwitch]);
    } else if (inRange(k, kFilterFirst, kFilterLast)) {
        // One bit per button: control 35 flips bit 3, which is the value 8.
        G[script::kVoiceFilterBits] ^= int32_t(1u << (k - kFilterFirst));
    } else if (k == kReset) {
        resetConfigSettings(e);
    } else if (k == kVoiceFolder1) {
        toggle(G[script::kVoiceFolder1Off]);
    } else if (k == kWindowTint) {
        toggle(G[script::kWindowTinted]);
        applyWindowColour(e);
    } else if (k == kEffectTest) {
        sound::playSoundEffect(e, kEffectTestName);
    } else if (k == kLoopTest) {
        sound::playLoopingEffect(e, kLoopTestName, 0);
    } else if (k == kCharacterPage) {
        switchPage(e);
    } else if (inRange(k, kCharacterTestFirst, kCharacterTestLast)) {
        // Each test button uses its own row's name: control 135 plays the test of row 3.
        const CharacterRow& row = e.systemSettings.characterRows[size_t(k - kCharacterTestFirst)];
        sound::playVoice(e, row.name + kTestSuffix);
    } else if (inRange(k, kCharacterOnFirst, kCharacterOffLast)) {
        setCharacterVoice(e, k);
        sound::applyVolumes(e);
    } else if (k == kSoundOff) {
        toggle(G[script::kSoundOff]);
        sound::applyMutes(e);
    } else if (inRange(k, kChannelMuteFirst, kChannelMuteLast)) {
        setChannelMute(e, k);
        // Changing the bits is not enough by itself; this call carries them to the sound side.
        sound::applyMutes(e);
    } else if (inRange(k, kSoundTestFirst, kSoundTestLast)) {
        playSoundTest(e, k);
    }
}

}  // namespace screens
