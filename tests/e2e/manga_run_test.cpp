// Manga symbols as a game shows them: frame pictures over their programs, at
// the top of a sprite in front of it or behind it, opacity steps, loops,
// DEVOTE holding the script, a symbol that survives a save and a load, and
// definitions that are wrong in every way a "_manpu" can be.
#include <gtest/gtest.h>

#include <algorithm>

#include "manga_roll_shots.h"

namespace {

using shots::at;
using shots::play;
using shots::Shots;
using shots::solid;

const uint32_t kRed = 0xC80000, kBlue = 0x0000C8, kGreen = 0x00C800;

harness::GameSources symbolGame(const std::string& manpu, const std::string& start) {
    harness::GameSources s;
    s.config = "screen_size_preset = 1\nquickSavePage = 3\n";
    s.scripts["_manpu"] = "#RULE\n#RULE_ETC\n" + manpu;
    s.scripts["_start"] = "!S1=1\n@BG S000,0\n" + start + ":IDLE\n@VSYNC\n@GO IDLE\n";
    s.pictures["RED"] = solid(120, 300, kit::bgra(200, 0, 0));
    s.pictures["BLUE"] = solid(20, 20, kit::bgra(0, 0, 200));
    s.pictures["GREEN"] = solid(20, 20, kit::bgra(0, 200, 0));
    s.pictures["WHITE"] = solid(20, 20, kit::bgra(255, 255, 255));
    return s;
}

const nlohmann::json& slot(const harness::GameRun& run, int i) { return run.state["manga"]["slots"][i]; }

// Five symbols at once, one per slot; and a sixth that has no slot.
const char kFiveSymbols[] =
    ":DROP\nGRA:BLUE,GREEN\nTYPE:TOP\nP1,W10,P2,W10,E\n"          // front of position 0
    ":DROPB\nGRA:BLUE\nTYPE:TOP,BACK\nW100,E\n"                 // behind position 1
    ":FADE\nGRA:WHITE\nTYPE:ABS\nX100,Y100,F40,~,F-60,~,F200,~,F+100,~,W100,E\n"
    ":COUNTED\nGRA:WHITE,GREEN\nTYPE:ABS\nX300,Y100,[3,P1,P2,]\nE\n"
    ":FOREVER\nGRA:WHITE,GREEN\nTYPE:ABS\nX400,Y100,[0,P1,P2,]\nE\n";

TEST(MangaRun, SymbolsFollowTheirProgramsInFrontOfAndBehindTheSprites) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, symbolGame(kFiveSymbols,
                                                  "@SPR RED,RED,0\n@MANPU DROP,0\n@MANPU DROPB,1\n@MANPU FADE,2\n"
                                                  "@MANPU COUNTED,3\n@MANPU FOREVER,4\n@MANPU DROP,5\n!V1=1\n")),
              "");
    // Everything up to the idle loop runs in frame 0, and each symbol's first ops with it.
    Shots s = play(game, 61, {0, 1, 2, 3, 5, 18, 30, 60});
    ASSERT_TRUE(s.run.state.is_object()) << s.run.output;
    EXPECT_EQ(s.run.state["banks"]["V"][1], 1);
    EXPECT_EQ(harness::errorTexts(s.run), (std::vector<std::string>{"_START.S(8): 漫符エラー:DROP,5"}));

    // The anchors (anchor plus offset in the dump; DROP and DROPB have no offset):
    // the top centre of each sprite.
    auto anchor = [&](int i) { return std::pair<int, int>{slot(s.run, i)["x"], slot(s.run, i)["y"]}; };
    auto [ax, ay] = anchor(0);
    auto [bx, by] = anchor(1);
    const kit::Image& early = s.images[5];
    ASSERT_EQ(at(early, ax, ay + 30), kRed) << "the anchor must be the top of the sprite";
    ASSERT_EQ(at(early, bx, by + 30), kRed);
    ASSERT_EQ(at(early, ax - 30, ay - 30), 0u);
    // In front of position 0, frame 1 (blue) covers the sprite's top; behind
    // position 1 the sprite hides the drop's lower half.
    EXPECT_EQ(at(early, ax, ay - 5), kBlue);
    EXPECT_EQ(at(early, ax, ay + 5), kBlue);
    EXPECT_EQ(at(early, bx, by - 5), kBlue);
    EXPECT_EQ(at(early, bx, by + 5), kRed);
    // DROP: frame 1 for its wait, then frame 2, then gone after E.
    EXPECT_EQ(at(s.images[18], ax, ay + 5), kGreen);
    EXPECT_EQ(at(s.images[30], ax, ay + 5), kRed);
    EXPECT_EQ(slot(s.run, 0)["state"], 0);
    EXPECT_EQ(slot(s.run, 0)["name"], "");

    // FADE's opacity steps over black: 40, then 0 (not -20), 200, then 255 (not 300).
    const int opacities[] = {40, 0, 200, 255};
    for (int f = 0; f < 4; ++f) EXPECT_NEAR(int(at(s.images[f], 100, 100) & 0xFF), opacities[f], 1) << "frame " << f;

    // The counted loop ran out and ended its symbol; the loop of 0 still runs.
    EXPECT_EQ(slot(s.run, 3)["state"], 0);
    EXPECT_EQ(at(s.images[60], 300, 100), 0u);
    EXPECT_EQ(slot(s.run, 4)["state"], 1);
    EXPECT_NE(at(s.images[60], 400, 100), 0u);
}

TEST(MangaRun, DevoteHoldsTheScriptUntilTheSymbolEnds) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, symbolGame(":DEV\nGRA:WHITE\nTYPE:ABS,DEVOTE\nX50,Y50,W30,E\n",
                                                  "@MANPU DEV,0\n!V2=1\n")),
              "");
    harness::GameRun held = harness::runGame(game, 20);
    ASSERT_TRUE(held.state.is_object()) << held.output;
    EXPECT_EQ(held.state["banks"]["V"][2], 0);
    EXPECT_EQ(held.state["manga"]["scriptHeld"], true);
    harness::GameRun released = harness::runGame(game, 60);
    EXPECT_EQ(released.state["banks"]["V"][2], 1);
    EXPECT_EQ(slot(released, 0)["state"], 0);
    EXPECT_TRUE(harness::errorTexts(released).empty());
}

TEST(MangaRun, ASymbolSavedWhileRunningRunsAgainAfterALoad) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    // The symbol starts only in the first run (E5 is kept by the system data).
    ASSERT_EQ(harness::buildGame(game, symbolGame(":SPIN\nGRA:BLUE,GREEN\nTYPE:ABS\nX200,Y200,[0,P1,W5,P2,W5,]\n",
                                                  "@IF E5==0\n{\n@MANPU SPIN,2\n}\n!E5=1\n")),
              "");
    harness::GameRun saved = harness::runGame(game, 30, "20 key s\n");
    ASSERT_TRUE(saved.state.is_object()) << saved.output;
    EXPECT_EQ(slot(saved, 2)["name"], "SPIN");
    // The load shows itself with a transition; the symbol is back and running after it.
    Shots loaded = play(game, 151, {3, 150}, "10 key l\n");
    ASSERT_TRUE(loaded.run.state.is_object()) << loaded.run.output;
    EXPECT_EQ(at(loaded.images[3], 200, 200), 0u) << "the second run starts without the symbol";
    uint32_t shown = at(loaded.images[150], 200, 200);
    EXPECT_TRUE(shown == kBlue || shown == kGreen) << std::hex << shown;
    EXPECT_EQ(slot(loaded.run, 2)["name"], "SPIN");
    EXPECT_EQ(slot(loaded.run, 2)["state"], 1);
    EXPECT_TRUE(harness::errorTexts(loaded.run).empty()) << loaded.run.state["errors"].dump();
}

TEST(MangaRun, BadDefinitionsAreReportedAndNothingHangs) {
    std::string longProgram;
    for (int i = 0; i < 10000; ++i) longProgram += i ? ",X+1" : "X+1";
    std::string manpu = ":BAD\nGRA:WHITE,NOPE\nZ1,P=,PX,P2,W5,E\n"
                        ":LONG\nGRA:WHITE\n" + longProgram + "\n"
                        ":MANY\nGRA_C:W,300\nW100,E\n"
                        ":DEVOTED\nGRA:WHITE\nTYPE:ABS,DEVOTE\nE\n"
                        ":HOLDING\nGRA:WHITE\nTYPE:ABS,DEVOTE\nH\n";
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, symbolGame(manpu, "@MANPU BAD,0\n@MANPU LONG,1\n@MANPU MANY,2\n"
                                                         "@MANPU DEVOTED,3\n@MANPU NOSUCH,4\n@MANPU HOLDING,0\n!V1=1\n")),
              "");
    harness::GameRun run = harness::runGame(game, 30);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.state["banks"]["V"][1], 1) << "the held script must be let go";
    std::vector<std::string> errors = harness::errorTexts(run);
    auto has = [&](const std::string& text) {
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    };
    EXPECT_TRUE(has("_START.S(2): GRA:NOPE がない"));
    EXPECT_TRUE(has("_START.S(2): 漫符エラー:Z1,P=,PX,P2,W5,E"));
    EXPECT_TRUE(has("_START.S(3): 漫符エラー:" + longProgram));
    EXPECT_TRUE(has("_START.S(4): 漫符エラー:GRA_C:W,300"));
    EXPECT_TRUE(has("_START.S(4): GRA:W255 がない"));
    EXPECT_FALSE(has("_START.S(4): GRA:W256 がない"));
    // DEVOTE outside slot 0, and the devoted symbol that holds for ever.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& t) { return t.find("漫符エラー:DEVOTE") != std::string::npos; }),
              2);
    // The LONG program was cut to its slot's byte code and still runs.
    EXPECT_EQ(slot(run, 1)["state"], 1);
    EXPECT_EQ(slot(run, 2)["frames"], 255);
}

}  // namespace
