/*
 * Turns the player's settings in the G bank into the numbers and yes/no answers that playback
 * needs. A kind is first mapped to its setting, either through the ten-channel table or through
 * five fixed volumes, and the result is then scaled by the ramped master volume. Mutes and name
 * filters are separate questions that the scaling does not ask, so a caller has to check them
 * itself.
 */
#include "sound/sound_volumes.h"

#include <algorithm>

#include "engine/engine.h"
#include "script/g_bank.h"

namespace sound {

namespace {

using namespace script;

constexpr int32_t kFullVolume = 255;
constexpr size_t kVolumeDefaultsOffset = 1;   // bytes 1545-1549 of the configuration defaults: G90-G94

// An index outside 0-31 reads as a clear bit; the unsigned shift keeps bit 31 usable although the
// bank holds signed values.
bool bit(int32_t bits, int32_t index) { return index >= 0 && index < 32 && ((uint32_t(bits) >> index) & 1u) != 0; }

// The channel number comes from the game's settings, so it is clamped to 0-9 to keep the G index
// inside the ten volumes.
int32_t kindChannel(const Engine& e, SoundKind kind) {
    return std::clamp(e.sound.settings.kindChannel[size_t(kind)], 0, kVolumeChannels - 1);
}

// An empty part must not match: find would report it at position 0 of every name, and unused rows
// would then filter or scale all sounds.
bool contains(const std::string& name, const std::string& part) {
    return !part.empty() && name.find(part) != std::string::npos;
}

bool allZero(const auto& G, int first, int count) {
    for (int i = 0; i < count; ++i)
        if (G[size_t(first + i)] != 0) return false;
    return true;
}

}  // namespace

bool tenChannelLayout(const Engine& e) { return e.settings.volumeLayout != 0; }

int32_t kindVolume(const Engine& e, SoundKind kind) {
    const auto& G = e.banks.G;
    if (tenChannelLayout(e)) return G[size_t(kChannelVolumeFirst + kindChannel(e, kind))];
    // The option swaps two kinds: with it, loops follow the effect volume and system sounds the
    // other one; without it, the reverse.
    bool option = e.settings.soundOption != 0;
    switch (kind) {
    case kKindMaster: return G[kMasterVolume];
    case kKindMusic: return G[kMusicVolume];
    case kKindVoice: return G[kVoiceVolume];
    case kKindEffect: return G[kEffectVolume];
    case kKindLoop: return option ? G[kEffectVolume] : G[kOtherVolume];
    case kKindSystem: return option ? G[kOtherVolume] : G[kEffectVolume];
    default: return G[kOtherVolume];
    }
}

// The lower value wins: with a setting of 200 and the ramp at 50 the result is 50, and from 200
// upwards the ramp no longer matters.
int32_t masterVolume(const Engine& e) { return std::min(kindVolume(e, kKindMaster), e.sound.masterRamp); }

int32_t masterScale(const Engine& e, int32_t volume) {
    if (!e.sound.available || e.dispatch.overlay == engine::kOverlayEmergencyPicture) return 0;
    // Dividing by 256 makes 128 at master 200 come out as 100, and 255 at master 255 as 254.
    return std::clamp(volume * masterVolume(e) / 256, 0, kFullVolume);
}

bool kindMuted(const Engine& e, SoundKind kind) {
    const auto& G = e.banks.G;
    if (tenChannelLayout(e)) {
        int32_t mutes = G[kChannelMuteBits];
        return bit(mutes, kindChannel(e, kKindMaster)) || bit(mutes, kindChannel(e, kind)) || kindVolume(e, kind) == 0;
    }
    if (G[kSoundOff] != 0) return true;
    switch (kind) {
    case kKindMusic: return G[kMuteMusic] != 0;
    case kKindVoice:
    case kKindBackgroundVoice: return G[kMuteVoice] != 0;
    case kKindEffect: return G[kMuteEffect] != 0;
    case kKindSystem: return G[kMuteSystem] != 0;
    case kKindLoop: return e.settings.soundOption != 0 ? G[kMuteEffect] != 0 : G[kMuteSystem] != 0;
    default: return false;
    }
}

bool filteredOut(const Engine& e, const std::string& name) {
    const SoundSettings& s = e.sound.settings;
    for (int i = 0; i < kFilterNameParts; ++i)
        if (bit(e.banks.G[kVoiceFilterBits], i) && contains(name, s.filterNames[size_t(i)])) return true;
    for (int i = 0; i < kCharacterNames; ++i)
        if (bit(e.banks.G[kVoiceOffBits], i) && contains(name, s.characterNames[size_t(i)])) return true;
    return false;
}

// Rows are tried in order and the first match wins, so a name contained in a longer one takes its
// sounds if it stands earlier.
int32_t characterFactor(const Engine& e, const std::string& name) {
    const SoundSettings& s = e.sound.settings;
    for (int i = 0; i < kCharacterNames; ++i)
        if (contains(name, s.characterNames[size_t(i)])) return e.banks.G[size_t(kVoiceVolumeFirst + i)];
    return kFullFactor;
}

void applyDefaultVolumes(Engine& e) {
    auto& G = e.banks.G;
    const SoundSettings& s = e.sound.settings;
    // A default of 0 would leave a new player with no sound at all: it stands for full volume.
    auto orFull = [](int32_t v) { return v > 0 ? v : kFullVolume; };
    // Each group is filled only when all of it is 0, so a single volume turned down to 0 survives
    // beside a nonzero one.
    if (allZero(G, kMasterVolume, 5))
        for (int i = 0; i < 5; ++i)
            G[size_t(kMasterVolume + i)] = orFull(e.settings.configDefaults1544[kVolumeDefaultsOffset + size_t(i)]);
    if (tenChannelLayout(e) && allZero(G, kChannelVolumeFirst, kVolumeChannels))
        for (int i = 0; i < kVolumeChannels; ++i) G[size_t(kChannelVolumeFirst + i)] = orFull(s.channelDefaults[size_t(i)]);
    if (allZero(G, kVoiceVolumeFirst, kCharacterNames))
        for (int i = 0; i < kCharacterNames; ++i) {
            // An installed value goes before the row's default: 0 installed with a default of 180
            // gives 180, and 0 for both gives 255.
            int32_t installed = e.settings.configValues[size_t(i)];
            G[size_t(kVoiceVolumeFirst + i)] = orFull(installed ? installed : s.characterDefaults[size_t(i)]);
        }
}

}  // namespace sound
