// Games with voices, effects and music run headless with --audio-out; the
// levels and timings are measured in the mixed WAV.
#include <gtest/gtest.h>

#include <cmath>

#include "game_harness.h"
#include "kit/files.h"
#include "kit/ogg_decode.h"
#include "kit/sound_mixer.h"
#include "kit/wav_io.h"

namespace {

using Samples = std::vector<int16_t>;
const std::string kMedia = ORBE_TEST_MEDIA;
const char kIdle[] = ":IDLE\n@VSYNC\n@GO IDLE\n";
constexpr size_t kBlock = 768;   // 16 ms of the 48 kHz mix: one frame under the fixed clock

struct SoundGame {
    testing_support::TempDir dir;
    std::string error;
    explicit SoundGame(const std::string& script) {
        harness::GameSources sources;
        sources.scripts["_start"] = script + kIdle;
        error = harness::buildGame(dir.path.string(), sources);
        if (!error.empty()) return;
        auto q = testing_support::shellQuote;
        std::string d = dir.path.string();
        run(harness::tool() + " pack kit " + q(d + "/ob_cv.orb") + " " + q(kMedia + "/voice.ogg") + " " +
            q(kMedia + "/speech.ogg"));
        run(harness::tool() + " pack kit " + q(d + "/ob_se.orb") + " " + q(kMedia + "/tone.ogg"));
        run(harness::tool() + " wady encode " + q(kMedia + "/music.wav") + " -o " + q(d + "/M01.wady"));
        run(harness::tool() + " pack music " + q(d + "/ob_bgm.orb") + " " + q(d + "/M01.wady"));
    }
    void run(const std::string& command) {
        auto r = testing_support::runCommand(command);
        if (r.status != 0) error += command + ": " + r.output;
    }
    // Runs the game and gives back the left channel of its mix.
    Samples play(int frames, harness::GameRun* out = nullptr) {
        std::string wav = dir / "mix.wav";
        auto run = harness::runGame(dir.path.string(), frames, "", "--audio-out " + testing_support::shellQuote(wav));
        EXPECT_EQ(run.status, 0) << run.output;
        if (out) *out = run;
        std::vector<uint8_t> bytes;
        kit::PcmAudio a;
        std::string why;
        EXPECT_TRUE(kit::readWholeFile(wav, bytes));
        EXPECT_TRUE(kit::readWav(bytes.data(), bytes.size(), a, why)) << why;
        EXPECT_EQ(a.rate, 48000);
        Samples left;
        for (size_t i = 0; i < a.samples.size(); i += 2) left.push_back(a.samples[i]);
        return left;
    }
};

double rms(const Samples& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

int peak(const Samples& s, size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
    return p;
}

size_t firstLoud(const Samples& s, size_t from, int threshold = 200) {
    for (size_t i = from; i < s.size(); ++i)
        if (std::abs(int(s[i])) > threshold) return i;
    return s.size();
}

TEST(SoundRun, VoiceEffectAndMusicPlayAtTheVolumesTheSettingsGive) {
    struct Case {
        const char* what;
        const char* command;
        const char* volume;   // the G variable that sets its level
        double expectedRatio; // level at 128 (music: 128, effect: 64) against 255
        int low;
    };
    const Case cases[] = {
        {"voice", "@CV speech\n", "G92", 128.0 / 255.0, 128},
        {"effect", "@SE tone\n", "G93", 64.0 / 255.0, 64},
        // Streamed music: -(5420 - 255 x 128 / 12) against -2 hundredths of a dB.
        {"music", "@MUSIC 1\n", "G91", std::pow(10.0, (-2700 + 2) / 2000.0), 128},
    };
    for (const Case& c : cases) {
        double level[2];
        for (int v = 0; v < 2; ++v) {
            std::string settings = "!G90=255\n!G91=255\n!G92=255\n!G93=255\n!" + std::string(c.volume) + "=" +
                                   std::to_string(v == 0 ? 255 : c.low) + "\n";
            SoundGame game(settings + c.command);
            ASSERT_EQ(game.error, "") << c.what;
            Samples mix = game.play(70);
            size_t onset = firstLoud(mix, 0, 50);
            ASSERT_LT(onset, mix.size()) << c.what;
            level[v] = rms(mix, onset, onset + 24000);   // half a second from the first sound
        }
        std::printf("%s: RMS %.0f at full volume, ratio %.4f (expected %.4f)\n", c.what, level[0],
                    level[1] / level[0], c.expectedRatio);
        EXPECT_GT(level[0], 1000) << c.what;
        EXPECT_NEAR(level[1] / level[0], c.expectedRatio, c.expectedRatio * 0.03) << c.what;
    }
}

TEST(SoundRun, EffectAtFullVolumeKeepsTheRecordingsLevel) {
    SoundGame game("!G90=255\n!G93=255\n@SE tone\n");
    ASSERT_EQ(game.error, "");
    Samples mix = game.play(40);
    size_t onset = firstLoud(mix, 0, 50);
    // The tone is a sine at half scale; the master scale takes 255/256 of it.
    EXPECT_NEAR(peak(mix, onset, onset + 24000), 16384.0 * 255 / 256, 16384 * 0.03);
}

TEST(SoundRun, UntilCvWaitsExactlyUntilTheVoiceEnds) {
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(kit::readWholeFile(kMedia + "/voice.ogg", ogg));
    kit::DecodedSound voice;
    ASSERT_TRUE(kit::decodeOggVorbis(ogg.data(), ogg.size(), voice));
    size_t voiceFrames = kit::resampledFrames(voice.samples.size() / size_t(voice.channels), voice.rate);

    SoundGame game("!G90=255\n@CV voice\n@UNTIL 1\n@SE tone\n!V1=1\n");
    ASSERT_EQ(game.error, "");
    harness::GameRun run;
    Samples mix = game.play(60, &run);
    EXPECT_EQ(run.state["banks"]["V"][1], 1);
    EXPECT_EQ(run.state["waitState"], 0);
    size_t voiceStart = firstLoud(mix, 0) - 1;   // a sine: its second sample is already loud
    size_t voiceEnd = voiceStart + voiceFrames;
    size_t toneStart = firstLoud(mix, voiceEnd + 8) - 1;
    std::printf("voice %zu..%zu, tone from %zu\n", voiceStart, voiceEnd, toneStart);
    // The voice ends inside the mix of one frame; the next frame's update sees it silent and
    // ends the wait; the frame after that runs SE, whose tone starts with that frame's mix.
    size_t endFrame = (voiceEnd + kBlock - 1) / kBlock;
    EXPECT_EQ(voiceStart % kBlock, 0u);
    EXPECT_EQ(toneStart, (endFrame + 1) * kBlock);
    EXPECT_LT(peak(mix, voiceEnd + 8, toneStart), 200);
}

TEST(SoundRun, LoopingEffectFadesOutOverItsStep) {
    // LPSEFO 600 at S16 = 60 fades over 10 frames: 0x10000 / 10 lower each frame.
    SoundGame game("!G90=255\n!G93=255\n!G94=255\n@SELOOP tone,1\n@SLEEP 1200\n@LPSEFO 600,1\n");
    ASSERT_EQ(game.error, "");
    Samples mix = game.play(130);
    size_t onset = firstLoud(mix, 0, 50);
    size_t first = (onset / kBlock + 4) * kBlock;
    int steady = peak(mix, first, first + 10 * kBlock);
    ASSERT_GT(steady, 10000);
    // Blocks of 16 ms from the first one that is quieter than the loop.
    size_t block = first;
    while (block < mix.size() && peak(mix, block, block + kBlock) > steady * 97 / 100) block += kBlock;
    ASSERT_LT(block, mix.size());
    std::vector<int> peaks;
    for (size_t at = block; at < mix.size() && peaks.size() < 14; at += kBlock) peaks.push_back(peak(mix, at, at + kBlock));
    // Ten frames of fading: each block quieter than the one before, down to silence.
    size_t silent = 0;
    while (silent < peaks.size() && peaks[silent] > 300) ++silent;
    EXPECT_GE(silent, 9u);
    EXPECT_LE(silent, 11u);
    for (size_t k = 1; k < silent; ++k) EXPECT_LT(peaks[k], peaks[k - 1]) << k;
    EXPECT_NEAR(peaks[4], steady * 0.55, steady * 0.12);
    EXPECT_EQ(peak(mix, block + (silent + 1) * kBlock, mix.size()), 0);   // the channel was deleted
}

TEST(SoundRun, MissingAndDamagedSoundsAreReportedAndTheGameGoesOn) {
    SoundGame game("@CV nothing\n@SE nothing\n@MUSIC 7\n@SELOOP gone,2\n@CV cut\n!V1=1\n");
    ASSERT_EQ(game.error, "");
    // A damaged voice: an Ogg file cut after its first page.
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(kit::readWholeFile(kMedia + "/voice.ogg", ogg));
    ogg.resize(80);
    ASSERT_TRUE(kit::writeWholeFile(game.dir / "cut.ogg", ogg));
    game.run(harness::tool() + " pack kit " + testing_support::shellQuote(game.dir / "ob_cv.orb") + " " +
             testing_support::shellQuote(game.dir / "cut.ogg"));
    harness::GameRun run;
    Samples mix = game.play(20, &run);
    EXPECT_EQ(run.state["banks"]["V"][1], 1);
    auto errors = harness::errorTexts(run);
    EXPECT_EQ(errors, (std::vector<std::string>{"CV: NOTHING がない", "SE: NOTHING がない", "BGM: M07 がない", "SE: GONE がない",
                                                  "CV: CUT がない"}));
    EXPECT_EQ(peak(mix, 0, mix.size()), 0);
}

}  // namespace
