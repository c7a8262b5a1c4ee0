// Commands on hand-made records: the waits that depend on skip mode and the
// player's settings, WEB leaving full screen, the save-thumbnail name.
#include "engine_fixture.h"

#include "scenario/interpreter.h"
#include "scenario/roll.h"
#include "screens/screen_mode.h"
#include "script/g_bank.h"
#include "script/s_bank.h"

namespace {

using script::kOpEnd;
using script::kOpSaveThumb;
using script::kOpSleep;
using script::kOpWeb;

class Commands : public EngineFixture {};

struct SleepCase {
    const char* name;
    bool skipping;
    int32_t effectsForced;   // S3
    int32_t effectsOff;      // G62
    int32_t waitTimer;
};

class SleepWaits : public EngineFixture, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepWaits, ByTheSkipModeAndTheEffectSettings) {
    const SleepCase& c = GetParam();
    loadRecords({{kOpSleep, 100, 0}});
    e().quickButtons.skipMode = c.skipping;
    e().banks.S[script::kEffectsForced] = c.effectsForced;
    e().banks.G[script::kEffectsOff] = c.effectsOff;
    EXPECT_EQ(scenario::interpreterStep(e()), scenario::kStepEndFrame);   // the frame ends either way
    EXPECT_EQ(e().dispatch.waitTimer, c.waitTimer);
}

INSTANTIATE_TEST_SUITE_P(Cases, SleepWaits,
                         ::testing::Values(SleepCase{"Plain", false, 0, 0, 100},
                                           SleepCase{"Skipping", true, 0, 0, 0},
                                           SleepCase{"SkippingWithEffectsForced", true, 1, 0, 100},
                                           SleepCase{"EffectsOff", false, 0, 1, 0},
                                           SleepCase{"EffectsOffButForced", false, 1, 1, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, ANegativeSleepWaitsForNothing) {
    loadRecords({{kOpSleep, 0xFF, 0xFF}});
    EXPECT_EQ(scenario::interpreterStep(e()), scenario::kStepEndFrame);
    EXPECT_EQ(e().dispatch.waitTimer, 0);
}

// The roll's clock: with S16 = 60 it grows by 166 a frame, so an interval of
// 5000 (ROLLMODE p2 = 500) asks for a line every 31 frames; a click speeds it
// up only once the game has been cleared; the end fades out over 256 drawn frames.
TEST_F(Commands, TheRollAsksForLinesByItsClockAndEndsAfterItsFadeOut) {
    e().banks.S[script::kRefreshRate] = 60;
    script::Command start;
    start.values = {1, 400, 500, 0};
    scenario::runRollCommand(e(), start);
    EXPECT_EQ(e().dispatch.gameMode, engine::kModeRoll);
    EXPECT_EQ(e().interp.roll.lineHeight, scenario::kRollDefaultLineHeight);
    std::vector<int> asked;
    for (int frame = 1; frame <= 70; ++frame) {
        scenario::rollText(e(), "LINE");   // a text line takes each request
        scenario::rollFrame(e());
        if (scenario::rollRunsWithScript(e())) asked.push_back(frame);
    }
    EXPECT_EQ(asked, (std::vector<int>{31, 62}));

    scenario::rollClick(e());
    EXPECT_FALSE(e().interp.roll.fast);
    e().banks.E[999] = 1;
    scenario::rollClick(e());
    scenario::rollText(e(), "LINE");
    scenario::rollFrame(e());   // 30 steps of 166 pass the interval at once
    EXPECT_TRUE(scenario::rollRunsWithScript(e()));

    script::Command end;
    end.values = {0, 0, 0, 0};
    scenario::runRollCommand(e(), end);
    // The fade-out counts the drawn frames.
    scenario::rollFrame(e());
    EXPECT_FALSE(scenario::rollRunsWithScript(e()));
    for (int frame = 0; frame < scenario::kRollFadeOutFrames - 1; ++frame) scenario::drawRoll(e(), 0, 0);
    EXPECT_EQ(e().dispatch.gameMode, engine::kModeRoll);
    scenario::drawRoll(e(), 0, 0);
    EXPECT_EQ(e().dispatch.gameMode, engine::kModeScenario);
    EXPECT_EQ(e().banks.S[script::kMusicOnce], 0);
}

// Bank bytes the compiler never writes (it maps unknown letters to E) change nothing.
TEST_F(Commands, RangeCommandsOfAnUnknownBankChangeNothing) {
    loadRecords({{script::kOpFlagSet, 7, 1, 0, 5, 0, 9, 0}, {script::kOpFlagSet2, 200, 2, 1, 0, 9, 0, 9, 0}});
    script::VariableBanks before = e().banks;
    scenario::interpreterStep(e());
    scenario::interpreterStep(e());
    EXPECT_EQ(e().banks.V, before.V);
    // S800 onward are the interpreter's own words, which every step writes.
    EXPECT_TRUE(std::equal(before.S.begin(), before.S.begin() + script::kCallDepth, e().banks.S.begin()));
    EXPECT_EQ(e().banks.E, before.E);
    EXPECT_EQ(e().banks.F, before.F);
    EXPECT_FALSE(called("writeSystemData"));
}

TEST_F(Commands, WebLeavesFullScreenBeforeHandingTheAddressOver) {
    loadRecords({{kOpWeb, 0, 0}, {kOpWeb, 0xFF, 0xFF}}, {"https://example.org/"});
    e().settings.screenMode = screens::kScreenFull;
    EXPECT_EQ(scenario::interpreterStep(e()), scenario::kStepEndFrame);
    EXPECT_EQ(e().settings.screenMode, screens::kScreenWindow);
    EXPECT_EQ(e().kit.opener.handed, std::vector<std::string>{"https://example.org/"});
    EXPECT_EQ(scenario::interpreterStep(e()), scenario::kStepEndFrame);   // no address: nothing handed over
    EXPECT_EQ(e().kit.opener.handed.size(), 1u);
}

TEST_F(Commands, TheSaveThumbnailNameLastsUntilTheScriptReturns) {
    loadRecords({{kOpSaveThumb, 0, 0}, {kOpEnd}, {kOpSaveThumb, 0xFF, 0xFF}}, {"THM1_ROOM"});
    scenario::interpreterStep(e());
    EXPECT_EQ(e().saves.thumbnailName, "THM1_ROOM");
    scenario::interpreterStep(e());   // a RETURN with nothing to return to still forgets it
    EXPECT_EQ(e().saves.thumbnailName, "");
    e().saves.thumbnailName = "OLD";
    e().dispatch.gameMode = engine::kModeScenario;
    scenario::interpreterStep(e());
    EXPECT_EQ(e().saves.thumbnailName, "");
}

}  // namespace
