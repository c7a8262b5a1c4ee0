// The streamed music player on an archive file of arbitrary bytes: a track is
// started at an offset with an entry size taken from the input, then played
// for a few seconds of frames (refills, the loop, a fade or a pause chosen by
// the input). Input: offset (two bytes), entry size (two bytes, 0: to the end
// of the file), what happens while it plays (one byte), then the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../fuzz_parts.h"
#include "engine/engine.h"
#include "kit/kit.h"
#include "kit/sound.h"
#include "script/s_bank.h"
#include "sound/music_stream.h"
#include "sound/sound_channels.h"

namespace {

constexpr int kFrames = 300;   // five seconds: more than the four-segment ring

Engine* startEngine() {
    static auto engine = std::make_unique<Engine>();
    Engine& e = *engine;
    kit::kitCreate(e.kit, kit::BackendKind::Headless);
    kit::kitUseFixedClock(e.kit, 16);
    if (!kit::kitStart(e.kit) || !sound::setUpSound(e)) return nullptr;
    e.banks.S[script::kGameState] = 1;
    e.banks.S[script::kRefreshRate] = 60;
    return &e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = startEngine();
    if (!engine) return 0;
    Engine& e = *engine;
    fuzz_parts::InputParts in(data, size);
    int64_t offset = in.u16();
    int64_t entryBytes = in.u16();
    uint8_t play = in.byte();
    std::string path = fuzz_parts::writeScratch("ob_bgm.orb", in.rest());

    e.banks.S[script::kMusicOnce] = play & 1;
    if (sound::startMusicStream(e, path, offset, entryBytes)) {
        for (int frame = 0; frame < kFrames && e.sound.stream.streaming; ++frame) {
            if (frame == 100 && (play & 2)) sound::fadeMusicStream(e, 1 + (play >> 4));
            if (frame == 100 && (play & 4)) sound::pauseMusicStream(e);
            if (frame == 150 && (play & 4)) sound::resumeMusicStream(e);
            sound::soundUpdate(e);
            kit::kitPresent(e.kit);
        }
    }
    sound::stopMusicStream(e);
    return 0;
}
