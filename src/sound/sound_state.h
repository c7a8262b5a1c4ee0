// The sound unit's state: every channel's kit handles, the remembered names,
// the fades, the tables the "_system" section fills, and the music stream.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/wady_decoder.h"

namespace sound {

constexpr int kLoopChannels = 8;          // looping effects, channels 0-7
constexpr int kSystemSoundSlots = 4;      // system sounds play in turn over four handles
constexpr int kMultiSoundSlots = 8;
constexpr int kCharacterNames = 32;       // "FLT" rows: G10-G41 and the bits of G45
constexpr int kFilterNameParts = 16;      // the second filter list: the bits of G70
constexpr int kVolumeChannels = 10;       // the ten-channel layout: G71-G80
constexpr int kPageVoices = 64;           // voices remembered for one message page

// Sound kinds, for volumes and mutes.
enum SoundKind : int32_t {
    kKindMaster = 0,
    kKindMusic = 1,
    kKindVoice = 2,
    kKindEffect = 3,
    kKindLoop = 4,
    kKindSystem = 5,
    kKindBackgroundVoice = 6,
    kSoundKinds = 7,
};

constexpr int32_t kFadeWhole = 0x10000;        // a looping channel's fade value at full volume
constexpr int32_t kKitMusicFadeStart = 3000;   // the kit music's fade counter counts down from here
constexpr int32_t kQuickFadeMs = 33;           // a replaced or stopped sound fades out over this
constexpr int32_t kLoopFadeDefaultMs = 2000;   // LPSEFI, LPSEFO, LPSEXF with a time of 0
constexpr int32_t kFullFactor = 256;           // a character volume factor of 100 %

struct LoopChannel {
    int32_t handle = -1;
    int32_t baseVolume = 0;    // kind-4 volume x character factor / 256
    int32_t fade = 0;          // 0 .. kFadeWhole
    int32_t step = 0;          // added every frame
};

struct MultiSound {
    int32_t handle = -1;
    std::string name;          // upper-cased
};

// What the "_system" section gives the sound unit (filled by its reader).
struct SoundSettings {
    std::array<std::string, kCharacterNames> characterNames;      // "FLT" row names
    std::array<int32_t, kCharacterNames> characterDefaults{};     // "FLT" row defaults
    std::array<std::string, kFilterNameParts> filterNames;        // the second filter list
    std::array<int32_t, kSoundKinds> kindChannel{0, 1, 2, 3, 4, 5, 6};   // "VOL_MASTER" ... "VOL_BGCV"
    std::array<int32_t, kVolumeChannels> channelDefaults{};       // "VOL_SET" defaults (0 = 255)
};

// The streamed music player.
struct MusicStream {
    int32_t stream = -1;        // kit stream handle
    bool streaming = false;
    int32_t playState = 0;      // 0 stopped, 1 playing, 2 paused
    data::WadyTrack track;
    int32_t rate = 0;           // frames per second = frames per segment
    int32_t channels = 0;
    int32_t nextSegment = 0;    // 0-3
    bool shortTrack = false;
    int32_t startupCounter = 0;
    int32_t fadeValue = 0;
    int32_t fadeStep = 0;
};

struct SoundState {
    bool setUp = false;          // the sound output opened (music and the per-frame update depend on it)
    bool available = true;       // the window is active, or G57 keeps sound on
    int32_t masterRamp = 255;    // the master volume comes back from 0 at one step per millisecond
    int32_t music = -1;          // kit music
    int32_t voice = -1;
    int32_t effect = -1;
    int32_t backgroundVoice = -1;
    std::array<LoopChannel, kLoopChannels> loops;
    std::array<int32_t, kSystemSoundSlots> systemSounds{-1, -1, -1, -1};
    int32_t nextSystemSound = 0;
    std::array<MultiSound, kMultiSoundSlots> multi;
    int32_t voiceFactor = kFullFactor;
    int32_t backgroundFactor = kFullFactor;
    int32_t crossFadeChannel = 0;   // LPSEXF alternates channels 0 and 1
    int32_t musicFade = 0;          // kit music: counter from kKitMusicFadeStart down
    int32_t musicFadeStep = 0;
    bool musicPaused = false;       // kit music stopped by a pause, to be played again
    // Remembered for replay, saves and the backlog.
    std::string lastVoice;
    std::vector<std::string> pageVoices;
    std::string lastLoop;
    std::string backgroundVoiceName;
    bool stoppedForPicture = false;
    SoundSettings settings;
    MusicStream stream;
};

}  // namespace sound
