#include "sound_fixture.h"

#include "data/archive_set.h"
#include "sound/music_stream.h"

namespace {

using namespace script;

// A stereo track of ramps: small deltas with a few absolute bytes.
std::vector<uint8_t> rampCoded(size_t frames) {
    std::vector<uint8_t> coded;
    for (size_t i = 0; i < frames; ++i) {
        coded.push_back(i % 97 == 0 ? uint8_t(0x80 + i % 50) : uint8_t(1 + i % 20));
        coded.push_back(i % 89 == 0 ? uint8_t(0xC0 + i % 50) : uint8_t(64 + 1 + i % 25));
    }
    return coded;
}

Samples decodeStraight(const std::vector<uint8_t>& coded, int scale) {
    std::array<int16_t, 2> p{};
    Samples out(coded.size());
    data::decodeWadySamples(coded.data(), coded.size() / 2, 2, scale, p, out.data());
    return out;
}

constexpr int kRate = 1000;   // one-second segments of 1000 frames keep the rings small

class MusicStream : public SoundFixture {
protected:
    sound::MusicStream& m() { return e().sound.stream; }
    Samples ringSegment(int segment) {
        const int16_t* ring = kit::kitStreamRing(e().kit, m().stream);
        return Samples(ring + segment * kRate * 2, ring + (segment + 1) * kRate * 2);
    }
    // Runs frames, collecting each segment as the player fills it, in order.
    std::vector<Samples> collectFills(int frames) {
        std::vector<Samples> fills;
        for (int s = 0; s < 4; ++s) fills.push_back(ringSegment(s));
        for (int i = 0; i < frames && m().stream >= 0; ++i) {
            int before = m().nextSegment;
            frame();
            for (int s = before; s != m().nextSegment; s = (s + 1) % 4) fills.push_back(ringSegment(s));
        }
        return fills;
    }
};

TEST_F(MusicStream, LoopingTrackPassesItsEndMidSegmentAndGoesOnFromTheLoopStartWithTheStoredPredictors) {
    const size_t frames = 5500, loopFrame = 1000;
    std::vector<uint8_t> coded = rampCoded(frames);
    Samples straight = decodeStraight(coded, 3);
    tracks["M03"] = wadyTrack(2, kRate, coded, 3, uint32_t(loopFrame * 2), straight[2 * loopFrame - 2],
                              straight[2 * loopFrame - 1]);
    start();
    sound::playMusic(e(), 3);
    ASSERT_GE(m().stream, 0);
    EXPECT_FALSE(m().shortTrack);
    EXPECT_EQ(e().banks.S[kMusicPlaying], 3);
    // The same number again changes nothing.
    int32_t stream = m().stream;
    sound::playMusic(e(), 3);
    EXPECT_EQ(m().stream, stream);
    // Nine seconds: the end falls half way through the sixth second.
    std::vector<Samples> fills = collectFills(9 * 1000 / 16);
    ASSERT_GE(fills.size(), 9u);
    for (size_t second = 0; second < fills.size(); ++second) {
        for (size_t i = 0; i < fills[second].size(); ++i) {
            size_t frame = second * kRate + i / 2;
            size_t source = frame < frames ? frame : loopFrame + (frame - frames) % (frames - loopFrame);
            ASSERT_EQ(fills[second][i], straight[source * 2 + i % 2]) << "second " << second << " sample " << i;
        }
    }
    EXPECT_EQ(m().playState, 1);
    sound::playMusic(e(), 0);
    EXPECT_EQ(m().stream, -1);
    EXPECT_EQ(e().banks.S[kMusicPlaying], 0);
}

TEST_F(MusicStream, PlayOnceFallsSilentAfterTheEndAndTheRingKeepsLooping) {
    const size_t frames = 5500;
    std::vector<uint8_t> coded = rampCoded(frames);
    Samples straight = decodeStraight(coded, 2);
    tracks["M04"] = wadyTrack(2, kRate, coded, 2, 0, 0, 0);
    start();
    e().banks.S[kMusicOnce] = 1;
    sound::playMusic(e(), 4);
    std::vector<Samples> fills = collectFills(10 * 1000 / 16);
    ASSERT_GE(fills.size(), 9u);
    for (size_t second = 0; second < fills.size(); ++second)
        for (size_t i = 0; i < fills[second].size(); ++i) {
            size_t frame = second * kRate + i / 2;
            ASSERT_EQ(fills[second][i], frame < frames ? straight[frame * 2 + i % 2] : 0) << second << " " << i;
        }
    EXPECT_TRUE(kit::kitStreamPlaying(e().kit, m().stream));
}

TEST_F(MusicStream, ShortTrackPlaysOnceAndIsNeverRefilled) {
    const size_t frames = 1500;   // 3000 bytes: less than 4 x the rate
    std::vector<uint8_t> coded = rampCoded(frames);
    Samples straight = decodeStraight(coded, 1);
    tracks["M05"] = wadyTrack(2, kRate, coded, 1, 0, 0, 0);
    start();
    sound::playMusic(e(), 5);
    ASSERT_TRUE(m().shortTrack);
    Samples whole;
    for (int s = 0; s < 4; ++s) {
        Samples seg = ringSegment(s);
        whole.insert(whole.end(), seg.begin(), seg.end());
    }
    frame(5 * 1000 / 16);
    EXPECT_EQ(m().nextSegment, 0);
    EXPECT_FALSE(kit::kitStreamPlaying(e().kit, m().stream));
    for (size_t i = 0; i < whole.size(); ++i) {
        ASSERT_EQ(whole[i], i < straight.size() ? straight[i] : 0) << i;
        ASSERT_EQ(kit::kitStreamRing(e().kit, m().stream)[i], whole[i]) << i;
    }
}

TEST_F(MusicStream, VolumeFadePauseAndResume) {
    tracks["M01"] = wadyTrack(2, kRate, rampCoded(6000), 1, 0, 0, 0);
    start();
    auto& G = e().banks.G;
    sound::playMusic(e(), 1);
    int32_t stream = m().stream;
    struct Case {
        int32_t master, music, expected;
    };
    const Case cases[] = {{255, 255, -2}, {255, 128, -(5420 - 255 * 128 / 12)}, {0, 255, -9999}, {255, 0, -9999}};
    for (const Case& c : cases) {
        G[kMasterVolume] = c.master;
        G[kMusicVolume] = c.music;
        frame();
        EXPECT_EQ(kit::kitStreamVolume(e().kit, stream), c.expected) << c.master << " " << c.music;
    }
    G[kMasterVolume] = G[kMusicVolume] = 255;
    // The music mute pauses the stream; lifting it resumes from where it stopped.
    frame(20);
    G[kMuteMusic] = 1;
    sound::applyMutes(e());
    EXPECT_EQ(m().playState, 2);
    int64_t at = kit::kitStreamPosition(e().kit, stream);
    frame(10);
    EXPECT_EQ(kit::kitStreamPosition(e().kit, stream), at);
    G[kMuteMusic] = 0;
    sound::applyMutes(e());
    EXPECT_EQ(m().playState, 1);
    frame();
    EXPECT_EQ(kit::kitStreamPosition(e().kit, stream), at + 16);
    // MUSIC -10: the fade value grows by 10 a frame and the stream stops past 1000.
    sound::fadeMusic(e(), 10);
    EXPECT_EQ(e().banks.S[kMusicPlaying], 0);
    frame();
    EXPECT_EQ(kit::kitStreamVolume(e().kit, stream), -2 - (5420 - 255 * 255 / 12) * 20 / 1000);
    frame(97);
    EXPECT_GE(m().stream, 0);
    frame(2);
    EXPECT_EQ(m().stream, -1);
    EXPECT_EQ(m().playState, 0);
}

TEST_F(MusicStream, BadTracksAreSilentAndNeverStallTheStream) {
    std::vector<uint8_t> good = wadyTrack(2, kRate, rampCoded(6000), 1, 0, 0, 0);
    auto patched = [&](size_t offset, uint32_t value, int width) {
        std::vector<uint8_t> t = good;
        for (int i = 0; i < width; ++i) t[offset + size_t(i)] = uint8_t(value >> (8 * i));
        return t;
    };
    tracks["M02"] = patched(0, 0x58444157, 4);     // "WADX"
    tracks["M03"] = patched(8, 0, 4);              // rate 0
    tracks["M04"] = patched(6, 7, 2);              // seven channels
    tracks["M05"] = patched(12, 12000 + 200, 4);   // runs on into the next entry
    tracks["M06"] = patched(12, 0x7FFFFFF0, 4);    // more data than the archive holds
    tracks["M07"] = patched(24, 0x7FFFFFF0, 4);    // loop start past the end
    start();
    for (int n : {2, 3, 4, 5, 6, 9}) {
        sound::playMusic(e(), n);
        EXPECT_EQ(m().stream, -1) << n;
        EXPECT_EQ(m().playState, 0) << n;
    }
    // A loop start past the end plays the track once, then silence.
    sound::playMusic(e(), 7);
    ASSERT_GE(m().stream, 0);
    frame(8 * 1000 / 16);
    EXPECT_EQ(m().playState, 1);
    for (int s = 0; s < 4; ++s) {
        if (s == int(kit::kitStreamPosition(e().kit, m().stream) / kRate)) continue;
        for (int16_t v : ringSegment(s)) ASSERT_EQ(v, 0);
    }
    // Damaged tracks are silence without a message; a missing one is told once.
    EXPECT_EQ(errors(), std::vector<std::string>{std::string("BGM: M09") + data::kMsgArchiveMissing});
}

}  // namespace

namespace {

// Numbered music through the kit: "ob_ogm\BGMnn.OGG" when the game has no ob_bgm.orb.
class KitMusic : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        std::filesystem::create_directories(dir.path / "ob_ogm");
        // A one-second Ogg Vorbis tone, decoded as it plays.
        std::vector<uint8_t> ogg;
        kit::readWholeFile(std::string(ORBE_TEST_MEDIA) + "/tone.ogg", ogg);
        kit::writeWholeFile(dir / "ob_ogm/BGM02.OGG", ogg);
        previous = kit::currentDirectory();
        kit::changeDirectory(dir.path.string());   // the engine runs in the game's folder
    }
    void TearDown() override {
        SoundFixture::TearDown();
        kit::changeDirectory(previous);
    }
    std::string previous;
};

TEST_F(KitMusic, PlaysLoopsFromTheConfiguredPointAndFadesOverItsCounter) {
    start();
    auto& G = e().banks.G;
    G[kMasterVolume] = G[kMusicVolume] = 255;
    e().settings.musicLoopStart[1] = 500;   // track 2 loops from 0.5 s
    sound::playMusic(e(), 2);
    int32_t music = e().sound.music;
    ASSERT_GE(music, 0);
    EXPECT_EQ(volumeOf(music), 255 * 255 / 256);
    frame(200);   // past the end: still playing, from the loop start
    EXPECT_TRUE(kit::kitSoundPlaying(e().kit, music));
    // MUSIC -10: the counter falls from 3000 by 10 a frame and the music goes after 300 frames.
    sound::fadeMusic(e(), 10);
    EXPECT_EQ(e().banks.S[kMusicPlaying], 0);
    frame(150);
    EXPECT_EQ(volumeOf(music), 254 * 1500 / 3000);
    frame(150);
    EXPECT_EQ(e().sound.music, -1);
    // S17 plays once; a missing track is silence, and told once.
    e().banks.S[kMusicOnce] = 1;
    sound::playMusic(e(), 2);
    frame(200);
    EXPECT_FALSE(kit::kitSoundPlaying(e().kit, e().sound.music));
    sound::playMusic(e(), 3);
    EXPECT_EQ(e().sound.music, -1);
    EXPECT_EQ(errors(), std::vector<std::string>{std::string("BGM: BGM03.OGG") + data::kMsgArchiveMissing});
    // The music mute releases kit music; lifting it starts the current number again.
    sound::playMusic(e(), 2);
    G[kMuteMusic] = 1;
    sound::applyMutes(e());
    EXPECT_EQ(e().sound.music, -1);
    G[kMuteMusic] = 0;
    sound::applyMutes(e());
    EXPECT_GE(e().sound.music, 0);
}

}  // namespace
