#include "sound_fixture.h"

#include "sound/sound_volumes.h"

namespace {

using namespace script;

const std::string kMissing = " \x82\xaa\x82\xc8\x82\xa2";   // " がない"

// A volume through the master scale at a master volume of 255.
int32_t scaled(int32_t v) { return v * 255 / 256; }

class SoundChannels : public SoundFixture {};

TEST_F(SoundChannels, VoicesAndEffectsPlayAtTheirSettingsThroughTheMasterScale) {
    start();
    auto& G = e().banks.G;
    G[kMasterVolume] = 200;
    G[kVoiceVolume] = 128;
    G[kEffectVolume] = 255;
    sound::playVoice(e(), "V_AKI01");
    sound::playSoundEffect(e(), "TONE");
    EXPECT_EQ(volumeOf(e().sound.voice), 128 * 200 / 256);
    EXPECT_EQ(volumeOf(e().sound.effect), 255 * 200 / 256);
    EXPECT_TRUE(sound::isVoicePlaying(e(), 0));
    EXPECT_TRUE(sound::isSoundEffectPlaying(e()));
    // The settings move every frame.
    G[kVoiceVolume] = 64;
    frame();
    EXPECT_EQ(volumeOf(e().sound.voice), 64 * 200 / 256);
    // Muted kinds and an effect volume of 0 play nothing and leave the last sound alone.
    G[kMuteVoice] = 1;
    sound::playVoice(e(), "V_BEN01");
    EXPECT_TRUE(sound::isVoicePlaying(e(), 0));
    G[kMuteVoice] = 0;
    G[kEffectVolume] = 0;
    sound::playSoundEffect(e(), "TONE");
    G[kEffectVolume] = 255;
    // Missing files are reported in the engine's words and leave the channel empty.
    sound::playVoice(e(), "NOPE");
    sound::playSoundEffect(e(), "NOPE");
    EXPECT_EQ(e().sound.voice, -1);
    EXPECT_EQ(e().sound.effect, -1);
    EXPECT_EQ(errors(), (std::vector<std::string>{"CV: NOPE" + kMissing, "SE: NOPE" + kMissing}));
    // The voice ends on the clock: 4000 frames at 48 kHz are six 16 ms frames.
    sound::playVoice(e(), "V_AKI01");
    frame(5);
    EXPECT_TRUE(sound::isVoicePlaying(e(), 0));
    frame();
    EXPECT_FALSE(sound::isVoicePlaying(e(), 0));
    // Replay plays the last voice the script named.
    sound::rememberVoice(e(), "V_BEN01");
    sound::replayVoice(e());
    EXPECT_TRUE(sound::isVoicePlaying(e(), 0));
    EXPECT_EQ(sound::pageVoices(e()), (std::vector<std::string>{"V_BEN01"}));
}

TEST_F(SoundChannels, CharacterVolumesAndFiltersChooseByNamePart) {
    start();
    auto& G = e().banks.G;
    G[kMasterVolume] = 255;
    G[kVoiceVolume] = 200;
    e().sound.settings.characterNames[2] = "AKI";
    e().sound.settings.filterNames[5] = "BEN";
    G[kVoiceVolumeFirst + 2] = 128;
    sound::playVoice(e(), "V_AKI01");
    EXPECT_EQ(volumeOf(e().sound.voice), scaled(200 * 128 / 256));
    sound::playVoice(e(), "V_BEN01");
    EXPECT_EQ(volumeOf(e().sound.voice), scaled(200));
    // Bit 2 of G45 silences every voice naming the third character; bit 5 of G70 the sixth filter part.
    G[kVoiceOffBits] = 1 << 2;
    G[kVoiceFilterBits] = 1 << 5;
    sound::stopVoice(e());
    sound::playVoice(e(), "V_AKI01");
    EXPECT_EQ(e().sound.voice, -1);
    sound::playVoice(e(), "V_BEN01");
    EXPECT_EQ(e().sound.voice, -1);
    sound::playMultiSound(e(), "V_AKI01");   // multi sounds are not filtered
    G[kVoiceOffBits] = 0;
    sound::playVoice(e(), "V_AKI01");
    EXPECT_GE(e().sound.voice, 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SoundChannels, LoopingEffectsFadeReplaceAndDuckUnderTheVoice) {
    start();
    auto& G = e().banks.G;
    G[kMasterVolume] = 255;
    G[kOtherVolume] = 200;
    auto& loops = e().sound.loops;
    sound::playLoopingEffect(e(), "LOOP", 3);
    int32_t first = loops[3].handle;
    EXPECT_EQ(volumeOf(first), scaled(200));
    EXPECT_EQ(e().sound.lastLoop, "LOOP");
    // The same channel again replaces the first loop, which fades out in the mixer.
    sound::playLoopingEffect(e(), "LOOP", 3);
    EXPECT_NE(loops[3].handle, first);
    EXPECT_EQ(volumeOf(first), -1);
    // A fade-in rises by 0x10000 / (ms / S16) a frame: 600 ms at 60 is 10 frames.
    sound::fadeInLoopingEffect(e(), "LOOP", 5, 600);
    EXPECT_EQ(volumeOf(loops[5].handle), 0);
    frame(5);
    EXPECT_EQ(loops[5].fade, 5 * (0x10000 / 10));
    EXPECT_EQ(volumeOf(loops[5].handle), scaled(200) * loops[5].fade / 0x10000);
    frame(6);
    EXPECT_EQ(loops[5].fade, 0x10000);
    EXPECT_EQ(loops[5].step, 0);
    // S2 = 5 lowers the loops by half while the voice plays.
    e().banks.S[kLoopDuckTenths] = 5;
    sound::playVoice(e(), "V_AKI01");
    frame();
    EXPECT_EQ(volumeOf(loops[5].handle), scaled(100));
    // LPSEFO 0 fades every channel that holds a sound.
    sound::fadeOutLoopingEffect(e(), 0, 600);
    EXPECT_LT(loops[3].step, 0);
    EXPECT_LT(loops[5].step, 0);
    frame(11);
    for (const auto& loop : loops) EXPECT_EQ(loop.handle, -1);
    // SEOFF 0 stops all loops and the one-shot effect, and forgets the last loop.
    sound::playLoopingEffect(e(), "LOOP", 1);
    sound::playSoundEffect(e(), "TONE");
    sound::stopEffects(e(), 0);
    EXPECT_EQ(loops[1].handle, -1);
    EXPECT_EQ(e().sound.effect, -1);
    EXPECT_EQ(e().sound.lastLoop, "");
    // A cross-fade alternates channels 0 and 1.
    sound::crossFadeLoopingEffect(e(), "LOOP", 600);
    EXPECT_GE(loops[1].handle, 0);
    frame(10);
    sound::crossFadeLoopingEffect(e(), "LOOP", 600);
    EXPECT_GE(loops[0].handle, 0);
    EXPECT_LT(loops[1].step, 0);
    // Bad channels and missing files do nothing but report.
    sound::playLoopingEffect(e(), "LOOP", 8);
    sound::playLoopingEffect(e(), "GONE", 2);
    EXPECT_EQ(loops[2].handle, -1);
    EXPECT_EQ(errors(), (std::vector<std::string>{"SE: GONE" + kMissing}));
}

TEST_F(SoundChannels, SystemSoundsTakeTurnsAndMultiSoundsFreeTheirSlots) {
    start();
    for (int i = 0; i < 4; ++i) sound::playSystemSound(e(), i);
    std::array<int32_t, 4> firstFour = e().sound.systemSounds;
    for (int32_t h : firstFour) EXPECT_TRUE(kit::kitSoundPlaying(e().kit, h));
    // The fifth stops the oldest.
    sound::playSystemSound(e(), 4);
    EXPECT_FALSE(kit::kitSoundPlaying(e().kit, firstFour[0]));
    EXPECT_TRUE(kit::kitSoundPlaying(e().kit, e().sound.systemSounds[0]));
    EXPECT_EQ(e().sound.nextSystemSound, 1);
    // A missing system sound leaves its turn where it was, without a message.
    sound::playSystemSound(e(), 99);
    EXPECT_EQ(e().sound.nextSystemSound, 1);
    EXPECT_TRUE(errors().empty());

    sound::playMultiSound(e(), "v_aki01");
    sound::playMultiSound(e(), "TONE");
    EXPECT_EQ(e().sound.multi[0].name, "V_AKI01");
    EXPECT_EQ(e().sound.multi[1].name, "TONE");
    frame(7);   // both have ended by now (the update sees six frames mixed) and their slots are free again
    EXPECT_EQ(e().sound.multi[0].handle, -1);
    EXPECT_EQ(e().sound.multi[1].handle, -1);
    sound::playMultiSound(e(), "TONE");
    sound::playMultiSound(e(), "OFF");
    EXPECT_EQ(e().sound.multi[0].handle, -1);
}

TEST_F(SoundChannels, BackgroundVoiceFallsSilentWhileAVoicePlays) {
    start();
    auto& G = e().banks.G;
    G[kMasterVolume] = 255;
    G[kOtherVolume] = 100;
    sound::playBackgroundVoice(e(), "BGV");
    int32_t bgv = e().sound.backgroundVoice;
    EXPECT_EQ(volumeOf(bgv), scaled(100));
    sound::playVoice(e(), "V_AKI01");
    EXPECT_EQ(volumeOf(bgv), 0);
    frame(3);
    EXPECT_EQ(volumeOf(bgv), 0);
    frame(4);   // the voice has ended
    EXPECT_EQ(volumeOf(bgv), scaled(100));
    sound::playBackgroundVoice(e(), "OFF");
    EXPECT_EQ(e().sound.backgroundVoice, -1);
}

TEST_F(SoundChannels, InactiveWindowAndEmergencyPictureSilenceEverythingAndSoundComesBackWithARamp) {
    tracks["M01"] = wadyTrack(2, 1000, std::vector<uint8_t>(20000, 0x90), 1, 0, 0, 0);
    start();
    auto& G = e().banks.G;
    G[kMasterVolume] = 255;
    G[kVoiceVolume] = 255;
    G[kOtherVolume] = 255;
    sound::playMusic(e(), 1);
    sound::playLoopingEffect(e(), "LOOP", 0);
    sound::playVoice(e(), "BGV");
    int32_t stream = e().sound.stream.stream;
    EXPECT_EQ(kit::kitStreamVolume(e().kit, stream), -2);
    e().kit.input.active = false;
    frame();
    EXPECT_EQ(volumeOf(e().sound.loops[0].handle), 0);
    EXPECT_EQ(volumeOf(e().sound.voice), 0);
    EXPECT_EQ(kit::kitStreamVolume(e().kit, stream), -9999);
    e().kit.input.active = true;
    frame();   // one frame of 16 ms brings the master back to 16
    EXPECT_EQ(volumeOf(e().sound.voice), 255 * 16 / 256);
    frame(16);
    EXPECT_EQ(volumeOf(e().sound.voice), 255 * 255 / 256);
    // G57 keeps sound on while the window is inactive.
    G[kSoundWhenInactive] = 1;
    e().kit.input.active = false;
    frame();
    EXPECT_EQ(volumeOf(e().sound.voice), 255 * 255 / 256);
    // The emergency picture stops the one-shot sounds and silences the rest until it closes.
    e().dispatch.overlay = engine::kOverlayEmergencyPicture;
    sound::stopSoundForPicture(e());
    EXPECT_EQ(e().sound.voice, -1);
    EXPECT_EQ(volumeOf(e().sound.loops[0].handle), 0);
    EXPECT_EQ(kit::kitStreamVolume(e().kit, stream), -9999);
    e().dispatch.overlay = engine::kOverlayNone;
    sound::restoreSoundAfterPicture(e());
    EXPECT_EQ(volumeOf(e().sound.loops[0].handle), 255 * 255 / 256);
    EXPECT_EQ(kit::kitStreamVolume(e().kit, stream), -2);
}

TEST_F(SoundChannels, TenChannelLayoutUsesTheChannelMapAndMuteBits) {
    start();
    auto& G = e().banks.G;
    e().settings.volumeLayout = 1;
    e().sound.settings.kindChannel = {9, 1, 4, 3, 2, 5, 6};   // master on 9, voice on 4
    G[kChannelVolumeFirst + 9] = 255;
    G[kChannelVolumeFirst + 4] = 100;
    sound::playVoice(e(), "V_AKI01");
    EXPECT_EQ(volumeOf(e().sound.voice), scaled(100));
    sound::stopVoice(e());
    G[kChannelMuteBits] = 1 << 9;   // the master channel's mute silences every kind
    sound::playVoice(e(), "V_AKI01");
    EXPECT_EQ(e().sound.voice, -1);
    G[kChannelMuteBits] = 0;
    G[kChannelVolumeFirst + 4] = 0;   // so does a volume of 0
    sound::playVoice(e(), "V_AKI01");
    EXPECT_EQ(e().sound.voice, -1);
}

TEST_F(SoundChannels, DefaultVolumesFillAllZeroSettings) {
    start();
    auto& G = e().banks.G;
    for (int i = 0; i < 5; ++i) G[kMasterVolume + i] = 0;
    e().settings.configDefaults1544 = {0, 200, 0, 150, 0, 0};
    e().sound.settings.characterDefaults[3] = 90;
    for (int i = 0; i < 32; ++i) G[kVoiceVolumeFirst + i] = 0;
    sound::applyDefaultVolumes(e());
    EXPECT_EQ(G[kMasterVolume], 200);
    EXPECT_EQ(G[kMusicVolume], 255);   // a default of 0 stands for full volume
    EXPECT_EQ(G[kVoiceVolume], 150);
    EXPECT_EQ(G[kVoiceVolumeFirst + 3], 90);
    G[kMusicVolume] = 7;   // one setting not 0: none is touched
    G[kMasterVolume] = 0;
    sound::applyDefaultVolumes(e());
    EXPECT_EQ(G[kMasterVolume], 0);
}

}  // namespace
