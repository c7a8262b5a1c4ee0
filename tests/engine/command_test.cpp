// Commands on hand-made records: the waits that depend on skip mode and the
// player's settings, WEB leaving full screen, the save-thumbnail name.
#include "engine_fixture.h"

#include "scenario/interpreter.h"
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
    EXPECT_EQ(e().interp.saveThumbnailName, "THM1_ROOM");
    scenario::interpreterStep(e());   // a RETURN with nothing to return to still forgets it
    EXPECT_EQ(e().interp.saveThumbnailName, "");
    e().interp.saveThumbnailName = "OLD";
    e().dispatch.gameMode = engine::kModeScenario;
    scenario::interpreterStep(e());
    EXPECT_EQ(e().interp.saveThumbnailName, "");
}

}  // namespace
