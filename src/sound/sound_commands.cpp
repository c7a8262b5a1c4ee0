// The scenario's sound commands, handed over by the interpreter.
// Declared in sound/sound_channels.h with the channels they drive.
#include "engine/engine.h"
#include "script/compiled_script.h"
#include "sound/sound_channels.h"

namespace sound {

namespace {

std::string textAt(const script::Command& c, size_t i) { return i < c.texts.size() ? c.texts[i] : std::string(); }
int32_t valueAt(const script::Command& c, size_t i) { return i < c.values.size() ? c.values[i] : 0; }

}  // namespace

void runSoundCommand(Engine& e, const script::Command& c) {
    switch (c.opcode) {
    case script::kOpVoice:
        if (!e.quickButtons.skipMode) playVoice(e, textAt(c, 0));
        rememberVoice(e, textAt(c, 0));
        break;
    case script::kOpSe: playSoundEffect(e, textAt(c, 0)); break;
    case script::kOpSeLoop: {
        std::string name = textAt(c, 0);
        if (name == "0") name.clear();
        playLoopingEffect(e, name, valueAt(c, 1));
        break;
    }
    case script::kOpSeOff: stopEffects(e, valueAt(c, 0)); break;
    case script::kOpMusic:
        if (valueAt(c, 0) >= 0) playMusic(e, valueAt(c, 0));
        else fadeMusic(e, -valueAt(c, 0));
        break;
    case script::kOpBgVoice: {
        std::string name = textAt(c, 0);
        if (name == "OFF") name.clear();
        e.sound.backgroundVoiceName = name;
        playBackgroundVoice(e, name);
        break;
    }
    case script::kOpMulti: playMultiSound(e, textAt(c, 0)); break;
    case script::kOpLoopSeFadeOut: fadeOutLoopingEffect(e, valueAt(c, 1), valueAt(c, 0)); break;
    case script::kOpLoopSeFadeIn: fadeInLoopingEffect(e, textAt(c, 0), valueAt(c, 2), valueAt(c, 1)); break;
    case script::kOpLoopSeCross: crossFadeLoopingEffect(e, textAt(c, 0), valueAt(c, 1)); break;
    default: notBuilt(e, c.name); break;
    }
}

}  // namespace sound
