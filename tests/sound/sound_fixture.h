// A fresh engine on the headless kit with a game folder of sounds: voices in
// ob_cv.orb, effects in ob_se.orb (kit-format archives) and streamed music in
// ob_bgm.orb, sound set up and its mix captured.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "data/archive_set.h"
#include "data/archive_writer.h"
#include "data/wady_decoder.h"
#include "engine/engine.h"
#include "kit/files.h"
#include "kit/sound.h"
#include "kit/wav_io.h"
#include "kit/zip_archive.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "test_support.h"

using Samples = std::vector<int16_t>;

// A stereo WAV of frames frames at 48 kHz holding value.
inline std::vector<uint8_t> flatSound(int frames, int16_t value = 8000) {
    kit::PcmAudio a;
    a.rate = 48000;
    a.channels = 2;
    a.samples.assign(size_t(frames) * 2, value);
    return kit::writeWav(a);
}

// A WADY track around coded bytes.
inline std::vector<uint8_t> wadyTrack(int channels, int rate, const std::vector<uint8_t>& coded, int scale,
                                      uint32_t loopStart, int16_t loopLeft, int16_t loopRight) {
    data::WadyHeader h;
    h.scale = scale;
    h.channels = channels;
    h.rate = rate;
    h.length = int64_t(coded.size());
    h.endOffset = h.length;
    h.loopStart = loopStart;
    h.loopLeft = loopLeft;
    h.loopRight = loopRight;
    std::vector<uint8_t> out(data::kWadyHeaderSize);
    data::writeWadyHeader(h, out.data());
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

class SoundFixture : public ::testing::Test {
protected:
    // name -> bytes; voices go to ob_cv.orb, effects to ob_se.orb, "Mnn" tracks to ob_bgm.orb.
    std::map<std::string, std::vector<uint8_t>> voices, effects, tracks;

    void SetUp() override {
        voices["V_AKI01.ogg"] = flatSound(4000);
        voices["V_BEN01.ogg"] = flatSound(4000);
        voices["BGV.ogg"] = flatSound(48000);
        effects["TONE.ogg"] = flatSound(2000);
        effects["LOOP.ogg"] = flatSound(1000);
        for (int i = 0; i < 6; ++i) effects["SSE0" + std::to_string(i) + ".ogg"] = flatSound(48000);
    }

    // Writes the archives and starts the engine's sound on them.
    void start() {
        writeZip("ob_cv.orb", voices);
        writeZip("ob_se.orb", effects);
        if (!tracks.empty()) {
            std::vector<data::ArchiveInput> entries;
            for (const auto& [name, bytes] : tracks) entries.push_back({name, bytes});
            std::vector<uint8_t> archive;
            ASSERT_TRUE(data::buildArchive(data::kKindUnchecked, 'N', data::RecordLayout::Plain, entries, archive));
            ASSERT_TRUE(kit::writeWholeFile(dir / "ob_bgm.orb", archive));
        }
        engine = std::make_unique<Engine>();
        Engine& en = *engine;
        kit::kitCreate(en.kit, kit::BackendKind::Headless);
        kit::kitUseFixedClock(en.kit, 16);
        ASSERT_TRUE(kit::kitStart(en.kit));
        data::openAllArchives(en.archives, dir.path.string(), "");
        en.dispatch.gameMode = engine::kModeScenario;
        en.banks.S[script::kGameState] = 1;
        en.banks.S[script::kRefreshRate] = 60;
        en.options.audioOutPath = dir / "mix.wav";
        ASSERT_TRUE(sound::setUpSound(en));
        kit::kitAdvanceSound(en.kit);
    }
    void TearDown() override {
        if (engine) sound::shutDownSound(*engine);
    }
    Engine& e() { return *engine; }
    // One frame of sound: the per-frame update, then the present that mixes 16 ms.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            sound::soundUpdate(*engine);
            kit::kitPresent(engine->kit);
        }
    }
    int32_t volumeOf(int32_t handle) { return kit::kitSoundVolume(engine->kit, handle); }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& r : engine->errors.errors) out.push_back(r.text);
        return out;
    }
    // Ends the run and reads back the left channel of everything mixed.
    Samples mixedLeft() {
        sound::shutDownSound(*engine);
        std::vector<uint8_t> bytes;
        kit::PcmAudio a;
        std::string error;
        EXPECT_TRUE(kit::readWholeFile(dir / "mix.wav", bytes));
        EXPECT_TRUE(kit::readWav(bytes.data(), bytes.size(), a, error)) << error;
        Samples left;
        for (size_t i = 0; i < a.samples.size(); i += 2) left.push_back(a.samples[i]);
        return left;
    }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;

private:
    void writeZip(const std::string& name, const std::map<std::string, std::vector<uint8_t>>& files) {
        std::vector<kit::ZipInput> entries;
        for (const auto& [entry, bytes] : files) entries.push_back({entry, bytes});
        ASSERT_TRUE(kit::writeZipArchive(dir / name, entries));
    }
};
