#include "screens/system_settings.h"

#include <array>
#include <string>

#include "data/archive_set.h"
#include "data/definition_text.h"
#include "engine/engine.h"
#include "scenario/interpreter.h"
#include "sound/sound_volumes.h"

namespace screens {

namespace {

constexpr const char* kSystemSection = "_system";

// The volume keys in the order of the sound kinds (master, music, voice,
// effect, looping effect, system sound, background voice).
constexpr std::array<const char*, sound::kSoundKinds> kKindKeys{"VOL_MASTER", "VOL_BGM", "VOL_CV",  "VOL_SE",
                                                               "VOL_LPSE",   "VOL_SYS", "VOL_BGCV"};

// "FLT" and two digits: the character row, or -1.
int characterRow(const std::string& key) {
    if (key.size() != 5 || key.compare(0, 3, "FLT") != 0) return -1;
    if (key[3] < '0' || key[3] > '9' || key[4] < '0' || key[4] > '9') return -1;
    int row = (key[3] - '0') * 10 + (key[4] - '0');
    return row < sound::kCharacterNames ? row : -1;
}

void readSoundLine(Engine& e, const std::string& line) {
    sound::SoundSettings& s = e.sound.settings;
    std::string key = data::field(line, 0);
    int row = characterRow(key);
    if (row >= 0) {
        s.characterNames[size_t(row)] = data::field(line, 1);
        s.characterDefaults[size_t(row)] = data::numberField(line, 4);
        return;
    }
    if (key == "VOL_SET") {
        int32_t channel = data::numberField(line, 1);
        if (channel >= 0 && channel < sound::kVolumeChannels) s.channelDefaults[size_t(channel)] = data::numberField(line, 4);
        return;
    }
    for (size_t kind = 0; kind < kKindKeys.size(); ++kind)
        if (key == kKindKeys[kind]) s.kindChannel[kind] = data::numberField(line, 1);
}

}  // namespace

void loadSystemSoundSettings(Engine& e) {
    data::ScriptEntry entry;
    // A game without the section keeps every default, without a message.
    if (!data::findScriptEntry(e.archives, kSystemSection, entry)) return;
    if (!scenario::loadScript(e, kSystemSection, script::kDefinitionSlot)) return;
    for (const std::string& text : e.interp.slots[script::kDefinitionSlot].texts)
        if (!text.empty()) readSoundLine(e, data::upperCase(text));
    sound::applyDefaultVolumes(e);
}

}  // namespace screens
