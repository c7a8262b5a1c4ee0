// The scenario's sound commands, handed over by the interpreter.
// Declared in sound/sound_channels.h with the channels they drive.
#include "engine/engine.h"
#include "script/compiled_script.h"
#include "sound/sound_channels.h"

namespace sound {

// Arguments come out of the command by position, and an opcode without a case here goes to
// notBuilt with the command's name.
void runSoundCommand(Engine& e, const script::Command& c) {
    switch (c.opcode) {
    case script::kOpVoice:
        // Skip mode drops only the playback: the name is remembered either way, so replay and the
        // page's voice list still have it.
        if (!e.quickButtons.skipMode) playVoice(e, c.text(0));
        rememberVoice(e, c.text(0));
        break;
    case script::kOpSe: playSoundEffect(e, c.text(0)); break;
    case script::kOpSeLoop: {
        std::string name = c.text(0);
        if (name == "0") name.clear();
        playLoopingEffect(e, name, c.value(1));
        break;
    }
    case script::kOpSeOff: stopEffects(e, c.value(0)); break;
    case script::kOpMusic:
        // The sign picks the action: 5 plays number 5, 0 goes to playMusic as a stop, and -20
        // becomes a fade with step 20.
        if (c.value(0) >= 0) playMusic(e, c.value(0));
        else fadeMusic(e, -c.value(0));
        break;
    case script::kOpBgVoice: {
        std::string name = c.text(0);
        if (name == "OFF") name.clear();
        e.sound.backgroundVoiceName = name;
        playBackgroundVoice(e, name);
        break;
    }
    case script::kOpMulti: playMultiSound(e, c.text(0)); break;
    // The script puts the time before the channel, while the fade functions take the channel
    // first, hence the crossed indices.
    case script::kOpLoopSeFadeOut: fadeOutLoopingEffect(e, c.value(1), c.value(0)); break;
    case script::kOpLoopSeFadeIn: fadeInLoopingEffect(e, c.text(0), c.value(2), c.value(1)); break;
    case script::kOpLoopSeCross: crossFadeLoopingEffect(e, c.text(0), c.value(1)); break;
    default: notBuilt(e, c.name); break;
    }
}

}  // namespace sound
