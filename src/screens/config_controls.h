// What the configuration screen's files share: the control numbers with a
// meaning, the step buttons and sliders, the pointer test, the actions and
// the font list. Only the configuration screen's own files include this.
#pragma once

#include <cstdint>

#include "screens/config_state.h"
#include "screens/screens_state.h"

struct Engine;

namespace screens {

// Control numbers the screen gives a meaning to.
namespace control {
constexpr int kScreenModeFirst = 0, kScreenModeLast = 2;
constexpr int kClassicMuteFirst = 19;
constexpr int kClassicVolumeFirst = 23, kClassicVolumeLast = 27;
constexpr int kVoiceTest = 28;
constexpr int kWindowOpacity = 29;
constexpr int kFontList = 30;
constexpr int kScriptSwitch = 31;
constexpr int kFilterFirst = 32, kFilterLast = 47;
constexpr int kLayoutGroupFirst = 48, kLayoutGroupLast = 63;   // four groups of four
constexpr int kKeep = 64, kCancel = 65, kReset = 66, kKeepThenTitle = 67, kKeepThenEnd = 68;
constexpr int kKeepAlso1 = 69, kKeepAlso2 = 70;
constexpr int kAutoSpeed = 71;
constexpr int kVoiceFolder1 = 72;
constexpr int kTextSpeed = 81;
constexpr int kSample = 82;
constexpr int kWindowTint = 83;
constexpr int kTintRed = 84, kTintGreen = 85, kTintBlue = 86;
constexpr int kEffectTest = 87, kLoopTest = 88;
constexpr int kCharacterPage = 89;
constexpr int kTextLevelFirst = 90, kAutoLevelFirst = 95;
constexpr int kCharacterVolumeFirst = 100, kCharacterVolumeLast = 131;
constexpr int kCharacterTestFirst = 132, kCharacterTestLast = 163;
constexpr int kCharacterOnFirst = 164, kCharacterOffLast = 227;
constexpr int kCharacterControlsLast = 226;   // the character page's pointer test stops here
constexpr int kPointerToChoiceFirst = 228;
constexpr int kSoundOff = 230;
constexpr int kMoviesFirst = 231;
constexpr int kScriptChoiceFirst = 233;
constexpr int kChannelBarFirst = 240, kChannelBarLast = 249;
constexpr int kChannelMuteFirst = 250, kChannelMuteLast = 269;
constexpr int kSoundTestFirst = 270, kSoundTestLast = 274;
}  // namespace control

constexpr int32_t kTopSettingValue = 255;   // sliders give 0-255
constexpr int32_t kStepAmount = 16;         // a step button moves a slider this far

const ConfigControl& configControl(const Engine& engine, int number);
bool controlExists(const Engine& engine, int number);
// The slider kind whose step buttons a control has (2 or 3), 0 when it has none.
int32_t stepButtonKind(const Engine& engine, int number);
// A step button's rectangle (part 1 left, 2 right).
SettingsRect stepButtonRect(const Engine& engine, int number, int32_t part);

// The G variable a slider edits; -1 when the control is no slider.
int sliderSetting(int number);
// The value a slider takes from the pointer on its body or a step button.
int32_t sliderValueFromPointer(const Engine& engine, int number, int32_t part, int32_t x, int32_t value);
// Sets a slider from the pointer and carries the change on (volumes, colour, linked rows).
void setSliderFromPointer(Engine& engine, int number, int32_t part);
// Draws a slider with its value: the knob, or the filled bar with "VOLUME_KNOB".
void drawSlider(Engine& engine, int number, int32_t value);
// Checks the sliders' sizes and "VOLUME_KNOB" when the screen opens, reporting what cannot work.
void checkSliders(Engine& engine);

// The pointer test: sets the hovered control and part.
void findHoveredControl(Engine& engine);
// True when the control takes the pointer on the page shown (the main page or the character page).
bool controlOnShownPage(const Engine& engine, int number);
// True while a key's focus holds (the pointer has not moved since); false drops it.
bool keyFocusKept(Engine& engine);
// Carries out the left button on a control.
void pressControl(Engine& engine, int number, int32_t part);
// The message window's colour after G46-G49 changed.
void applyWindowColour(Engine& engine);

// The page in use (main or character voices).
const ConfigPage& shownPage(const Engine& engine);

// The font list over the screen.
void openFontList(Engine& engine);
void fontListHover(Engine& engine);
void fontListClick(Engine& engine, int32_t buttons);
void drawFontList(Engine& engine);
void releaseFontList(Engine& engine);

}  // namespace screens
