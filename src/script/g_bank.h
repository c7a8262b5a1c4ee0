// The G variables (the player's settings) the engine gives a meaning to, by
// number. Code reads banks.G[script::kName], never a bare index.
#pragma once

namespace script {

constexpr int kCharacterVolumeFirst = 10;   // G10-G41: voice volume of character row 0-31 (256 = 100 %)
constexpr int kCharacterVoiceOff = 45;      // G45: bit i set = character i's voices are not played
constexpr int kMuteAll = 53;                // G53: all sound muted
constexpr int kSoundWhenInactive = 57;      // G57: sound goes on while the window is inactive
constexpr int kSkipSecondVoiceArchive = 59; // G59: voices are not looked up in ob_cv2
constexpr int kNameFilterBits = 70;         // G70: bit i set = voices naming filter part i are not played
constexpr int kChannelVolumeFirst = 71;     // G71-G80: volumes of the ten-channel layout
constexpr int kChannelMuteBits = 81;        // G81: bit c set = channel c muted (ten-channel layout)
constexpr int kMasterVolume = 90;           // G90: master volume (five-volume layout)
constexpr int kMusicVolume = 91;            // G91
constexpr int kVoiceVolume = 92;            // G92
constexpr int kEffectVolume = 93;           // G93
constexpr int kOtherVolume = 94;            // G94: looping effects, system sounds, background voice
constexpr int kMuteMusic = 95;              // G95
constexpr int kMuteVoice = 96;              // G96: voices and the background voice
constexpr int kMuteEffect = 97;             // G97
constexpr int kMuteSystem = 98;             // G98: system sounds and cross-faded loops

}  // namespace script
