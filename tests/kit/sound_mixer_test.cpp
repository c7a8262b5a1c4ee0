#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "kit/files.h"
#include "kit/kit.h"
#include "kit/ogg_decode.h"
#include "kit/sound.h"
#include "kit/sound_mixer.h"
#include "kit/wav_io.h"
#include "test_support.h"

// Counts heap allocations while a test asks, to show the mixer makes none.
// The replaced operators pair malloc with free on purpose; GCC's check for
// mismatched new and free cannot tell a replacement from a mistake.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (countingAllocations.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The standard library's temporary buffers come from the nothrow form; it
// must come from the same place as the delete above frees to.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countingAllocations.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using Samples = std::vector<int16_t>;

std::vector<uint8_t> wavBytes(int rate, int channels, const Samples& samples) {
    kit::PcmAudio a;
    a.rate = rate;
    a.channels = channels;
    a.samples = samples;
    return kit::writeWav(a);
}

// A stereo ramp: frame i holds i in both channels.
Samples ramp(int frames) {
    Samples s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(int16_t(i));
        s.push_back(int16_t(i));
    }
    return s;
}

class SoundKit : public ::testing::Test {
protected:
    void SetUp() override {
        kit::kitCreate(kit, kit::BackendKind::Headless);
        kit::kitUseFixedClock(kit, 16);   // 768 frames at 48 kHz per present
        ASSERT_TRUE(kit::kitStart(kit));
        kit::kitCaptureSound(kit, dir / "mix.wav");
        ASSERT_TRUE(kit::kitOpenSoundOutput(kit));
        kit::kitAdvanceSound(kit);   // the virtual output's time starts here
    }
    void TearDown() override { kit::kitShutdown(kit); }
    int32_t load(int rate, int channels, const Samples& samples) {
        auto bytes = wavBytes(rate, channels, samples);
        return kit::kitLoadSoundFromBytes(kit, bytes.data(), bytes.size());
    }
    // Closes the output and reads back everything mixed (left channel only).
    Samples mixedLeft() {
        kit::kitCloseSoundOutput(kit);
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
    kit::Kit kit;
};

TEST_F(SoundKit, SoundsPlayAtTheirVolumeAndEndOnTheVirtualClock) {
    Samples flat(2 * 1000, 10000);
    int32_t full = load(48000, 2, flat);
    ASSERT_GE(full, 0);
    kit::kitPlaySound(kit, full, false);
    kit::kitPresent(kit);
    EXPECT_TRUE(kit::kitSoundPlaying(kit, full));   // 768 of 1000 frames played
    kit::kitPresent(kit);
    EXPECT_FALSE(kit::kitSoundPlaying(kit, full));
    int32_t half = load(48000, 2, flat);
    kit::kitSetSoundVolume(kit, half, 128);
    kit::kitPlaySound(kit, half, false);
    kit::kitPresent(kit);
    kit::kitPresent(kit);
    Samples left = mixedLeft();
    ASSERT_EQ(left.size(), 4u * 768);
    EXPECT_EQ(left[0], 10000);
    EXPECT_EQ(left[999], 10000);
    EXPECT_EQ(left[1000], 0);
    EXPECT_NEAR(left[1536 + 10], 10000 * 128 / 255, 1);
    EXPECT_EQ(left[1536 + 1000], 0);
}

TEST_F(SoundKit, LoopsReturnToTheLoopStartAndResampleToTheMixRate) {
    int32_t loop = load(48000, 2, ramp(500));
    kit::kitSetSoundLoopStart(kit, loop, 200);
    kit::kitPlaySound(kit, loop, true);
    kit::kitPresent(kit);
    kit::kitStopSound(kit, loop);
    // Mono at 24 kHz plays twice as many frames at the mix rate, in both channels.
    int32_t mono = load(24000, 1, Samples(300, 4000));
    kit::kitPlaySound(kit, mono, false);
    EXPECT_EQ(kit::kitSoundRate(kit, mono), 24000);
    kit::kitPresent(kit);
    Samples left = mixedLeft();
    for (int i = 0; i < 768; ++i) {
        int expected = i < 500 ? i : 200 + (i - 500) % 300;
        ASSERT_EQ(left[size_t(i)], expected) << i;
    }
    EXPECT_EQ(left[768 + 10], 4000);
    EXPECT_EQ(left[768 + 598], 4000);
    EXPECT_EQ(left[768 + 600], 0);
}

TEST_F(SoundKit, FadeOutReleasesTheHandleAtOnceAndTheSoundAfterTheFade) {
    int32_t h = load(48000, 2, Samples(2 * 4000, 8000));
    kit::kitPlaySound(kit, h, false);
    kit::kitPresent(kit);
    kit::kitFadeOutAndDeleteSound(kit, h, 10);   // 480 frames
    EXPECT_FALSE(kit::kitSoundPlaying(kit, h));
    kit::kitSetSoundVolume(kit, h, 255);          // a forgotten handle does nothing
    EXPECT_FALSE(kit::kitPlaySound(kit, h, false));
    kit::kitPresent(kit);
    Samples left = mixedLeft();
    EXPECT_EQ(left[767], 8000);
    EXPECT_LT(left[768 + 240], 8000 * 6 / 10);
    EXPECT_GT(left[768 + 240], 8000 * 4 / 10);
    EXPECT_EQ(left[768 + 480], 0);
}

TEST_F(SoundKit, StreamsReportTheirPlayPositionAndPlayOnceStopsAtTheRingEnd) {
    int32_t s = kit::kitOpenStream(kit, 1000, 2, 4000);
    ASSERT_GE(s, 0);
    int16_t* ring = kit::kitStreamRing(kit, s);
    for (int i = 0; i < 8000; ++i) ring[i] = 1000;
    kit::kitStreamRingWritten(kit, s);
    kit::kitPlayStream(kit, s, true);
    kit::kitPresent(kit);
    EXPECT_EQ(kit::kitStreamPosition(kit, s), 16);   // 16 ms of a 1000 Hz stream
    kit::kitPauseStream(kit, s);
    kit::kitPresent(kit);
    EXPECT_EQ(kit::kitStreamPosition(kit, s), 16);
    kit::kitSetStreamVolume(kit, s, -600);   // -6 dB
    kit::kitPlayStream(kit, s, false);
    for (int i = 0; i < 260; ++i) kit::kitPresent(kit);
    EXPECT_FALSE(kit::kitStreamPlaying(kit, s));
    EXPECT_FLOAT_EQ(kit::streamGain(0), 1.0f);
    EXPECT_FLOAT_EQ(kit::streamGain(-10000), 0.0f);
    Samples left = mixedLeft();
    EXPECT_EQ(left[100], 1000);
    EXPECT_EQ(left[768 + 100], 0);   // paused
    EXPECT_NEAR(left[2 * 768 + 400], 1000 * 0.501, 2);   // after the volume glided there
    // Bad streams are refused.
    kit::Kit other;
    kit::kitCreate(other, kit::BackendKind::Headless);
    EXPECT_EQ(kit::kitOpenStream(other, 0, 2, 100), -1);
    EXPECT_EQ(kit::kitOpenStream(other, 44100, 3, 100), -1);
    EXPECT_EQ(kit::kitOpenStream(other, 44100, 2, 44100 * 100), -1);
}

// What a movie's clock reads: the frames of a stream heard so far. Nothing
// before the mixer has played the stream's start; then where the last pass
// left it, carried on by the clock from the moment that pass was heard.
TEST_F(SoundKit, AStreamsHeardFramesFollowThePassesAndTheirTimes) {
    int32_t s = kit::kitOpenStream(kit, 48000, 2, 48000);
    ASSERT_GE(s, 0);
    EXPECT_EQ(kit::kitStreamHeardFrames(kit, s), -1) << "not started";
    kit::kitPlayStream(kit, s, true);
    EXPECT_EQ(kit::kitStreamHeardFrames(kit, s), -1) << "started, but no pass has played it yet";
    kit::kitPresent(kit);
    EXPECT_EQ(kit::kitStreamHeardFrames(kit, s), 768) << "one 16 ms pass, heard from its start";
    kit::kitPauseStream(kit, s);
    kit::kitPresent(kit);
    kit::kitPresent(kit);
    EXPECT_EQ(kit::kitStreamHeardFrames(kit, s), 768) << "a paused stream stays where it stopped";
    kit::kitPlayStream(kit, s, true);
    kit::kitPresent(kit);
    EXPECT_EQ(kit::kitStreamHeardFrames(kit, s), 2 * 768);
    kit::kitCloseStream(kit, s);
    EXPECT_EQ(kit::kitStreamHeardFrames(kit, s), -1) << "a closed stream's handle finds nothing";

    // The mixer's report itself: the pass's heard time, where each stream stood before it and whether it moved.
    auto mixer = std::make_unique<kit::Mixer>();
    kit::PassSnapshot pass;
    EXPECT_FALSE(kit::readPassReport(mixer->lastPass, pass)) << "no pass yet";
    Samples ring(2 * 1000, 0), out(2 * 480);
    kit::MixerCommand play;
    play.op = kit::MixerCommand::PlayStream;
    play.index = 1;
    play.loop = true;
    play.samples = ring.data();
    play.frames = 1000;
    play.rate = 24000;
    ASSERT_TRUE(kit::pushCommand(mixer->commands, play));
    kit::mixerRender(*mixer, out.data(), 480, 5000);
    kit::mixerRender(*mixer, out.data(), 480);   // no time given: not reported
    ASSERT_TRUE(kit::readPassReport(mixer->lastPass, pass));
    EXPECT_EQ(pass.heardAtUs, 5000);
    EXPECT_EQ(pass.commandsTaken, 1u);
    EXPECT_EQ(pass.streamAt[1], 0u);
    EXPECT_TRUE(pass.streamMoving[1]);
    EXPECT_FALSE(pass.streamMoving[0]);
    kit::mixerRender(*mixer, out.data(), 480, 15000);
    ASSERT_TRUE(kit::readPassReport(mixer->lastPass, pass));
    EXPECT_EQ(pass.heardAtUs, 15000);
    EXPECT_EQ(pass.streamAt[1], 480u) << "two passes of 480 output frames at half the rate";
}

TEST_F(SoundKit, BadOrMissingFilesGiveNoHandle) {
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(kit::readWholeFile(std::string(ORBE_TEST_MEDIA) + "/speech.ogg", ogg));
    int32_t good = kit::kitLoadSoundFromBytes(kit, ogg.data(), ogg.size());
    ASSERT_GE(good, 0);
    EXPECT_EQ(kit::kitSoundRate(kit, good), 22050);
    std::vector<uint8_t> headerOnly(ogg.begin(), ogg.begin() + 60);
    std::vector<uint8_t> garbage(5000, 0x5A);
    std::vector<uint8_t> oggMagicOnly = {'O', 'g', 'g', 'S', 0, 2, 0};
    for (const auto* bad : {&headerOnly, &garbage, &oggMagicOnly})
        EXPECT_EQ(kit::kitLoadSoundFromBytes(kit, bad->data(), bad->size()), -1);
    EXPECT_EQ(kit::kitLoadSoundFromBytes(kit, nullptr, 0), -1);
    EXPECT_EQ(kit::kitLoadSound(kit, dir / "missing.ogg"), -1);
    auto three = wavBytes(48000, 3, Samples(30, 1));
    EXPECT_EQ(kit::kitLoadSoundFromBytes(kit, three.data(), three.size()), -1);
    // Damage in the middle of the audio keeps what decoded and never crashes; so does a cut file.
    for (size_t at : {ogg.size() / 2, ogg.size() / 3}) {
        std::vector<uint8_t> damaged = ogg;
        for (size_t i = at; i < at + 200 && i < damaged.size(); ++i) damaged[i] ^= 0xA5;
        int32_t h = kit::kitLoadSoundFromBytes(kit, damaged.data(), damaged.size());
        if (h >= 0) kit::kitPlaySound(kit, h, false);
        std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + std::ptrdiff_t(at));
        int32_t c = kit::kitLoadSoundFromBytes(kit, cut.data(), cut.size());
        EXPECT_GE(c, 0);
        kit::kitPlaySound(kit, c, false);
    }
    for (int i = 0; i < 10; ++i) kit::kitPresent(kit);
    // A deleted handle stays dead when its slot is used again.
    kit::kitDeleteSound(kit, good);
    int32_t next = kit::kitLoadSoundFromBytes(kit, ogg.data(), ogg.size());
    ASSERT_GE(next, 0);
    EXPECT_NE(next, good);
    EXPECT_FALSE(kit::kitPlaySound(kit, good, false));
}

TEST(SoundMixer, RenderNeverAllocatesAndTheQueueRefusesWhenFull) {
    auto mixer = std::make_unique<kit::Mixer>();
    Samples pcm(2 * 10000, 100);
    Samples ring(2 * 4000, 50);
    std::vector<int16_t> out(2 * 4096);
    for (int i = 0; i < 40; ++i) {
        kit::MixerCommand c;
        c.op = kit::MixerCommand::PlaySound;
        c.index = int16_t(i);
        c.samples = pcm.data();
        c.frames = 10000;
        c.loop = i % 2 == 0;
        c.gain = 0.5f;
        c.serial = 1;
        ASSERT_TRUE(kit::pushCommand(mixer->commands, c));
    }
    kit::MixerCommand stream;
    stream.op = kit::MixerCommand::PlayStream;
    stream.samples = ring.data();
    stream.frames = 4000;
    stream.rate = 44100;
    stream.gain = 1;
    ASSERT_TRUE(kit::pushCommand(mixer->commands, stream));
    kit::MixerCommand fade;
    fade.op = kit::MixerCommand::FadeOutSound;
    fade.index = 3;
    fade.fadeFrames = 100;
    ASSERT_TRUE(kit::pushCommand(mixer->commands, fade));
    allocations = 0;
    countingAllocations = true;
    for (int i = 0; i < 20; ++i) kit::mixerRender(*mixer, out.data(), 4096);
    countingAllocations = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(mixer->carriedOut.load(), 42u);
    EXPECT_EQ(mixer->soundReports[3].endedSerial.load(), 1u);   // faded out
    EXPECT_EQ(mixer->soundReports[1].endedSerial.load(), 1u);   // ran out
    EXPECT_EQ(mixer->soundReports[0].endedSerial.load(), 0u);   // still looping
    // The producer is told when the ring is full; the mixer is never made to wait.
    kit::MixerCommand c;
    size_t pushed = 0;
    while (kit::pushCommand(mixer->commands, c)) ++pushed;
    EXPECT_EQ(pushed, size_t(kit::kMixerQueueSize));
}

}  // namespace

namespace {

TEST_F(SoundKit, StreamedOggDecodesAheadOfThePlayPositionAndLoopsOrEnds) {
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(kit::readWholeFile(std::string(ORBE_TEST_MEDIA) + "/speech.ogg", ogg));
    kit::DecodedSound whole;
    ASSERT_TRUE(kit::decodeOggVorbis(ogg.data(), ogg.size(), whole));
    size_t frames = whole.samples.size() / size_t(whole.channels);
    // Played once, it ends in the frame whose 16 ms pass its last sample.
    int32_t once = kit::kitLoadStreamedSound(kit, ogg);
    ASSERT_GE(once, 0);
    EXPECT_EQ(kit::kitSoundRate(kit, once), 22050);
    kit::kitPlaySound(kit, once, false);
    int presents = 0;
    while (kit::kitSoundPlaying(kit, once) && presents < 2000) {
        kit::kitPresent(kit);
        ++presents;
    }
    size_t lastFrame = (frames * 1000 / 22050 + 15) / 16;
    EXPECT_GE(presents, int(lastFrame) - 1);
    EXPECT_LE(presents, int(lastFrame) + 1);
    // Looping from half a second in, it plays on past its length.
    int32_t looping = kit::kitLoadStreamedSound(kit, ogg);
    kit::kitSetSoundLoopStart(kit, looping, 11025);
    kit::kitPlaySound(kit, looping, true);
    for (int i = 0; i < presents * 2; ++i) kit::kitPresent(kit);
    EXPECT_TRUE(kit::kitSoundPlaying(kit, looping));
    kit::kitDeleteSound(kit, looping);
    // What was mixed is the recording: compare the first pass with the whole decode, resampled.
    Samples left = mixedLeft();
    size_t outFrames = kit::resampledFrames(frames, 22050);
    std::vector<int16_t> reference(outFrames * 2);
    kit::resampleToMixRate(whole.samples.data(), frames, 1, 22050, reference.data(), outFrames);
    double signal = 0, noise = 0;
    for (size_t i = 0; i < outFrames - 10; ++i) {
        signal += double(reference[2 * i]) * reference[2 * i];
        noise += (double(reference[2 * i]) - left[i]) * (double(reference[2 * i]) - left[i]);
    }
    EXPECT_GT(10 * std::log10(signal / noise), 30.0);
    // Not Ogg Vorbis: loaded whole, or refused.
    auto wav = wavBytes(48000, 2, Samples(200, 5));
    EXPECT_GE(kit::kitLoadStreamedSound(kit, wav), 0);
    EXPECT_EQ(kit::kitLoadStreamedSound(kit, std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60)), -1);
}

}  // namespace

namespace {

// The sdl backend's audio device (SDL's dummy driver here, which runs the
// callback on its own thread like a real one): the engine thread loads, plays,
// changes, refills and releases sounds while the device mixes. Run under
// ThreadSanitizer, this shows the two threads meet only where they should.
TEST(SoundDevice, EngineThreadAndAudioThreadShareOnlyTheQueueAndTheReports) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    kit::Kit kit;
    kit::kitCreate(kit, kit::BackendKind::Sdl);
    if (!kit::kitOpenSoundOutput(kit)) GTEST_SKIP() << "no SDL audio driver";
    std::vector<uint8_t> ogg;
    ASSERT_TRUE(kit::readWholeFile(std::string(ORBE_TEST_MEDIA) + "/tone.ogg", ogg));
    auto wav = wavBytes(48000, 2, Samples(2 * 2000, 3000));
    int32_t music = kit::kitLoadStreamedSound(kit, ogg);
    kit::kitPlaySound(kit, music, true);
    int32_t ring = kit::kitOpenStream(kit, 22050, 1, 4 * 22050);
    kit::kitPlayStream(kit, ring, true);
    for (int round = 0; round < 300; ++round) {
        int32_t h = kit::kitLoadSoundFromBytes(kit, wav.data(), wav.size());
        kit::kitPlaySound(kit, h, round % 3 == 0);
        kit::kitSetSoundVolume(kit, h, round % 256);
        if (round % 2) kit::kitFadeOutAndDeleteSound(kit, h, 5);
        else kit::kitDeleteSound(kit, h);
        // Only frames the play position has left are rewritten, as the music player does.
        int64_t at = kit::kitStreamPosition(kit, ring);
        int16_t* frames = kit::kitStreamRing(kit, ring);
        for (int64_t i = 200; i > 100; --i) frames[(at - i + 4 * 22050) % (4 * 22050)] = int16_t(i);
        kit::kitStreamRingWritten(kit, ring);
        kit::kitSetStreamVolume(kit, ring, -round);
        kit::kitAdvanceSound(kit);   // what every present does
        (void)kit::kitSoundPlaying(kit, music);
        (void)kit::kitStreamHeardFrames(kit, ring);   // read while the audio thread reports its passes
    }
    kit::kitCloseSoundOutput(kit);
    kit::kitShutdown(kit);
}

}  // namespace
