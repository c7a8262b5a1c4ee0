// Sound channels: music, voices, effects and their per-frame update.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include "script/command.h"

#include <cstdint>

struct Engine;

namespace sound {

// Per-frame fades, ducking and stream refills.
void soundUpdate(Engine& engine);
// True while voice channel n plays.
bool isVoicePlaying(Engine& engine, int32_t channel);
// True while the one-shot effect plays.
bool isSoundEffectPlaying(Engine& engine);
void stopVoice(Engine& engine);
void stopSoundEffect(Engine& engine);
// Stops the background voice and forgets its name.
void stopBackgroundVoice(Engine& engine);
void stopMusic(Engine& engine);
void stopLoopingEffects(Engine& engine);
// Restores the sound stopped for the emergency picture.
void restoreSoundAfterPicture(Engine& engine);

// Carries out a scenario command of this unit.
void runSoundCommand(Engine& engine, const script::Command& command);

}  // namespace sound
