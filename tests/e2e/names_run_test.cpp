// Player names as a player meets them: SETNAME opens the name-entry panel, the
// typed name goes through the kit's text field, and the settings store keeps it.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/settings_store.h"
#include "kit/text_encoding.h"

namespace {

harness::GameSources namesGame() {
    harness::GameSources sources;
    sources.config = "screen_size_preset = 1\nregistryKey = \"T\"\nregistrySection = \"N\"\n"
                     "NAME1 = \"ユウ\"\nNAME2 = \"ミナ\"\nNAME3 = \"ケン\"\nNAME4 = \"アイ\"\n";
    sources.scripts["_start"] = "!S1=1\n@SETNAME お名前は？,1\n!V1=S6\n!V2=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
    return sources;
}

int V(const harness::GameRun& r, int i) { return r.state["banks"]["V"][i].get<int>(); }

TEST(NamesRun, TypedNameIsKeptAndARefusedOneKeepsThePanelOpen) {
    testing_support::TempDir dir;
    ASSERT_EQ(harness::buildGame(dir.path.string(), namesGame()), "");
    // A name with a single-byte letter: the panel stays, the script waits.
    harness::GameRun refused = harness::runGame(dir.path.string(), 12, "4 text ハa\n5 key enter\n");
    ASSERT_TRUE(refused.state.is_object()) << refused.output;
    EXPECT_EQ(refused.state["panelKind"], 1);
    EXPECT_EQ(V(refused, 2), 0);
    kit::SettingsStore store{dir.path.string() + "/registry.ini"};
    EXPECT_EQ(kit::settingsReadText(store, "Software\\T\\N", "NAME2", "-"), "-");
    // Then a good one: stored from slot 1 on, and S6 says a name was changed.
    harness::GameRun named = harness::runGame(dir.path.string(), 12, "4 text ハナ\n5 key enter\n");
    ASSERT_TRUE(named.state.is_object()) << named.output;
    EXPECT_EQ(named.state["panelKind"], 0);
    EXPECT_EQ(V(named, 2), 1);
    EXPECT_EQ(V(named, 1), 1);
    EXPECT_EQ(kit::settingsReadText(store, "Software\\T\\N", "NAME1", "-"), "-");
    EXPECT_EQ(kit::settingsReadText(store, "Software\\T\\N", "NAME2", "-"), kit::utf8ToCp932("ハナ"));
    EXPECT_EQ(kit::settingsReadText(store, "Software\\T\\N", "NAME3", "-"), kit::utf8ToCp932("ケン"));
    // The next start reads the stored name and S6 from it; Escape gives the default back.
    harness::GameRun escaped = harness::runGame(dir.path.string(), 12, "5 key escape\n");
    ASSERT_TRUE(escaped.state.is_object()) << escaped.output;
    EXPECT_EQ(V(escaped, 1), 0);
    EXPECT_EQ(kit::settingsReadText(store, "Software\\T\\N", "NAME2", "-"), kit::utf8ToCp932("ミナ"));
}

}  // namespace
