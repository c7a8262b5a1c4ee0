// The configuration screen's life: opening with its pictures and a copy of
// the settings, the pointer and buttons, closing with keep or cancel, and the
// reset to the installation defaults.
#include "screens/config_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "engine/install_settings.h"
#include "graphics/transitions.h"
#include "kit/settings_store.h"
#include "screens/config_controls.h"
#include "screens/save_data.h"
#include "screens/screen_mode.h"
#include "screens/system_settings.h"
#include "screens/window_menu.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "sound/sound_volumes.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kOpenTransition = 1;
constexpr int32_t kOpenSound = 5, kCancelSound = 2, kKeepSound = 3, kPageBackSound = 2;   // system sounds
// The number is filled in as i + 1, so marks[0] comes from CFG_OM1, marks[1] from CFG_OM2 and so
// on.
constexpr const char* kMarkPictureFormat = "CFG_OM%d";

void loadPage(Engine& e, ConfigPage& page, const char* base, const char* highlight, const char* hover) {
    text::loadWindowPart(e, base, page.base);
    text::loadWindowPart(e, highlight, page.highlight);
    text::loadWindowPart(e, hover, page.hover);
}

void releasePage(Engine& e, ConfigPage& page) {
    text::releaseWindowPart(e, page.base);
    text::releaseWindowPart(e, page.highlight);
    text::releaseWindowPart(e, page.hover);
}

// Expects a view whose pictures have been released, as openConfigScreen leaves it. Pictures that
// are not among the three checked here may be absent without a report.
void loadPictures(Engine& e) {
    ConfigScreenView& v = e.configView;
    loadPage(e, v.mainPage, "sys_cfg1", "sys_cfg2", "sys_cfg4");
    // The character page's pictures are loaded only if the control that leads to that page exists;
    // releasePictures covers both pages either way.
    if (controlExists(e, control::kCharacterPage)) loadPage(e, v.characterPage, "sys_pv1", "sys_pv2", "sys_pv4");
    // A VOLUME_KNOB above 0 makes drawSlider paint bars in place of the knob, so in that case a
    // missing knob picture is not reported below.
    text::loadWindowPart(e, "sys_cfg3", v.knob);
    // The base page, the highlight sheet and the knob make the screen; without
    // them it shows plain boxes, and says so.
    for (auto [name, picture] : {std::pair{"sys_cfg1", &v.mainPage.base}, std::pair{"sys_cfg2", &v.mainPage.highlight},
                                 std::pair{"sys_cfg3", &v.knob}})
        if (picture->image < 0 && !(picture == &v.knob && e.systemSettings.volumeKnob > 0))
            engine::reportScriptError(e, engine::kErrorKindPlain, std::string("configuration picture ") + name + " is missing");
    text::loadWindowPart(e, "sys_cfg_sample", v.sample);
    for (int32_t i = 0; i < kControlMarkPictures; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, kMarkPictureFormat, i + 1);
        text::loadWindowPart(e, name, v.marks[size_t(i)]);
    }
}

void releasePictures(Engine& e) {
    ConfigScreenView& v = e.configView;
    releasePage(e, v.mainPage);
    releasePage(e, v.characterPage);
    text::releaseWindowPart(e, v.knob);
    text::releaseWindowPart(e, v.sample);
    text::releaseWindowPart(e, v.sampleText);
    for (ConfigPicture& p : v.marks) text::releaseWindowPart(e, p);
    releaseFontList(e);
}

// G86-G89 copy the script variables the installation file names for the four
// layout groups. A group without a variable (number 0) is left alone; a number
// that names no variable (the random numbers and past them) is reported and
// the group's setting is neither read from it nor written back.
bool groupVariable(Engine& e, int group, int& code) {
    // The number is stored in code even when the result is false, so callers may use it only after
    // true.
    code = e.settings.layoutGroupVariable[size_t(group)];
    if (code == 0) return false;
    if (code < script::kCodeQ) return true;
    engine::reportScriptError(e, engine::kErrorKindPlain,
                              "configuration layout group " + std::to_string(group) + ": variable number " +
                                  std::to_string(code) + " is no variable");
    return false;
}

// Runs at opening before the settings are copied aside, so the copy kept for a cancel already
// holds the values the script variables had then.
void readLayoutGroupVariables(Engine& e) {
    script::ErrorSink sink = engine::engineErrorSink(e);
    for (int i = 0; i < script::kLayoutGroupValueCount; ++i) {
        int code = 0;
        if (groupVariable(e, i, code))
            e.banks.G[size_t(script::kLayoutGroupValueFirst + i)] = script::readOperand(e.banks, code, sink);
    }
}

// The counterpart of readLayoutGroupVariables, run at closing after G has its final values: the
// edited ones after a keep, those from the opening after a cancel.
void writeLayoutGroupVariables(Engine& e) {
    script::ErrorSink sink = engine::engineErrorSink(e);
    for (int i = 0; i < script::kLayoutGroupValueCount; ++i) {
        int code = 0;
        if (groupVariable(e, i, code))
            script::writeVariable(e.banks, code, e.banks.G[size_t(script::kLayoutGroupValueFirst + i)], sink);
    }
}

std::string gameSection(const Engine& e) { return engine::gameKeySection(e.settings); }

}  // namespace

// The order matters: old pictures go, the view is cleared, the new pictures load, the sliders are
// measured, and only then are the settings copied aside and the overlay switched on.
void openConfigScreen(Engine& e, bool fromMenu) {
    engine::DispatcherState& d = e.dispatch;
    ConfigScreenView& v = e.configView;
    // Opening twice must not get past this point: a second copy would replace savedSettings with
    // values already edited, and a cancel could no longer restore the first ones.
    if (d.overlay == engine::kOverlayConfig) return;
    if (d.overlay == engine::kOverlayWindowHidden) {
        text::windowOpen(e, 0);
        d.overlay = engine::kOverlayNone;
    }
    setWindowMenuItems(e, kWindowMenuAllOff);
    text::finishTyping(e);
    if (!fromMenu) graphics::startTransition(e, kOpenTransition);
    sound::playSystemSound(e, kOpenSound);
    // Has to come before the view is reset, because the reset overwrites the picture handles that
    // the release needs.
    releasePictures(e);
    // A fresh view also clears the hover, the key focus, a drag, the input pause and the page
    // shown, so nothing carries over from the last opening.
    v = ConfigScreenView{};
    loadPictures(e);
    // Needs the knob picture just loaded: knobWidth is taken from it, and the pointer arithmetic
    // of the sliders depends on that width.
    checkSliders(e);
    readLayoutGroupVariables(e);
    std::copy_n(e.banks.G.begin(), kConfigSettingsCopied, v.savedSettings.begin());
    // The screen mode is kept in e.settings and not in the G bank, so the copy above does not
    // cover it.
    v.savedScreenMode = e.settings.screenMode;
    d.overlay = engine::kOverlayConfig;
    findHoveredControl(e);
}

void configScreenClick(Engine& e, int32_t buttons) {
    ConfigScreenView& v = e.configView;
    if (v.inputBlock > 0) return;
    if (v.fonts.open) {
        fontListClick(e, buttons);
        return;
    }
    // The right button is looked at first, so when both bits are set the click counts as a right
    // click.
    if (buttons & engine::kRightButton) {
        if (v.characterPageShown) {
            sound::playSystemSound(e, kPageBackSound);
            v.characterPageShown = false;
            findHoveredControl(e);
            return;
        }
        // With a cancel control the right button discards the changes; without one it closes the
        // screen and keeps them.
        closeConfigScreen(e, controlExists(e, control::kCancel));
        return;
    }
    if (!(buttons & engine::kLeftButton)) return;
    // Looked up afresh, since hovered may still name the control the keyboard focus was on and not
    // the one being clicked.
    findHoveredControl(e);
    if (v.hovered == 0) return;
    pressControl(e, v.hovered - 1, v.part);
}

void configScreenRelease(Engine& e) {
    e.configView.dragging = false;
    e.configView.dragControl = -1;
}

void configScreenHover(Engine& e) {
    ConfigScreenView& v = e.configView;
    if (v.inputBlock > 0) return;
    if (v.fonts.open) {
        fontListHover(e);
        return;
    }
    // As long as the pointer rests where it was when a key moved the focus, the focus stays. The
    // first movement drops it and the lookup below takes over.
    if (keyFocusKept(e)) return;
    findHoveredControl(e);
    // The dragged control is used and not the hovered one, so the slider goes on following a
    // pointer that has slipped off it; beyond its ends the value stops at 0 or 255.
    if (v.dragging && v.dragControl >= 0) setSliderFromPointer(e, v.dragControl, kConfigBody);
}

void configScreenFrame(Engine& e) {
    ConfigScreenView& v = e.configView;
    // Clicks, movements and keys are ignored while this is above 0; a pause of 10 is over after
    // ten frames.
    if (v.inputBlock > 0) --v.inputBlock;
    // Buttons let go outside the window never reach the release: a drag ends with them.
    if (v.dragging && !(e.banks.S[script::kMouseButtons] & engine::kLeftButton)) configScreenRelease(e);
}

// Does nothing unless the configuration overlay is up, so a second call cannot restore or write
// the settings again.
void closeConfigScreen(Engine& e, bool cancel) {
    ConfigScreenView& v = e.configView;
    if (e.dispatch.overlay != engine::kOverlayConfig) return;
    releasePictures(e);
    e.dispatch.overlay = engine::kOverlayNone;
    setWindowMenuItems(e, kWindowMenuRefresh);
    auto& G = e.banks.G;
    kit::settingsWriteInt(e.kit.settings, gameSection(e), "SOUND_GLOBAL", G[script::kSoundWhenInactive]);
    if (cancel) {
        sound::playSystemSound(e, kCancelSound);
        // Puts back G0 to G99, including the layout groups. What was derived from them has to be
        // applied again, which the calls below do for the colour and the volumes.
        std::copy_n(v.savedSettings.begin(), kConfigSettingsCopied, G.begin());
        // Switched only if the mode differs from the one at opening, so a cancel without a mode
        // change leaves the window alone.
        if (e.settings.screenMode != v.savedScreenMode) switchScreenMode(e, v.savedScreenMode);
        applyWindowColour(e);
        sound::applyVolumes(e);
    } else {
        sound::playSystemSound(e, kKeepSound);
        kit::settingsWriteInt(e.kit.settings, gameSection(e), "CFG_SCR", e.settings.screenMode);
    }
    // Taken after the branch above, so a cancel stores the restored value here and not the edited
    // one.
    e.settings.soundGlobal = G[script::kSoundWhenInactive];
    writeLayoutGroupVariables(e);
    sound::replayVoice(e);
    engine::rederiveTextSpeed(e);
    sound::applyMutes(e);
    // Comes after the cancel branch and the calls that follow it, so the data is written from the
    // settings as they finally stand.
    writeSystemData(e);
    v.hovered = 0;
    v.dragging = false;
}

// Changes the settings in use but neither savedSettings nor the system data, so a cancel after a
// reset still brings back the values from the opening.
void resetConfigSettings(Engine& e) {
    auto& G = e.banks.G;
    const engine::InstallSettings& s = e.settings;
    // Goes first, so that the assignments below have the last word on the settings they name.
    engine::applyConfiguredDefaults(e);
    G[script::kSoundWhenInactive] = s.defaultSoundGlobal;
    G[script::kTextSpeed] = textSpeedDefault(e);
    G[script::kAutoSpeed] = autoSpeedDefault(e);
    for (int g : {script::kInstantText, script::kEffectsOff, script::kSmallPictureCache, script::kScriptSwitch,
                  script::kSoundOff, script::kVoiceFilterBits, script::kVoiceOffBits, script::kChannelMuteBits})
        G[size_t(g)] = 0;
    std::fill_n(G.begin() + script::kClassicMuteFirst, script::kClassicMuteCount, 0);
    std::fill_n(G.begin() + script::kLayoutGroupValueFirst, script::kLayoutGroupValueCount, 0);
    // The volumes all at 0 take their defaults again.
    std::fill_n(G.begin() + script::kClassicVolumeFirst, script::kClassicVolumeCount, 0);
    std::fill_n(G.begin() + script::kChannelVolumeFirst, script::kChannelVolumeCount, 0);
    std::fill_n(G.begin() + script::kVoiceVolumeFirst, script::kVoiceVolumeCount, 0);
    // Must follow the three fills above: it is the volumes at 0 that receive defaults, and values
    // left over from the player would stay.
    sound::applyDefaultVolumes(e);
    // The colour and the mutes follow from G values changed above, so they are applied once these
    // are final.
    applyWindowColour(e);
    sound::applyMutes(e);
}

}  // namespace screens
