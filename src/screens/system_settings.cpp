/*
 * Turns the lines of the "_sys_mes" and "_system" sections into three things: e.systemSettings,
 * the config screen's control table and the sound defaults. Defaults and the installed layout go
 * in first, then the lines override them one by one. Controls that depend on several keys are
 * worked out after the last line, so those keys may come in any order. At the end the saved speed
 * settings are brought into line with the levels read, and the small readers at the bottom answer
 * from the result.
 */
#include "screens/system_settings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "data/archive_set.h"
#include "data/definition_text.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "scenario/interpreter.h"
#include "screens/system_texts.h"
#include "script/g_bank.h"
#include "sound/sound_volumes.h"

namespace screens {

namespace {

// readCharacterRow and readVolumeChannel write one index into both the screen's and the sound's
// arrays after a single range check, which holds only while the sizes agree.
static_assert(kCharacterRows == sound::kCharacterNames);
static_assert(kVolumeChannels == sound::kVolumeChannels);

constexpr const char* kSystemSection = "_system";
constexpr const char* kMessageSection = "_sys_mes";

// Control numbers the keys fill.
constexpr int kFilterPageControl = 89;
// Level j gets control number first + j, for the text and auto speed alike.
constexpr int kTextLevelFirst = 90;
constexpr int kAutoLevelFirst = 95;
constexpr int kCharacterVolumeFirst = 100;
constexpr int kCharacterTestFirst = 132;
constexpr int kCharacterOnFirst = 164;   // on at 164 + 2nn, off at 165 + 2nn
constexpr int kChannelBarFirst = 240;
constexpr int kChannelMuteFirst = 250;   // mute at 250 + 2ch, sound-on at 251 + 2ch
constexpr int kSoundTestFirst = 270;
// The installation file's sliders: classic volumes, window opacity, auto and
// text speed, window colour.
constexpr int kInstalledSliders[] = {23, 24, 25, 26, 27, 29, 71, 81, 84, 85, 86};
// The classic volume page and its companions, which the ten-channel layout replaces.
constexpr int kClassicVolumeControls[] = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 87, 88, 230};
// The order is the index that the VOL_TEST_ keys pass to readSoundTest: 0 for CV, 1 for SE, 2 for
// LPSE, 3 for SYS, 4 for BGCV.
constexpr std::array<const char*, kSoundTests> kSoundTestNames{"TEST_CV", "TEST_SE", "TEST_LPSE", "TEST_SYS",
                                                               "TEST_BGCV"};
constexpr int32_t kFullVolume = 255;
constexpr int32_t kTopSetting = 255;   // sliders give 0-255
// An x of -1 is no position: it hides the row and gives its y another meaning, see
// readCharacterRow.
constexpr int32_t kHiddenRowX = -1;

// One line of a section as its readers see it.
struct Line {
    // Both members are references, so a Line must not outlive the text it was made from. Field 0
    // is the key; values start at field 1.
    Engine& e;
    const std::string& text;
    int32_t number(int k) const { return data::numberField(text, k); }
    std::string textField(int k) const { return data::field(text, k); }
    // Tells a field that is missing from one that is there, for values whose default must survive
    // when the line is short.
    bool has(int k) const {
        bool exists = false;
        data::fieldView(text, k, &exists);
        return exists;
    }
    SettingsRect rect(int first) const { return {number(first), number(first + 1), number(first + 2), number(first + 3)}; }
};

void report(Engine& e, const std::string& text) { engine::reportScriptError(e, engine::kErrorKindPlain, text); }

// x + dx kept inside 32 bits: positions come from files and may be anything.
int32_t offset(int32_t a, int32_t b) {
    // The sum is made in 64 bits and then limited, so 2147483647 + 1 stays 2147483647 instead of
    // overflowing.
    int64_t v = int64_t(a) + b;
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Takes a size but stores two corners: x 100 with w 40 gives a right edge of 140. The mark fields
// are left alone, so a "CFG_OM" line keeps its effect whether it comes before or after the line
// that places the control. The number is not checked; callers pass one inside the table.
void setControl(Engine& e, int number, ControlKind kind, int32_t x, int32_t y, int32_t w, int32_t h) {
    ConfigControl& c = e.configScreen.controls[size_t(number)];
    c.kind = kind;
    c.rect = {x, y, offset(x, w), offset(y, h)};
}

// Changes the kind alone; the old rectangle and marks remain, so readers have to look at the kind
// first.
void removeControl(Engine& e, int number) { e.configScreen.controls[size_t(number)].kind = kControlAbsent; }

// ---- Defaults

void giveDefaults(Engine& e) {
    SystemSettingsState& s = e.systemSettings;
    // Starting from a fresh state keeps a second reading from inheriting rows, flags or levels of
    // the first.
    s = SystemSettingsState{};
    for (size_t i = 0; i < kConfirmTextRows.size(); ++i) s.confirmTexts[i] = kConfirmTextRows[i].defaultText;
    for (size_t i = 0; i < kSoundTestNames.size(); ++i) s.soundTests[i].name = kSoundTestNames[i];
}

// Controls 0-88 and 228-234 lie where the installation file's layout table puts them.
void takeInstalledControls(Engine& e) {
    auto& controls = e.configScreen.controls;
    controls = {};
    for (size_t i = 0; i < controls.size(); ++i) {
        const engine::LayoutRect& r = e.settings.layout[i];
        // Layout entries that are not defined leave the control as cleared above.
        if (!r.defined) continue;
        controls[i].kind = kControlButton;
        controls[i].rect = {r.x1, r.y1, r.x2, r.y2};
    }
    // Runs after the buttons are placed and changes just those the layout defined, so a slider
    // without a rectangle does not come into being.
    for (int k : kInstalledSliders)
        if (controls[size_t(k)].kind != kControlAbsent) controls[size_t(k)].kind = kControlSlider;
}

// ---- "_sys_mes"

void readMessageLine(Engine& e, const std::string& line) {
    SystemSettingsState& s = e.systemSettings;
    // The line arrives in its own letter case, since its text is for display; the keys must
    // therefore match exactly. A line with an unknown key is passed over without a message.
    std::string key = data::field(line, 0);
    for (size_t i = 0; i < kConfirmTextRows.size(); ++i)
        if (key == kConfirmTextRows[i].key) {
            s.confirmTexts[i] = data::field(line, 1);
            return;
        }
    if (key == kConfirmPictureKey) {
        s.confirmPictureX = data::numberField(line, 1);
        s.confirmPictureY = data::numberField(line, 2);
        s.confirmPictureCentred = data::numberField(line, 3) != 0;
    }
}

// ---- "_system" keys

// "TEXT_SPD" and "AUTO_SPD": n, default level, w, h, then n triples x, y, value.
void readSpeedLevels(const Line& l, SpeedLevels& levels, int firstControl) {
    // Bad input is reported and then cut down to something usable, so one faulty line does not
    // stop the reading.
    const std::string key = l.textField(0);
    int32_t n = l.number(1);
    if (n < 0 || n > kTextSpeedLevels) {
        report(l.e, "_system " + key + ": " + std::to_string(n) + " levels; the level table holds " +
                        std::to_string(kTextSpeedLevels));
        n = std::clamp(n, 0, kTextSpeedLevels);
    }
    int32_t complete = 0;
    while (complete < n && l.has(4 + 3 * complete + 2)) ++complete;
    if (complete < n) {
        report(l.e, "_system " + key + ": only " + std::to_string(complete) + " of " + std::to_string(n) +
                        " levels are given");
        n = complete;
    }
    // Clears the whole range before placing anything; otherwise a repeated key with fewer levels
    // would leave the surplus buttons of the earlier line.
    for (int j = 0; j < kTextSpeedLevels; ++j) removeControl(l.e, firstControl + j);
    levels = SpeedLevels{};
    levels.count = n;
    levels.defaultLevel = l.number(2);
    // The default is an index into the levels: with 3 levels 0-2 are accepted, and 3 is reported
    // and becomes 0. With no levels it is left unchecked, because its readers test count first.
    if (n > 0 && (levels.defaultLevel < 0 || levels.defaultLevel >= n)) {
        report(l.e, "_system " + key + ": default level " + std::to_string(levels.defaultLevel) + " is not a level");
        levels.defaultLevel = 0;
    }
    int32_t w = l.number(3), h = l.number(4);
    for (int j = 0; j < n; ++j) {
        // Fields 0-4 hold the key, n, the default, w and h, so triple j starts at 5 + 3j: level 2
        // takes x, y and value from fields 11, 12 and 13.
        int base = 5 + 3 * j;
        setControl(l.e, firstControl + j, kControlButton, l.number(base), l.number(base + 1), w, h);
        levels.values[size_t(j)] = l.number(base + 2);
    }
}

// "CFG_OM": first, count, picture, dx, dy.
void readControlMarks(const Line& l) {
    // Kept in 64 bits because both numbers come from a file and their sum could overflow 32.
    int64_t first = l.number(1), count = l.number(2);
    int32_t picture = l.number(3);
    if (first < 0 || first >= kConfigControls || picture < 0 || picture > kControlMarkPictures) {
        report(l.e, "_system CFG_OM: control " + std::to_string(first) + " or mark picture " +
                        std::to_string(picture) + " is out of range");
        return;
    }
    // A run that starts inside the table but ends past it is shortened, while a bad start or
    // picture drops the line altogether. A negative count passes this test and the loop below then
    // does nothing.
    if (first + count > kConfigControls) {
        report(l.e, "_system CFG_OM: controls past " + std::to_string(kConfigControls - 1) + " are ignored");
        count = kConfigControls - first;
    }
    for (int64_t k = first; k < first + count; ++k) {
        ConfigControl& c = l.e.configScreen.controls[size_t(k)];
        c.markPicture = picture;
        c.markX = l.number(4);
        c.markY = l.number(5);
    }
}

// "FLT" + nn: name, x, y, default. Other keys than FLT00 ... FLT31 are no row.
int characterRow(const std::string& key) {
    // Asks for exactly two digits: "FLT07" is row 7, while "FLT7" and "FLT007" are rejected by
    // their length. The comparison is in capitals, which holds because readSystemSettings raises
    // the line first.
    if (key.size() != 5 || key.compare(0, 3, "FLT") != 0) return -1;
    if (key[3] < '0' || key[3] > '9' || key[4] < '0' || key[4] > '9') return -1;
    int row = (key[3] - '0') * 10 + (key[4] - '0');
    return row < kCharacterRows ? row : -1;
}

void readCharacterRow(const Line& l, int nn) {
    CharacterRow& row = l.e.systemSettings.characterRows[size_t(nn)];
    row.defined = true;
    row.name = l.textField(1);
    row.x = l.number(2);
    row.y = l.number(3);
    row.defaultVolume = l.number(4);
    // A hidden row carries its value in the y field: x -1 with y 200 gives a row without controls
    // and a fixedValue of 200. For a visible row fixedValue is 0.
    row.hidden = row.x == kHiddenRowX;
    row.fixedValue = row.hidden ? row.y : 0;
    sound::SoundSettings& sound = l.e.sound.settings;
    // The sound settings get their own copy of name and default; applyDefaultVolumes is called
    // once all rows are in.
    sound.characterNames[size_t(nn)] = row.name;
    sound.characterDefaults[size_t(nn)] = row.defaultVolume;
}

// "VOL_SET": ch, x, y, default, muteX, muteY, onX, onY, bw, bh.
void readVolumeChannel(const Line& l) {
    int32_t ch = l.number(1);
    // A bad channel drops the line, leaving whatever that channel's defaults were.
    if (ch < 0 || ch >= kVolumeChannels) {
        report(l.e, "_system VOL_SET: channel " + std::to_string(ch) + " is not one of 0-9");
        return;
    }
    VolumeChannelSet& v = l.e.systemSettings.volumeChannels[size_t(ch)];
    v.defined = true;
    v.x = l.number(2);
    v.y = l.number(3);
    // So 0 and 300 both become 255, while 128 stays 128. The result goes to the sound settings as
    // well as to the layout.
    int32_t volume = l.number(4);
    // 0 would leave a new player without sound: it stands for full volume.
    v.defaultVolume = volume != 0 ? std::clamp(volume, 0, kFullVolume) : kFullVolume;
    v.muteX = l.number(5);
    v.muteY = l.number(6);
    v.onX = l.number(7);
    v.onY = l.number(8);
    v.buttonWidth = l.number(9);
    v.buttonHeight = l.number(10);
    l.e.sound.settings.channelDefaults[size_t(ch)] = v.defaultVolume;
}

// "VOL_MASTER" ... "VOL_BGCV": the channel a kind of sound takes its volume from.
void readKindChannel(const Line& l, sound::SoundKind kind) {
    // The check comes before the write, so a bad number leaves the kind on the channel it had.
    int32_t ch = l.number(1);
    if (ch < 0 || ch >= kVolumeChannels) {
        report(l.e, "_system " + l.textField(0) + ": channel " + std::to_string(ch) + " is not one of 0-9");
        return;
    }
    l.e.sound.settings.kindChannel[size_t(kind)] = ch;
}

void readSoundTest(const Line& l, int which) {
    SoundTestButton& t = l.e.systemSettings.soundTests[size_t(which)];
    t.x = l.number(1);
    t.y = l.number(2);
    // The name is optional: without field 3 the one from giveDefaults stays.
    if (l.has(3)) t.name = l.textField(3);
}

using SystemKeyReader = void (*)(const Line&);

// Pairs a key with a plain function pointer. The lambdas in the table capture nothing, which is
// what lets them convert to it; a reader gets at the engine through its Line.
struct SystemKey {
    const char* key;
    SystemKeyReader read;
};

SystemSettingsState& st(const Line& l) { return l.e.systemSettings; }

// Every key of "_system" but the "FLT" rows, in the order they are tested.
constexpr SystemKey kSystemKeys[] = {
    {"VOLUME_KNOB", [](const Line& l) { st(l).volumeKnob = l.number(1); }},
    {"TW_SAMPLE_TYPE", [](const Line& l) { st(l).sampleType = l.number(1); }},
    {"SAVE_DEL_RECT", [](const Line& l) { st(l).saveDeleteRect = l.rect(1); }},
    {"TEXT_SPD", [](const Line& l) { readSpeedLevels(l, st(l).textSpeed, kTextLevelFirst); }},
    {"AUTO_SPD", [](const Line& l) { readSpeedLevels(l, st(l).autoSpeed, kAutoLevelFirst); }},
    {"QB_TYPE", [](const Line& l) { st(l).quickButtonType = l.number(1); }},
    {"QB_OM_OFS",
     [](const Line& l) {
         st(l).quickButtonMarkX = l.number(1);
         st(l).quickButtonMarkY = l.number(2);
     }},
    {"CFG_OM", readControlMarks},
    {"BLOG_DARK",
     [](const Line& l) {
         for (int i = 0; i < 4; ++i) st(l).backlogDark[size_t(i)] = l.number(1 + i);
     }},
    {"BLOG_TYPE", [](const Line& l) { st(l).backlogType = l.number(1); }},
    {"BLOG_EXIT", [](const Line& l) { st(l).backlogExit = l.rect(1); }},
    {"FILTER_PAGE",
     [](const Line& l) {
         // The four fields go into the control as they stand, so they are two corners and not a
         // corner with a size.
         SettingsRect r = l.rect(1);
         st(l).filterPage = true;
         ConfigControl& c = l.e.configScreen.controls[kFilterPageControl];
         c.kind = kControlButton;
         c.rect = r;
     }},
    {"FILTER_BUTTON",
     [](const Line& l) {
         // Stores only the size and the offsets. The buttons are placed per row by
         // deriveCharacterControls, and the flag tells it that this key was given.
         SystemSettingsState& s = st(l);
         s.filterButtons = true;
         s.filterButtonW = l.number(1);
         s.filterButtonH = l.number(2);
         s.filterOnX = l.number(3);
         s.filterOnY = l.number(4);
         s.filterOffX = l.number(5);
         s.filterOffY = l.number(6);
     }},
    {"FILTER_VOLUME",
     [](const Line& l) {
         SystemSettingsState& s = st(l);
         s.filterVolumes = true;
         s.filterVolumeSize = {l.number(1), l.number(2)};
         s.filterVolumeX = l.number(3);
         s.filterVolumeY = l.number(4);
     }},
    {"FILTER_TEST",
     [](const Line& l) {
         SystemSettingsState& s = st(l);
         s.filterTests = true;
         s.filterTestSize = {l.number(1), l.number(2)};
         s.filterTestX = l.number(3);
         s.filterTestY = l.number(4);
     }},
    {"FILTER_REVERSE", [](const Line& l) { st(l).filterReverse = l.number(1); }},
    {"VOL_BAR_SIZE", [](const Line& l) { st(l).volumeBarSize = {l.number(1), l.number(2)}; }},
    {"VOL_MUTE_SIZE", [](const Line& l) { st(l).volumeMuteSize = {l.number(1), l.number(2)}; }},
    {"VOL_BTN_SIZE", [](const Line& l) { st(l).volumeButtonSize = {l.number(1), l.number(2)}; }},
    {"VOL_BTN+", [](const Line& l) { st(l).volumeButtonPlus = {l.number(1), l.number(2)}; }},
    {"VOL_BTN-", [](const Line& l) { st(l).volumeButtonMinus = {l.number(1), l.number(2)}; }},
    {"VOL_SET", readVolumeChannel},
    {"VOL_MASTER", [](const Line& l) { readKindChannel(l, sound::kKindMaster); }},
    {"VOL_BGM", [](const Line& l) { readKindChannel(l, sound::kKindMusic); }},
    {"VOL_CV", [](const Line& l) { readKindChannel(l, sound::kKindVoice); }},
    {"VOL_SE", [](const Line& l) { readKindChannel(l, sound::kKindEffect); }},
    {"VOL_LPSE", [](const Line& l) { readKindChannel(l, sound::kKindLoop); }},
    {"VOL_SYS", [](const Line& l) { readKindChannel(l, sound::kKindSystem); }},
    {"VOL_BGCV", [](const Line& l) { readKindChannel(l, sound::kKindBackgroundVoice); }},
    {"VOL_TEST_SIZE", [](const Line& l) { st(l).soundTestSize = {l.number(1), l.number(2)}; }},
    {"VOL_TEST_CV", [](const Line& l) { readSoundTest(l, 0); }},
    {"VOL_TEST_SE", [](const Line& l) { readSoundTest(l, 1); }},
    {"VOL_TEST_LPSE", [](const Line& l) { readSoundTest(l, 2); }},
    {"VOL_TEST_SYS", [](const Line& l) { readSoundTest(l, 3); }},
    {"VOL_TEST_BGCV", [](const Line& l) { readSoundTest(l, 4); }},
};

void readSystemLine(Engine& e, const std::string& line) {
    Line l{e, line};
    std::string key = data::field(line, 0);
    // The first match ends the search, so the "FLT" rows are tried just for keys outside the
    // table. A key that is neither is ignored without a message.
    for (const SystemKey& k : kSystemKeys)
        if (key == k.key) {
            k.read(l);
            return;
        }
    int row = characterRow(key);
    if (row >= 0) readCharacterRow(l, row);
}

// ---- Controls the keys describe together

void deriveCharacterControls(Engine& e) {
    const SystemSettingsState& s = e.systemSettings;
    for (int nn = 0; nn < kCharacterRows; ++nn) {
        const CharacterRow& row = s.characterRows[size_t(nn)];
        // A row without an "FLT" line keeps any controls the installed layout gave it.
        if (!row.defined) continue;
        // For row 7 these are on 178, off 179, volume 107 and test 139.
        int on = kCharacterOnFirst + 2 * nn, volume = kCharacterVolumeFirst + nn, test = kCharacterTestFirst + nn;
        if (row.hidden) {
            // The installed layout may have defined these numbers, so hiding a row has to take
            // them away and not merely skip them.
            for (int k : {on, on + 1, volume, test}) removeControl(e, k);
            continue;
        }
        if (s.filterButtons) {
            // Filter positions are relative to the row: a row at x 100 with filterOnX 40 puts the
            // button at 140.
            setControl(e, on, kControlButton, offset(row.x, s.filterOnX), offset(row.y, s.filterOnY), s.filterButtonW,
                       s.filterButtonH);
            setControl(e, on + 1, kControlButton, offset(row.x, s.filterOffX), offset(row.y, s.filterOffY),
                       s.filterButtonW, s.filterButtonH);
        }
        if (s.filterVolumes)
            setControl(e, volume, kControlSlider, offset(row.x, s.filterVolumeX), offset(row.y, s.filterVolumeY),
                       s.filterVolumeSize.w, s.filterVolumeSize.h);
        if (s.filterTests)
            setControl(e, test, kControlButton, offset(row.x, s.filterTestX), offset(row.y, s.filterTestY),
                       s.filterTestSize.w, s.filterTestSize.h);
    }
}

// A bar or button placed at 0, 0 stays absent.
void placeUnlessOrigin(Engine& e, int number, ControlKind kind, int32_t x, int32_t y, Size size) {
    // Both have to be 0: x 0 with y 5 is still placed.
    if (x == 0 && y == 0) return;
    setControl(e, number, kind, x, y, size.w, size.h);
}

// The ten-channel layout: its bars, mute and test buttons replace the classic volume page.
void deriveChannelControls(Engine& e) {
    const SystemSettingsState& s = e.systemSettings;
    for (int ch = 0; ch < kVolumeChannels; ++ch) {
        const VolumeChannelSet& v = s.volumeChannels[size_t(ch)];
        if (!v.defined) continue;
        placeUnlessOrigin(e, kChannelBarFirst + ch, kControlSlider, v.x, v.y, s.volumeBarSize);
        // A width on the channel's own line brings its own button size; without one the shared
        // "VOL_MUTE_SIZE" applies, and the channel gets no separate sound-on button. Channel 3
        // uses bar 243, mute 256 and sound-on 257.
        Size buttons = v.buttonWidth != 0 ? Size{v.buttonWidth, v.buttonHeight} : s.volumeMuteSize;
        placeUnlessOrigin(e, kChannelMuteFirst + 2 * ch, kControlButton, v.muteX, v.muteY, buttons);
        if (v.buttonWidth != 0) placeUnlessOrigin(e, kChannelMuteFirst + 2 * ch + 1, kControlButton, v.onX, v.onY, buttons);
    }
    for (int i = 0; i < kSoundTests; ++i)
        placeUnlessOrigin(e, kSoundTestFirst + i, kControlButton, s.soundTests[size_t(i)].x, s.soundTests[size_t(i)].y,
                          s.soundTestSize);
    // Done for the whole list even if no channel is defined. None of these numbers lies in the new
    // ranges, which start at 240, so the controls just placed are untouched.
    for (int k : kClassicVolumeControls) removeControl(e, k);
}

// With level buttons the setting holds a level number; a value that is no
// level (nothing saved yet, or the installation file's slider value) takes the
// default level.
void settleLevelSetting(Engine& e, const SpeedLevels& levels, int variable) {
    // With 5 levels and default 2, a saved 128 becomes 2, while a saved 4 stays. Without levels
    // the value is left alone as a slider value. The change is made in G itself.
    int32_t& v = e.banks.G[size_t(variable)];
    if (levels.count > 0 && (v < 0 || v >= levels.count)) v = levels.defaultLevel;
}

// The lines of a definition section; none when the game does not have it.
std::vector<std::string> sectionLines(Engine& e, const char* name) {
    data::ScriptEntry entry;
    // A game without the section keeps every default, without a message.
    if (!data::findScriptEntry(e.archives, name, entry)) return {};
    // Both sections are loaded into the same slot, so the lines are returned as a copy.
    if (!scenario::loadScript(e, name, script::kDefinitionSlot)) return {};
    return e.interp.slots[script::kDefinitionSlot].texts;
}

}  // namespace

void loadSystemSettings(Engine& e) {
    // This copy has to be taken before the second section is loaded over the first in the shared
    // slot.
    std::vector<std::string> messages = sectionLines(e, kMessageSection);
    readSystemSettings(e, messages, sectionLines(e, kSystemSection));
}

void readSystemSettings(Engine& e, const std::vector<std::string>& messageLines,
                        const std::vector<std::string>& systemLines) {
    // The order matters from here on: the defaults and installed controls wipe what was there, so
    // they must come before any line is read.
    giveDefaults(e);
    takeInstalledControls(e);
    for (const std::string& text : messageLines)
        if (!text.empty()) readMessageLine(e, text);
    // The whole line is raised to capitals, which makes the keys independent of case but also
    // changes names given in it. The message lines above are not raised.
    for (const std::string& text : systemLines)
        if (!text.empty()) readSystemLine(e, data::upperCase(text));
    // Needs all lines read, since it joins the "FLT" rows with the "FILTER_" keys.
    deriveCharacterControls(e);
    if (sound::tenChannelLayout(e)) deriveChannelControls(e);
    settleLevelSetting(e, e.systemSettings.textSpeed, script::kTextSpeed);
    settleLevelSetting(e, e.systemSettings.autoSpeed, script::kAutoSpeed);
    // Must follow the lines, which fill the channel and character defaults.
    sound::applyDefaultVolumes(e);
    // Comes after the level settings are settled, because that may have changed the text speed in
    // G.
    engine::rederiveTextSpeed(e);
}

// Gives the table's keys in table order; the "FLT" rows are matched by pattern and do not appear.
std::vector<std::string> systemKeyNames() {
    std::vector<std::string> names;
    for (const SystemKey& k : kSystemKeys) names.emplace_back(k.key);
    return names;
}

const std::string& confirmText(const Engine& e, ConfirmText which) {
    // A number out of range gets the nearest text instead of reading past the array. The reference
    // points into the engine's settings, so its text changes when the sections are read again.
    return e.systemSettings.confirmTexts[size_t(std::clamp<int32_t>(which, 0, kConfirmTexts - 1))];
}

int32_t autoSpeedValue(const Engine& e) {
    const SpeedLevels& levels = e.systemSettings.autoSpeed;
    // G holds a level number when there are levels and a slider value otherwise. Level 2 is looked
    // up as values[2]; a number that is no level passes through as it is. Either way the result is
    // limited to 0-255, since level values come unchecked from the file.
    int32_t v = e.banks.G[script::kAutoSpeed];
    if (levels.count > 0 && v >= 0 && v < levels.count) v = levels.values[size_t(v)];
    return std::clamp(v, 0, kTopSetting);
}

int32_t textSpeedDefault(const Engine& e) {
    // The answer is in the unit G uses at the time: a level number with level buttons, or the
    // installed slider value without them. It must not be taken for a speed directly.
    const SpeedLevels& levels = e.systemSettings.textSpeed;
    return levels.count > 0 ? levels.defaultLevel : e.settings.defaultTextSpeed;
}

int32_t autoSpeedDefault(const Engine& e) {
    const SpeedLevels& levels = e.systemSettings.autoSpeed;
    return levels.count > 0 ? levels.defaultLevel : e.settings.defaultAutoSpeed;
}

}  // namespace screens
