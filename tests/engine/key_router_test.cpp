/*
 * Checks which keys the engine takes and what they set off. Most tests hand a key code straight to
 * keyPressRouter, whose result says whether the key was consumed, and then look at the engine's
 * state or at the handlers reached. The table covers single presses under a game state and a key
 * lock; the tests after it follow several presses in a row, where each starts from the state the
 * last one left. Ctrl is tested as a held key instead, through the input state and whole frames.
 */
#include "engine_fixture.h"

namespace {

using KeyRouter = EngineFixture;

struct KeyCase {
    int32_t code;
    int32_t gameState;   // S1
    // An index into settings.keyLocks, so any value of 0 or more must lie inside that array.
    int lock;            // key lock switched on, -1 none
    bool consumed;
    const char* call;    // handler expected to run ("" none)
};

// Test listings show a case as its values, not as its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key " << c.code << ", S1 " << c.gameState << ", lock " << c.lock;
}

class KeyPressRouter : public EngineFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPressRouter, ConditionsAndLocks) {
    const KeyCase& c = GetParam();
    e().banks.S[1] = c.gameState;
    if (c.lock >= 0) e().settings.keyLocks[c.lock] = 1;
    recordOnePage();
    EXPECT_EQ(engine::keyPressRouter(e(), c.code), c.consumed);
    // An empty name checks nothing about handlers, so a consumed key with "" may still have run
    // one.
    if (*c.call) {
        EXPECT_TRUE(reached(c.call)) << "should call " << c.call;
    }
    // A refused key must not leave a call waiting for a later frame.
    if (!c.consumed) {
        EXPECT_TRUE(e().pendingCalls.empty());
    }
}

// S and L share lock 1, and Page Up and Page Down share lock 5. The row with 65 shows that this
// code is not kKeyA, which is taken under the same conditions.
const KeyCase kKeyCases[] = {
    {engine::kKeyBackspace, 1, -1, true, "openBacklogScreen"}, {engine::kKeyBackspace, 0, -1, false, ""},
    {engine::kKeyW, 0, -1, true, "switchScreenMode"},      {engine::kKeyW, 1, 0, false, ""},
    {engine::kKeyR, 1, -1, true, ""},        {engine::kKeyR, 1, 3, false, ""},
    {engine::kKeyR, 0, -1, false, ""},                     {engine::kKeyEnter, 1, -1, true, ""},
    {engine::kKeyPadEnter, 1, -1, true, ""}, {engine::kKeyA, 1, -1, true, ""},
    {engine::kKeyA, 1, 2, false, ""},                      {engine::kKeyA, 0, -1, false, ""},
    {engine::kKeyS, 1, -1, true, ""},         {engine::kKeyS, 2, -1, false, ""},
    {engine::kKeyS, 1, 1, false, ""},                      {engine::kKeyL, 0, -1, true, ""},
    {engine::kKeyL, 1, 1, false, ""},                      {engine::kKeyUp, 1, -1, true, ""},
    {engine::kKeyUp, 1, 4, false, ""},                     {engine::kKeyDown, 0, -1, false, ""},
    {engine::kKeyPageUp, 0, -1, true, "openBackScroll"},   {engine::kKeyPageUp, 1, 5, false, ""},
    {engine::kKeyPageDown, 1, -1, true, ""},               {engine::kKeyPageDown, 1, 5, false, ""},
    {engine::kKeySpace, 0, -1, false, ""},                 {engine::kKeyEscape, 0, -1, true, ""},
    {engine::kKeyEscape, 1, -1, true, "openSystemMenu"},
    {engine::kKeyLeftShift, 1, -1, false, ""},             {65, 1, -1, false, ""},
};

// Named by key, game state and lock, so a failure says which row it was.
INSTANTIATE_TEST_SUITE_P(KeyRouter, KeyPressRouter, ::testing::ValuesIn(kKeyCases), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so lock -1 is spelt "Unlocked" to
    // avoid a minus sign. Two rows with the same key, state and lock would get the same name,
    // which the suite does not accept.
    const KeyCase& c = info.param;
    return "Key" + std::to_string(c.code) + "State" + std::to_string(c.gameState) +
           (c.lock >= 0 ? "Lock" + std::to_string(c.lock) : std::string("Unlocked"));
});

TEST_F(KeyRouter, WTogglesBetweenWindowAndMaximised) {
    engine::keyPressRouter(e(), engine::kKeyW);
    // The first press leaves mode 0 for 2 and the second returns to 0, so mode 1 is not visited.
    EXPECT_EQ(e().settings.screenMode, 2);
    engine::keyPressRouter(e(), engine::kKeyW);
    EXPECT_EQ(e().settings.screenMode, 0);
}

TEST_F(KeyRouter, SpaceShowsOrHidesTheWindow) {
    // Starts hidden, so the first press has to show the window; the second can hide it only
    // because the first worked.
    e().dispatch.overlay = engine::kOverlayWindowHidden;
    EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeySpace));
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayNone);
    EXPECT_EQ(e().banks.S[14], 1);   // opened
    EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeySpace));
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayWindowHidden);
    EXPECT_EQ(e().banks.S[14], 0);   // hidden again
}

TEST_F(KeyRouter, AnOpenPanelOfKindOneSwallowsEveryKey) {
    e().dispatch.panelKind = engine::kPanelNameEntry;
    // Even 65, which the table shows as not consumed, is swallowed here.
    for (int32_t code : {int32_t(engine::kKeyEscape), int32_t(engine::kKeyA), int32_t(65)}) EXPECT_TRUE(engine::keyPressRouter(e(), code));
    EXPECT_TRUE(e().pendingCalls.empty());
}

TEST_F(KeyRouter, HoldingCtrlSkipsOnlyWhileHeld) {
    // A voice must be playing first, or the check for -1 below would prove nothing.
    startTestVoice();
    e().kit.input.keys[engine::kKeyLeftCtrl] = 1;
    frame();
    EXPECT_TRUE(e().quickButtons.skipMode);
    EXPECT_TRUE(e().quickButtons.skipWhileCtrl);
    EXPECT_EQ(e().banks.S[8], 1);
    EXPECT_EQ(e().sound.voice, -1);   // the voice was stopped
    frame();   // still held: nothing changes
    EXPECT_TRUE(e().quickButtons.skipMode);
    // Skipping ends on release because it was started by the held key, which skipWhileCtrl
    // records.
    e().kit.input.keys[engine::kKeyLeftCtrl] = 0;
    frame();
    EXPECT_FALSE(e().quickButtons.skipMode);
    EXPECT_EQ(e().banks.S[8], 0);
}

TEST_F(KeyRouter, ArrowKeysActAsTheWheel) {
    e().dispatch.waitState = engine::kWaitClick;
    EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeyDown));
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitNone);
    recordOnePage();
    EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeyUp));
    EXPECT_TRUE(reached("openBackScroll"));
    // Closed again so that the next Up starts without an open back scroll and G56 alone decides
    // what opens.
    screens::closeBackScroll(e());
    e().banks.G[56] = 1;   // the wheel opens the backlog screen instead
    EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeyUp));
    EXPECT_TRUE(reached("openBacklogScreen"));
}

}  // namespace
