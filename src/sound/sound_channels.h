// Sound channels: music, voices, effects, looping effects, system sounds, the
// background voice and multi sounds, with their volumes, fades and the
// per-frame update.
#pragma once

#include "script/command.h"

#include <cstdint>
#include <string>
#include <vector>

struct Engine;

namespace sound {

// Start-up: handles and names cleared, default volumes, the sound output
// opened (false: music stays silent; voices and effects still play).
bool setUpSound(Engine& engine);
// Shutdown: every handle released, the output closed.
void shutDownSound(Engine& engine);

// Per-frame fades, ducking and stream refills.
void soundUpdate(Engine& engine);

// Voices.
void playVoice(Engine& engine, const std::string& name);
// The CV command's bookkeeping: the last voice, and while a game runs the page's voices.
void rememberVoice(Engine& engine, const std::string& name);
// Plays the last voice again (the voice-replay button and key).
void replayVoice(Engine& engine);
// The voice that replay plays, without joining the page's voices ("[cv" tags
// bring their names to the page from the text).
void setReplayVoice(Engine& engine, const std::string& name);
// A load gives back the last voice and the page's voices (at most kPageVoices).
void restoreVoices(Engine& engine, const std::string& lastVoice, std::vector<std::string> pageVoices);
// The voices of the current message page, for the backlog.
const std::vector<std::string>& pageVoices(const Engine& engine);
void clearPageVoices(Engine& engine);
// True while voice channel n plays.
bool isVoicePlaying(Engine& engine, int32_t channel);
void stopVoice(Engine& engine);
void playBackgroundVoice(Engine& engine, const std::string& name);
// Stops the background voice and forgets its name.
void stopBackgroundVoice(Engine& engine);

// Effects.
void playSoundEffect(Engine& engine, const std::string& name);
// True while the one-shot effect plays.
bool isSoundEffectPlaying(Engine& engine);
// The SEOFF tag: the one-shot effect only.
void stopSoundEffect(Engine& engine);
void playSystemSound(Engine& engine, int32_t number);
void playMultiSound(Engine& engine, const std::string& name);

// Looping effects (channels 0-7).
void playLoopingEffect(Engine& engine, const std::string& name, int32_t channel);
void fadeInLoopingEffect(Engine& engine, const std::string& name, int32_t channel, int32_t ms);
void fadeOutLoopingEffect(Engine& engine, int32_t channel, int32_t ms);
void crossFadeLoopingEffect(Engine& engine, const std::string& name, int32_t ms);
// SEOFF: channel c (0 = all looping channels) and the one-shot effect.
void stopEffects(Engine& engine, int32_t channel);
void stopLoopingEffects(Engine& engine);

// Music by number: 0 stops; the same number again does nothing.
void playMusic(Engine& engine, int32_t number);
void fadeMusic(Engine& engine, int32_t step);
void stopMusic(Engine& engine);
// The music player's state: 0 stopped, 1 playing, 2 paused.
int32_t musicState(Engine& engine);
// Pauses playing music; resume continues paused music.
void pauseMusic(Engine& engine);
void resumeMusic(Engine& engine);
// Starts the current music number again (the stream's resume when nothing is open).
void restartCurrentMusic(Engine& engine);

// The configuration screen's mute switches and volumes took new values.
void applyMutes(Engine& engine);
void applyVolumes(Engine& engine);

// The emergency picture: silences everything while it shows, and gives it back.
void stopSoundForPicture(Engine& engine);
void restoreSoundAfterPicture(Engine& engine);

// Carries out a scenario command of this unit.
void runSoundCommand(Engine& engine, const script::Command& command);

}  // namespace sound
