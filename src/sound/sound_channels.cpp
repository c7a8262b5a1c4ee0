/*
 * Plays voices, effects, loops and music, keeping their kit sound handles in SoundState, where a
 * negative handle means none. A typical play call checks filter and mute, opens the sound from the
 * archives, stores the handle and starts it at a volume derived from its kind and the master
 * scale. setUpSound comes first, and soundUpdate must then run every frame to advance fades,
 * reapply volumes and refill the music stream. Music takes one of two paths, the stream player or
 * a kit sound, chosen by streamedMusic. The music number and last loop outlive a mute, so
 * applyMutes can start them again.
 */
#include "sound/sound_channels.h"

#include <algorithm>
#include <cstdio>

#include "data/definition_text.h"
#include "data/game_files.h"
#include "data/temp_extract.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "kit/files.h"
#include "kit/sound.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "sound/music_stream.h"
#include "sound/sound_volumes.h"

namespace sound {

namespace {

using namespace script;

constexpr int32_t kStopEffectFadeMs = 1;     // the SEOFF tag: silent at once, without a click
constexpr int32_t kVoicePrefixSkipped = 1;   // G59 leaves out the second voice archive

// "が" "な" "い" in Shift-JIS, after the name and a blank.
constexpr const char kMissingSuffix[] = " \x82\xaa\x82\xc8\x82\xa2";

SoundState& state(Engine& e) { return e.sound; }
bool configOpen(const Engine& e) { return e.dispatch.overlay == engine::kOverlayConfig; }

void reportMissing(Engine& e, const char* prefix, const std::string& name) {
    engine::reportScriptError(e, engine::kErrorKindPlain, prefix + name + kMissingSuffix);
}

// Deletes the sound without a fade; the handle becomes -1 so that no later call uses a deleted
// sound.
void release(Engine& e, int32_t& handle) {
    kit::kitDeleteSound(e.kit, handle);
    handle = -1;
}

// Fades a sound out over a few milliseconds inside the mixer, then releases it.
void quickFade(Engine& e, int32_t& handle) {
    // The mixer finishes the fade on its own, so the handle can take a new sound straight away.
    kit::kitFadeOutAndDeleteSound(e.kit, handle, kQuickFadeMs);
    handle = -1;
}

bool hasMp3Suffix(const std::string& name) { return data::upperCase(name).find(".MP3") != std::string::npos; }

// Tries the patch first, then the voice archives from the highest index down to 0, and returns the
// first handle that loads, or -1. A patch file that fails to load does not end the search.
int32_t openVoice(Engine& e, const std::string& name) {
    std::string patched = data::extractFromPatch(e.archives, e.kit.temp, name, 0);
    if (!patched.empty()) {
        int32_t h = kit::kitLoadSound(e.kit, patched);
        if (h >= 0) return h;
    }
    for (int k = data::kKitArchives - 1; k >= 0; --k) {
        if (k == kVoicePrefixSkipped && e.banks.G[kVoiceFolder1Off] != 0) continue;
        int32_t h = kit::kitLoadSound(e.kit, e.archives.voicePrefixes[size_t(k)] + name + ".ogg");
        if (h >= 0) return h;
    }
    return -1;
}

constexpr int kEffectArchivesSearched = 3;   // ob_se3 down to ob_se

int32_t openEffect(Engine& e, const std::string& name) {
    // A name such as rain.mp3 is used as it stands, while rain becomes rain.ogg.
    std::string suffix = hasMp3Suffix(name) ? "" : ".ogg";
    for (int k = kEffectArchivesSearched - 1; k >= 0; --k) {
        int32_t h = kit::kitLoadSound(e.kit, e.archives.soundEffectPrefixes[size_t(k)] + name + suffix);
        if (h >= 0) return h;
    }
    return -1;
}

void play(Engine& e, int32_t handle, int32_t volume, bool loop) {
    kit::kitSetSoundVolume(e.kit, handle, volume);
    kit::kitPlaySound(e.kit, handle, loop);
}

int32_t voiceVolume(const Engine& e) {
    return masterScale(e, kindVolume(e, kKindVoice) * e.sound.voiceFactor / kFullFactor);
}

int32_t backgroundVoiceVolume(const Engine& e) {
    return masterScale(e, kindVolume(e, kKindBackgroundVoice) * e.sound.backgroundFactor / kFullFactor);
}

// With a base of 200 and a duck of 3 tenths while a voice plays, the base becomes 200 * 7 / 10 =
// 140; it then goes through the master scale and is multiplied by the fade's share of kFadeWhole.
// The clamp keeps a script value above 10 from turning the result negative.
int32_t loopVolume(Engine& e, const LoopChannel& loop) {
    int32_t base = loop.baseVolume;
    int32_t duck = std::clamp(e.banks.S[kLoopDuckTenths], 0, 10);
    if (duck != 0 && isVoicePlaying(e, 0)) base = base * (10 - duck) / 10;
    return int32_t(int64_t(masterScale(e, base)) * loop.fade / kFadeWhole);
}

// musicFade counts down while fading; 0 means that no fade is running and gives the full volume,
// not silence.
int32_t kitMusicVolume(const Engine& e) {
    int32_t v = masterScale(e, kindVolume(e, kKindMusic));
    return e.sound.musicFade > 0 ? v * e.sound.musicFade / kKitMusicFadeStart : v;
}

bool validLoopChannel(int32_t channel) { return channel >= 0 && channel < kLoopChannels; }

// Loads name into a looping channel (replacing what it held after a quick fade) and starts it.
bool startLoop(Engine& e, const std::string& name, int32_t channel, int32_t fade, int32_t step) {
    LoopChannel& loop = state(e).loops[size_t(channel)];
    int32_t factor = characterFactor(e, name);
    // The old loop goes before the new one is opened, so a missing file leaves the channel empty.
    if (loop.handle >= 0) quickFade(e, loop.handle);
    loop = LoopChannel{};
    int32_t h = openEffect(e, name);
    if (h < 0) {
        reportMissing(e, "SE: ", name);
        return false;
    }
    // The fields are filled before play, because loopVolume reads the base volume and the fade
    // from them.
    loop.handle = h;
    loop.baseVolume = kindVolume(e, kKindLoop) * factor / kFullFactor;
    loop.fade = fade;
    loop.step = step;
    // The configuration screen's test button plays a loop once.
    play(e, h, loopVolume(e, loop), !configOpen(e));
    return true;
}

// A time in ms as frames of the display's refresh rate, as the engine counts fades.
int32_t fadeFrames(const Engine& e, int32_t ms) {
    int32_t rate = e.banks.S[kRefreshRate];
    if (ms <= 0) ms = kLoopFadeDefaultMs;   // 0 asks for the default; a negative time is taken as 0
    // Without a usable rate the result is 0 frames: a fade-out then ends at once and a fade-in
    // completes on the next update.
    return rate > 0 ? ms / rate : 0;
}

// Sets the step that updateLoopFades adds each frame, starting from the current fade so that a
// loop still fading in goes down from where it is. A fade of 100 over 30 frames gives a step of
// -3; a fade of 20 over 30 frames rounds to 0, and the channel is dropped with a quick fade.
void fadeOutChannel(Engine& e, LoopChannel& loop, int32_t frames) {
    if (loop.handle < 0) {
        loop.fade = loop.step = 0;
        return;
    }
    int32_t step = frames > 0 ? -loop.fade / frames : 0;
    if (step == 0) {
        // Nothing left to fade over: the channel is silent now, and goes.
        quickFade(e, loop.handle);
        loop = LoopChannel{};
        return;
    }
    loop.step = step;
}

bool loopsRefused(Engine& e, const std::string& name) {
    return filteredOut(e, name) || kindMuted(e, kKindLoop) || kindVolume(e, kKindLoop) == 0;
}

void stopLoopChannel(Engine& e, int32_t channel) {
    LoopChannel& loop = state(e).loops[size_t(channel)];
    if (loop.handle >= 0) quickFade(e, loop.handle);
    loop = LoopChannel{};
}

// Channel 0 stands for all channels here, so a stop meant for it clears the others too. Forgetting
// lastLoop keeps applyMutes from starting a stopped loop again.
void stopLoopChannels(Engine& e, int32_t channel) {
    if (channel != 0) {
        if (validLoopChannel(channel)) stopLoopChannel(e, channel);
    } else {
        for (int32_t c = 0; c < kLoopChannels; ++c) stopLoopChannel(e, c);
    }
    state(e).lastLoop.clear();
}

constexpr const char* kOgmFolder = "ob_ogm";   // kit music's folder: ob_ogm.orb, or a plain folder

bool streamedMusic(const Engine& e) { return e.archives.numberedMusicFromBgm; }

// Music that does not play is silence; the player is told once why: the
// archive it should come from, or else the track.
void reportMissingMusic(Engine& e, const std::string& track) {
    data::ArchiveSet& a = e.archives;
    bool fromBgm = streamedMusic(e);
    data::ArchiveState archive = fromBgm ? a.bgmState : a.ogmState;
    // Kit music may also come from a plain "ob_ogm" folder beside the game.
    bool folder = !fromBgm && kit::directoryExists(kOgmFolder);
    std::string text;
    // If the source is there, the track is named as missing; a damaged archive is named by itself;
    // with no source at all, both archive names are given.
    if (archive == data::ArchiveState::Usable || (archive == data::ArchiveState::Missing && folder))
        text = "BGM: " + track + data::kMsgArchiveMissing;
    else if (archive == data::ArchiveState::Damaged)
        text = std::string(fromBgm ? data::kBgmArchiveName : data::kOgmArchiveName) + data::kMsgArchiveDamaged;
    else text = std::string(data::kBgmArchiveName) + ", " + data::kOgmArchiveName + data::kMsgArchiveMissing;
    if (data::firstMissingReport(a, text)) engine::reportScriptError(e, engine::kErrorKindPlain, text);
}

// Opens a track by number and starts it in place of the old one. The kit path builds a file name,
// so 7 gives BGM07.OGG. Setting kMusicPlaying is left to the callers.
void startMusicNumber(Engine& e, int32_t number) {
    SoundState& s = state(e);
    if (streamedMusic(e)) {
        stopMusicStream(e);
        std::string path;
        data::ArchiveEntry entry;
        if (data::findNumberedMusic(e.archives, number, path, entry) == 0) startMusicStream(e, path, entry.offset, entry.size);
        else reportMissingMusic(e, data::numberedMusicName(number));
        return;
    }
    release(e, s.music);
    char name[24];
    std::snprintf(name, sizeof name, "BGM%02d.OGG", number);
    std::vector<uint8_t> bytes;
    if (data::readGameFile(e.archives, std::string(kOgmFolder) + "\\" + name, bytes))
        s.music = kit::kitLoadStreamedSound(e.kit, std::move(bytes));   // decoded as it plays
    // release left the handle at -1, so this catches an unreadable file as well as one that would
    // not load.
    if (s.music < 0) {
        reportMissingMusic(e, name);
        return;
    }
    // Loop starts are kept in milliseconds for tracks 1-32.
    if (number >= 1 && number <= engine::kMusicTracks) {
        // 2500 ms at a rate of 44100 gives a loop start of 110250.
        int64_t ms = e.settings.musicLoopStart[size_t(number - 1)];
        kit::kitSetSoundLoopStart(e.kit, s.music, ms * kit::kitSoundRate(e.kit, s.music) / 1000);
    }
    s.musicFade = s.musicFadeStep = 0;
    play(e, s.music, kitMusicVolume(e), e.banks.S[kMusicOnce] == 0);
}

void stopMusicPlayers(Engine& e) {
    stopMusicStream(e);
    release(e, state(e).music);
    state(e).musicFade = state(e).musicFadeStep = 0;
    state(e).musicPaused = false;
}

void updateAvailability(Engine& e) {
    SoundState& s = state(e);
    bool available = e.banks.G[kSoundWhenInactive] != 0 || kit::kitWindowActive(e.kit);
    // The ramp restarts at 0 each time sound becomes available again and climbs to 255 below.
    if (available && !s.available) {
        s.available = true;
        s.masterRamp = 0;
    } else if (!available && s.available) {
        s.available = false;
    }
    // One step per millisecond that passed, spread over frames instead of blocking.
    if (s.available && s.masterRamp < 255)
        s.masterRamp = std::min(255, s.masterRamp + engine::kFrameMs * (1 + e.clock.framesToSkip));
}

void updateKitMusicFade(Engine& e) {
    SoundState& s = state(e);
    if (s.musicFade <= 0) return;
    // With 100 left and a step of 30 this gives 70, 40, 10 and -20, so the fourth update releases
    // the music.
    s.musicFade -= s.musicFadeStep;
    if (s.musicFade <= 0) {
        release(e, s.music);
        s.musicFade = s.musicFadeStep = 0;
    }
}

void updateLoopFades(Engine& e) {
    for (LoopChannel& loop : state(e).loops) {
        if (loop.step == 0 || loop.handle < 0) continue;
        loop.fade += loop.step;
        if (loop.step < 0 && loop.fade <= 0) {
            release(e, loop.handle);
            loop = LoopChannel{};
        } else if (loop.step > 0 && loop.fade > kFadeWhole - 1) {
            // The last step can overshoot, so the fade is clamped; a step of 0 marks the loop as
            // steady.
            loop.fade = kFadeWhole;
            loop.step = 0;
        }
    }
}

// Frees slots whose sound has ended, so playMultiSound can find them by their negative handle.
void freeFinishedMultiSounds(Engine& e) {
    for (MultiSound& m : state(e).multi) {
        if (m.handle < 0 || kit::kitSoundPlaying(e.kit, m.handle)) continue;
        release(e, m.handle);
        m.name.clear();
    }
}

}  // namespace

// Resets the sound state except for the settings, then opens the output. kMusicPlaying is cleared
// with it; otherwise playMusic would take a number left from before as still playing and start
// nothing.
bool setUpSound(Engine& e) {
    SoundState& s = state(e);
    SoundSettings settings = s.settings;
    s = SoundState{};
    s.settings = settings;
    applyDefaultVolumes(e);
    e.banks.S[kMusicPlaying] = 0;
    if (!e.options.audioOutPath.empty()) kit::kitCaptureSound(e.kit, e.options.audioOutPath);
    s.setUp = kit::kitOpenSoundOutput(e.kit);
    return s.setUp;
}

void shutDownSound(Engine& e) {
    // The players are stopped before the state is reset, because their handles are read from it.
    stopMusicPlayers(e);
    kit::kitCloseSoundOutput(e.kit);
    SoundSettings settings = state(e).settings;
    state(e) = SoundState{};
    state(e).settings = settings;
}

// Fades of loops and kit music move before applyVolumes so that their new levels are heard in the
// same frame; refillMusicStream comes last, so a step of the stream's fade shows in the next
// frame. The background voice is set here as well because applyVolumes leaves it alone while a
// voice handle exists, even one that has finished.
void soundUpdate(Engine& e) {
    SoundState& s = state(e);
    if (!s.setUp) return;
    bool wasAvailable = s.available;
    updateAvailability(e);
    if (wasAvailable != s.available) applyVolumes(e);
    updateKitMusicFade(e);
    if (s.backgroundVoice >= 0)
        kit::kitSetSoundVolume(e.kit, s.backgroundVoice, isVoicePlaying(e, 0) ? 0 : backgroundVoiceVolume(e));
    updateLoopFades(e);
    applyVolumes(e);
    freeFinishedMultiSounds(e);
    refillMusicStream(e);
}

// A filtered name or a mute leaves the current voice playing, whereas an empty name stops it. The
// background voice is silenced only once the new voice has loaded, and soundUpdate raises it again
// when the voice ends.
void playVoice(Engine& e, const std::string& name) {
    SoundState& s = state(e);
    if (filteredOut(e, name) || kindMuted(e, kKindVoice)) return;
    int32_t factor = characterFactor(e, name);
    release(e, s.voice);
    if (name.empty()) return;
    int32_t h = -1;
    if (e.banks.S[kNamesEdited] != 0) h = openVoice(e, "X" + name);
    if (h < 0) h = openVoice(e, name);
    if (h < 0) {
        reportMissing(e, "CV: ", name);
        return;
    }
    if (s.backgroundVoice >= 0) kit::kitSetSoundVolume(e.kit, s.backgroundVoice, 0);
    s.voice = h;
    s.voiceFactor = factor;
    play(e, h, voiceVolume(e), false);
}

void rememberVoice(Engine& e, const std::string& name) {
    SoundState& s = state(e);
    s.lastVoice = name;
    // While kGameState is 0 nothing is added. A full page keeps its first kPageVoices entries,
    // although lastVoice still follows the newest.
    if (e.banks.S[kGameState] != 0 && s.pageVoices.size() < size_t(kPageVoices)) s.pageVoices.push_back(name);
}

void replayVoice(Engine& e) {
    std::string name = state(e).lastVoice;
    if (!name.empty()) playVoice(e, name);
}

void setReplayVoice(Engine& e, const std::string& name) { state(e).lastVoice = name; }

void restoreVoices(Engine& e, const std::string& lastVoice, std::vector<std::string> voices) {
    SoundState& s = state(e);
    s.lastVoice = lastVoice;
    if (voices.size() > size_t(kPageVoices)) voices.resize(kPageVoices);
    s.pageVoices = std::move(voices);
}

const std::vector<std::string>& pageVoices(const Engine& e) { return e.sound.pageVoices; }
void clearPageVoices(Engine& e) { state(e).pageVoices.clear(); }

bool isVoicePlaying(Engine& e, int32_t) { return kit::kitSoundPlaying(e.kit, state(e).voice); }

void stopVoice(Engine& e) {
    SoundState& s = state(e);
    // quickFade sets the handle to -1, after which applyVolumes takes care of the background voice
    // again.
    if (s.voice >= 0) quickFade(e, s.voice);
    if (s.backgroundVoice >= 0) kit::kitSetSoundVolume(e.kit, s.backgroundVoice, backgroundVoiceVolume(e));
}

// Stops the old background voice before any check, so a filtered or muted name, an empty one or
// OFF all end in silence. playVoice, in contrast, checks first.
void playBackgroundVoice(Engine& e, const std::string& name) {
    SoundState& s = state(e);
    release(e, s.backgroundVoice);
    if (filteredOut(e, name) || kindMuted(e, kKindBackgroundVoice)) return;
    s.backgroundFactor = characterFactor(e, name);
    if (name.empty() || name == "OFF") return;
    int32_t h = openVoice(e, name);
    if (h < 0) {
        reportMissing(e, "CV: ", name);
        return;
    }
    s.backgroundVoice = h;
    // The configuration screen's test button plays it once.
    play(e, h, s.voice >= 0 ? 0 : backgroundVoiceVolume(e), !configOpen(e));
}

void stopBackgroundVoice(Engine& e) {
    release(e, state(e).backgroundVoice);
    state(e).backgroundVoiceName.clear();
}

void playSoundEffect(Engine& e, const std::string& name) {
    SoundState& s = state(e);
    // A refused name leaves the current effect playing; an empty one, handled below, stops it.
    if (filteredOut(e, name) || kindMuted(e, kKindEffect) || kindVolume(e, kKindEffect) == 0) return;
    release(e, s.effect);
    if (name.empty()) return;
    s.effect = openEffect(e, name);
    if (s.effect < 0) {
        reportMissing(e, "SE: ", name);
        return;
    }
    play(e, s.effect, masterScale(e, kindVolume(e, kKindEffect)), false);
}

bool isSoundEffectPlaying(Engine& e) { return kit::kitSoundPlaying(e.kit, state(e).effect); }

void stopSoundEffect(Engine& e) {
    kit::kitFadeOutAndDeleteSound(e.kit, state(e).effect, kStopEffectFadeMs);
    state(e).effect = -1;
}

void playSystemSound(Engine& e, int32_t number) {
    SoundState& s = state(e);
    if (kindMuted(e, kKindSystem)) return;
    // The slots are used in turn, so a new system sound replaces the oldest and lets the others
    // ring out. A sound that fails to load is not reported, and its slot stays next in line.
    int32_t& slot = s.systemSounds[size_t(s.nextSystemSound)];
    release(e, slot);
    char name[16];
    std::snprintf(name, sizeof name, "SSE%02d", number);
    slot = openEffect(e, name);
    if (slot < 0) return;
    play(e, slot, masterScale(e, kindVolume(e, kKindSystem)), false);
    s.nextSystemSound = (s.nextSystemSound + 1) % kSystemSoundSlots;
}

// Plays a sound alongside those already running, taking over the first slot when none is free. The
// name is tried as a voice first and as an effect second, and that decides which volume applies;
// characterFactor counts for voices alone.
void playMultiSound(Engine& e, const std::string& name) {
    SoundState& s = state(e);
    if (name == "OFF") {
        for (MultiSound& m : s.multi) {
            release(e, m.handle);
            m.name.clear();
        }
        return;
    }
    bool asVoice = true;
    int32_t h = openVoice(e, name);
    if (h < 0) {
        asVoice = false;
        h = openEffect(e, name);
    }
    if (h < 0) {
        reportMissing(e, "SE: ", name);
        return;
    }
    auto free = std::find_if(s.multi.begin(), s.multi.end(), [](const MultiSound& m) { return m.handle < 0; });
    MultiSound& slot = free != s.multi.end() ? *free : s.multi[0];
    release(e, slot.handle);
    slot.handle = h;
    slot.name = data::upperCase(name);
    int32_t volume = asVoice ? masterScale(e, kindVolume(e, kKindVoice) * characterFactor(e, name) / kFullFactor)
                             : masterScale(e, kindVolume(e, kKindEffect));
    play(e, h, volume, false);
}

void playLoopingEffect(Engine& e, const std::string& name, int32_t channel) {
    if (!validLoopChannel(channel)) return;
    // Remembered before the refusal checks, so a loop asked for while muted can start once
    // applyMutes finds loops allowed again. Test plays from the configuration screen are not
    // remembered.
    if (!configOpen(e)) state(e).lastLoop = name;
    if (loopsRefused(e, name)) return;
    if (name.empty()) {
        stopLoopChannels(e, channel);
        return;
    }
    startLoop(e, name, channel, kFadeWhole, 0);
}

void fadeInLoopingEffect(Engine& e, const std::string& name, int32_t channel, int32_t ms) {
    if (!validLoopChannel(channel)) return;
    if (!configOpen(e)) state(e).lastLoop = name;
    if (loopsRefused(e, name)) return;
    if (name.empty()) {
        stopLoopChannels(e, channel);
        return;
    }
    int32_t frames = fadeFrames(e, ms);
    // The loop starts silent and climbs by a fixed step; with 0 frames the step is the whole
    // range, so the first update reaches full level.
    startLoop(e, name, channel, 0, frames > 0 ? kFadeWhole / frames : kFadeWhole);
}

void fadeOutLoopingEffect(Engine& e, int32_t channel, int32_t ms) {
    int32_t frames = fadeFrames(e, ms);
    if (channel != 0) {
        if (validLoopChannel(channel)) fadeOutChannel(e, state(e).loops[size_t(channel)], frames);
        return;
    }
    for (LoopChannel& loop : state(e).loops) fadeOutChannel(e, loop, frames);
}

// Alternates between two channels: the current one fades out over the same time as the other fades
// in. An empty name just fades the current loop out.
void crossFadeLoopingEffect(Engine& e, const std::string& name, int32_t ms) {
    SoundState& s = state(e);
    if (filteredOut(e, name) || kindMuted(e, kKindSystem)) return;
    int32_t frames = fadeFrames(e, ms);
    fadeOutChannel(e, s.loops[size_t(s.crossFadeChannel)], frames);
    s.crossFadeChannel = 1 - s.crossFadeChannel;
    s.lastLoop = name;
    if (name.empty()) return;
    startLoop(e, name, s.crossFadeChannel, 0, frames > 0 ? kFadeWhole / frames : kFadeWhole);
}

void stopEffects(Engine& e, int32_t channel) {
    stopLoopChannels(e, channel);
    if (state(e).effect >= 0) quickFade(e, state(e).effect);
}

void stopLoopingEffects(Engine& e) { stopLoopChannels(e, 0); }

void playMusic(Engine& e, int32_t number) {
    auto& S = e.banks.S;
    S[kMusicRequested] = number;
    if (!state(e).setUp) return;
    if (number == 0) {
        stopMusicPlayers(e);
        S[kMusicPlaying] = 0;
        return;
    }
    // Asking for the number already set does not restart the track.
    if (number == S[kMusicPlaying]) return;
    // Set even when music is muted, so that restartCurrentMusic knows what to start after the mute
    // is lifted.
    S[kMusicPlaying] = number;
    if (kindMuted(e, kKindMusic)) return;
    startMusicNumber(e, number);
}

// The number is cleared at the beginning of the fade, not the end, so asking for the same track
// during it starts the track afresh. The stream's fade value counts up towards its end, the kit's
// down from kKitMusicFadeStart.
void fadeMusic(Engine& e, int32_t step) {
    SoundState& s = state(e);
    e.banks.S[kMusicPlaying] = 0;
    if (streamedMusic(e)) {
        fadeMusicStream(e, step);
        return;
    }
    if (step != 0 && kit::kitSoundPlaying(e.kit, s.music)) {
        s.musicFade = kKitMusicFadeStart;
        s.musicFadeStep = step;
    }
}

void stopMusic(Engine& e) {
    stopMusicPlayers(e);
    e.banks.S[kMusicPlaying] = 0;
}

// Gives 0 for stopped, 1 for playing and 2 for paused on either path, which pauseMusic and
// resumeMusic test before acting on a kit sound.
int32_t musicState(Engine& e) {
    SoundState& s = state(e);
    if (streamedMusic(e)) return s.stream.playState;
    if (s.music < 0) return 0;
    if (kit::kitSoundPlaying(e.kit, s.music)) return 1;
    return s.musicPaused ? 2 : 0;
}

// Kit music has no pause of its own: it is stopped and kept, and played again.
void pauseMusic(Engine& e) {
    SoundState& s = state(e);
    if (streamedMusic(e)) return pauseMusicStream(e);
    if (musicState(e) != 1) return;
    kit::kitStopSound(e.kit, s.music);
    s.musicPaused = true;
}

void resumeMusic(Engine& e) {
    SoundState& s = state(e);
    if (streamedMusic(e)) return resumeMusicStream(e);
    if (musicState(e) != 2) return;
    s.musicPaused = false;
    kit::kitPlaySound(e.kit, s.music, e.banks.S[kMusicOnce] == 0);
}

// Starts the track in kMusicPlaying, which stopMusic and fadeMusic set to 0, so stopped or faded
// music stays silent when resumeMusicStream or applyMutes calls this.
void restartCurrentMusic(Engine& e) {
    int32_t number = e.banks.S[kMusicPlaying];
    if (number > 0 && state(e).setUp && !kindMuted(e, kKindMusic)) startMusicNumber(e, number);
}

// Brings what is playing into line with the mutes. Paused streamed music goes on where it was,
// while kit music is released and later starts from the beginning. The last loop is started only
// when no channel holds one, so a call with nothing changed does not restart it.
void applyMutes(Engine& e) {
    SoundState& s = state(e);
    bool musicMuted = kindMuted(e, kKindMusic);
    if (streamedMusic(e)) {
        if (musicMuted) pauseMusicStream(e);
        else resumeMusicStream(e);
    } else if (musicMuted) {
        release(e, s.music);
    } else if (s.music < 0) {
        restartCurrentMusic(e);
    }
    if (kindMuted(e, kKindLoop)) {
        std::string last = s.lastLoop;
        for (int32_t c = 0; c < kLoopChannels; ++c) stopLoopChannel(e, c);
        s.lastLoop = last;   // muting keeps the loop to come back to
    } else if (!s.lastLoop.empty() && std::none_of(s.loops.begin(), s.loops.end(), [](const LoopChannel& l) { return l.handle >= 0; })) {
        playLoopingEffect(e, s.lastLoop, 0);
    }
    if (kindMuted(e, kKindBackgroundVoice)) release(e, s.backgroundVoice);
    else if (s.backgroundVoice < 0 && !s.backgroundVoiceName.empty()) playBackgroundVoice(e, s.backgroundVoiceName);
    applyVolumes(e);
}

// System and multi sounds are not touched and keep the volume they started with. The background
// voice is skipped while a voice handle exists, so that it is not raised over the voice.
void applyVolumes(Engine& e) {
    SoundState& s = state(e);
    if (s.music >= 0) kit::kitSetSoundVolume(e.kit, s.music, kitMusicVolume(e));
    applyMusicStreamVolume(e);
    if (s.voice >= 0) kit::kitSetSoundVolume(e.kit, s.voice, voiceVolume(e));
    if (s.effect >= 0) kit::kitSetSoundVolume(e.kit, s.effect, masterScale(e, kindVolume(e, kKindEffect)));
    if (s.backgroundVoice >= 0 && s.voice < 0) kit::kitSetSoundVolume(e.kit, s.backgroundVoice, backgroundVoiceVolume(e));
    for (LoopChannel& loop : s.loops)
        if (loop.handle >= 0) kit::kitSetSoundVolume(e.kit, loop.handle, loopVolume(e, loop));
}

void stopSoundForPicture(Engine& e) {
    SoundState& s = state(e);
    s.stoppedForPicture = true;
    // One-shot sounds cannot come back; music, loops and the background voice
    // go on silently (the master scale is 0 while the picture shows).
    if (s.voice >= 0) quickFade(e, s.voice);
    if (s.effect >= 0) quickFade(e, s.effect);
    for (MultiSound& m : s.multi) {
        if (m.handle >= 0) quickFade(e, m.handle);
        m.name.clear();
    }
    applyVolumes(e);
}

void restoreSoundAfterPicture(Engine& e) {
    state(e).stoppedForPicture = false;
    // Music, loops and the background voice kept their handles, so setting their volumes again is
    // enough to bring them back.
    applyVolumes(e);
}

}  // namespace sound
