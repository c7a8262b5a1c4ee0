// The G bank: the player's settings (the configuration screen's variables),
// shared by all saves. Each variable the engine gives a meaning to is named
// here once, beside its number; code writes banks.G[script::kTextSpeed].
#pragma once

namespace script {

constexpr int kVoiceVolumeFirst = 10;  // G10-G41: volumes of the character voice rows 0-31
constexpr int kVoiceVolumeCount = 32;
constexpr int kVoiceOffBits = 45;  // G45: character voice rows turned off, a bit per row
constexpr int kWindowTintBlue = 46;  // G46: message-window tint, blue
constexpr int kWindowTintGreen = 47;  // G47: message-window tint, green
constexpr int kWindowTintRed = 48;  // G48: message-window tint, red
constexpr int kWindowTinted = 49;  // G49: the message window is tinted with G46-G48
constexpr int kMoviesOff = 52;  // G52: movies are not played
constexpr int kSoundOff = 53;  // G53: all sound off
constexpr int kSecondFont = 54;  // G54: text in the second font; read text in the read-text colour
constexpr int kSkipThroughChoices = 55;  // G55: skip mode goes on when a choice or the selection tree opens
constexpr int kWheelOpensBacklog = 56;  // G56: the mouse wheel opens the backlog screen, not the back-scroll
constexpr int kSoundWhenInactive = 57;  // G57: sound goes on while the window is inactive ("SOUND_GLOBAL")
constexpr int kTextSpeed = 58;  // G58: text speed, a slider value or a "TEXT_SPD" level number
constexpr int kVoiceFolder1Off = 59;  // G59: voices are not looked up in voice folder 1
constexpr int kPointerToChoice = 60;  // G60: the pointer moves onto the first choice and a panel's yes button
constexpr int kInstantText = 61;  // G61: instant text when there is no text-speed slider
constexpr int kEffectsOff = 62;  // G62: transitions and timed effects shortened
constexpr int kVoiceAfterClick = 63;  // G63: the voice goes on after a click
constexpr int kSmallPictureCache = 64;  // G64: the smaller picture cache
constexpr int kSkipKey = 65;  // G65: skip-key behaviour 0-2
constexpr int kRightClickAction = 66;  // G66: right-click action 0-4
constexpr int kWindowOpacity = 67;  // G67: message-window opacity
constexpr int kScriptSwitch = 68;  // G68: a switch only scripts read
constexpr int kAutoSpeed = 69;  // G69: auto-mode speed, a slider value or an "AUTO_SPD" level number
constexpr int kVoiceFilterBits = 70;  // G70: sixteen voice-filter switches, a bit each
constexpr int kChannelVolumeFirst = 71;  // G71-G80: volumes of the ten-channel layout
constexpr int kChannelVolumeCount = 10;
constexpr int kChannelMuteBits = 81;  // G81: ten-channel mutes, a bit per channel
constexpr int kScriptChoice = 82;  // G82: a two-way choice only scripts read
constexpr int kLayoutGroupValueFirst = 86;  // G86-G89: copies of the script variables of the four layout groups
constexpr int kLayoutGroupValueCount = 4;
constexpr int kClassicVolumeFirst = 90;  // G90-G94: the five classic volume sliders
constexpr int kClassicVolumeCount = 5;
constexpr int kClassicMuteFirst = 95;  // G95-G98: mutes of the classic layout (music, voice, effect, system)
constexpr int kClassicMuteCount = 4;
constexpr int kMasterVolume = 90;  // G90: master volume (classic layout)
constexpr int kMusicVolume = 91;  // G91: music volume
constexpr int kVoiceVolume = 92;  // G92: voice volume
constexpr int kEffectVolume = 93;  // G93: sound-effect volume
constexpr int kOtherVolume = 94;  // G94: looping effects, system sounds and the background voice
constexpr int kMuteMusic = 95;  // G95: music muted
constexpr int kMuteVoice = 96;  // G96: voices and the background voice muted
constexpr int kMuteEffect = 97;  // G97: sound effects muted
constexpr int kMuteSystem = 98;  // G98: system sounds and cross-faded loops muted

// Values of G65, the skip key.
constexpr int kSkipKeyReadText = 0;       // skips read text only
constexpr int kSkipKeyFollowsButton = 1;  // over read text, skipping follows the armed skip button
constexpr int kSkipKeySkipsAll = 2;       // skips unread text too

}  // namespace script
