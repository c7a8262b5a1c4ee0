#include "sound/sound_channels.h"

#include "engine/engine.h"

namespace sound {

void soundUpdate(Engine& engine) {
    notBuilt(engine, "soundUpdate");
}

bool isVoicePlaying(Engine& engine, int32_t channel) {
    (void)channel;
    notBuilt(engine, "isVoicePlaying");
    return false;
}

bool isSoundEffectPlaying(Engine& engine) {
    notBuilt(engine, "isSoundEffectPlaying");
    return false;
}

void stopVoice(Engine& engine) {
    notBuilt(engine, "stopVoice");
}

void stopSoundEffect(Engine& engine) {
    notBuilt(engine, "stopSoundEffect");
}

void stopBackgroundVoice(Engine& engine) {
    notBuilt(engine, "stopBackgroundVoice");
}

void stopMusic(Engine& engine) {
    notBuilt(engine, "stopMusic");
}

void stopLoopingEffects(Engine& engine) {
    notBuilt(engine, "stopLoopingEffects");
}

void restoreSoundAfterPicture(Engine& engine) {
    notBuilt(engine, "restoreSoundAfterPicture");
}

void runSoundCommand(Engine& engine, const script::Command& command) { notBuilt(engine, command.name); }

}  // namespace sound
