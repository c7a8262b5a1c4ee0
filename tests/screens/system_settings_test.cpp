// The "_system" section's sound keys reach the sound unit at start-up.
#include <gtest/gtest.h>

#include "data/archive_set.h"
#include "engine/engine_fixture.h"
#include "game_harness.h"
#include "screens/system_settings.h"
#include "script/g_bank.h"

namespace {

using SystemSettingsTest = EngineFixture;

TEST_F(SystemSettingsTest, SystemSectionGivesCharacterRowsAndTheVolumeChannels) {
    testing_support::TempDir dir;
    harness::GameSources sources;
    sources.scripts["_start"] = "@VSYNC\n";
    sources.scripts["_system"] = "#RULE\n#RULE_ETC\n"
                                 "flt03:mina,10,20,200\n"   // lower case: the section is upper-cased
                                 "FLT32:NOBODY,0,0,9\n"     // rows past 31 are ignored
                                 "VOL_SET:4,10,10,0,0,0,0,0,0,0\n"
                                 "VOL_SET:5,10,10,120,0,0,0,0,0,0\n"
                                 "VOL_BGM:5\n"
                                 "VOL_SE:4\n";
    ASSERT_EQ(harness::buildGame(dir.path.string(), sources), "");
    data::openAllArchives(e().archives, dir.path.string(), "");
    e().settings.volumeLayout = 1;   // the ten-channel layout
    screens::loadSystemSoundSettings(e());
    const auto& s = e().sound.settings;
    EXPECT_EQ(s.characterNames[3], "MINA");
    EXPECT_EQ(s.characterDefaults[3], 200);
    EXPECT_EQ(s.kindChannel[sound::kKindMusic], 5);
    EXPECT_EQ(s.kindChannel[sound::kKindEffect], 4);
    EXPECT_EQ(s.kindChannel[sound::kKindVoice], 2);   // untouched
    EXPECT_EQ(s.channelDefaults[5], 120);
    EXPECT_EQ(e().banks.G[script::kChannelVolumeFirst + 5], 120);   // no saved volumes: the defaults
    EXPECT_EQ(e().banks.G[script::kChannelVolumeFirst + 4], 255);   // a default of 0 is full volume
    EXPECT_EQ(e().banks.G[script::kVoiceVolumeFirst + 3], 200);
}

TEST_F(SystemSettingsTest, GameWithoutSystemSectionKeepsTheSoundDefaults) {
    testing_support::TempDir dir;
    harness::GameSources sources;
    sources.scripts["_start"] = "@VSYNC\n";
    ASSERT_EQ(harness::buildGame(dir.path.string(), sources), "");
    data::openAllArchives(e().archives, dir.path.string(), "");
    screens::loadSystemSoundSettings(e());
    EXPECT_TRUE(e().errors.errors.empty());
    EXPECT_EQ(e().sound.settings.kindChannel[sound::kKindMusic], 1);
}

}  // namespace
