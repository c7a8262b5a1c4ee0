// SETNAME and the name-entry panel: typed names through the kit's text field,
// the defaults, S6 and the settings store's NAME1 ... NAME4.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "kit/text_encoding.h"
#include "screens/confirm_panel.h"
#include "screens/name_panel.h"
#include "screens/player_names.h"
#include "screens/system_settings.h"
#include "script/s_bank.h"
#include "test_support.h"
#include "text/text_flow.h"

namespace {

// Literals in this source are UTF-8 while the engine keeps its texts in CP932, so expected names
// are converted before they are compared byte for byte.
std::string sjis(const char* utf8) { return kit::utf8ToCp932(utf8); }

// The fallback for reading the store. It differs from the names used here and from an empty text,
// so a value that was never written can be told apart from one written empty.
constexpr const char* kUnset = "(unset)";
// Passed as the text number when SETNAME has no prompt of its own; together with an empty text it
// yields the default question.
constexpr int32_t kNoText = 0xFFFF;

class PlayerNamesTest : public EngineFixture {
protected:
    // The store's path, its key names and the default names are in place before the settings are
    // read. The store lies in the test's temporary folder, so names written by one test do not
    // reach the next.
    void SetUp() override {
        EngineFixture::SetUp();
        e().kit.settings.path = (dir.path / "registry.ini").string();
        e().settings.registryKey = "Game";
        e().settings.registrySection = "Caption";
        e().settings.defaultNames = {sjis("ユウ"), sjis("ミナ"), sjis("ケン"), sjis("アイ")};
        e().settings.names = e().settings.defaultNames;
        screens::readSystemSettings(e(), {}, {});
    }
    // Runs frames with scripted input lines ("0 text ...", "1 key enter"), counted from now.
    void play(const std::string& input, int frames) {
        std::vector<kit::InputEvent> events;
        std::string error;
        // An ASSERT in a helper leaves only the helper: after a bad script the test itself runs
        // on, with the failure recorded.
        ASSERT_TRUE(kit::parseInputScript(input, events, error)) << error;
        // Script lines count frames from 0, the engine counts from its start. With the counter at
        // 5, "1 key enter" becomes frame 6, which is why play can be called several times in one
        // test.
        for (kit::InputEvent& event : events) event.frame += e().clock.frameCounter;
        kit::kitSetInputScript(e().kit, std::move(events));
        for (int i = 0; i < frames; ++i) frame();
    }
    // Slots count from 0 and the store's keys from 1, so slot 2 is NAME3. The path repeats the key
    // and section chosen in SetUp.
    std::string stored(int slot) {
        return kit::settingsReadText(e().kit.settings, "Software\\Game\\Caption", "NAME" + std::to_string(slot + 1),
                                     kUnset);
    }
    bool panelOpen() { return e().dispatch.panelKind == engine::kPanelNameEntry; }
    testing_support::TempDir dir;
};

TEST_F(PlayerNamesTest, SetNameOpensThePanelWithTheGivenOrTheDefaultPrompt) {
    ASSERT_TRUE(screens::askPlayerName(e(), kNoText, "", 1));
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(e().panel.message, sjis("名前を変更しますか？"));
    EXPECT_EQ(e().namePanel.nameSlot, 1);
    EXPECT_EQ(e().kit.textInput.state, kit::TextInputState::Typing);
    frame();
    // The panel is drawn over the scene (a plain plate without "sys_panel").
    const auto& buffer = kit::kitBackBuffer(e().kit);
    // The mask drops the alpha byte, so an opaque black pixel would still fail the check.
    EXPECT_NE(buffer.row(300)[400] & 0xFFFFFF, 0u);
    screens::closeNamePanel(e());
    ASSERT_TRUE(screens::askPlayerName(e(), 3, sjis("あなたの名前は？"), 0));
    EXPECT_EQ(e().panel.message, sjis("あなたの名前は？"));
    // Slots run from 0 to 3, so 4 is refused.
    EXPECT_FALSE(screens::askPlayerName(e(), 3, "", 4));
}

TEST_F(PlayerNamesTest, EnteredNamesAreStoredFromTheEditedSlotOn) {
    screens::askPlayerName(e(), kNoText, "", 2);
    // The text arrives on the first frame and Enter on the second; the frame count has to reach
    // past the last scripted line or that key would not be seen.
    play("0 text ハナ\n1 key enter\n", 3);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(e().settings.names[2], sjis("ハナ"));
    EXPECT_EQ(e().banks.S[script::kNamesEdited], 1);
    // Writing begins at the edited slot and goes on to the last one: NAME3 and NAME4 are written,
    // the latter with its unchanged default, while the two before stay unset.
    EXPECT_EQ(stored(0), kUnset);
    EXPECT_EQ(stored(1), kUnset);
    EXPECT_EQ(stored(2), sjis("ハナ"));
    EXPECT_EQ(stored(3), sjis("アイ"));
    // The page and the name plate show the new name.
    EXPECT_EQ(text::expandNamePlaceholders(e(), sjis("$2と＄２")), sjis("ハナとハナ"));
}

TEST_F(PlayerNamesTest, NothingEnteredGivesTheDefaultAndS6ByComparison) {
    // Starts with an edited name and S6 at 1, so both must be changed by the empty Enter for the
    // checks below to hold.
    e().settings.names[0] = sjis("タロウ");
    e().banks.S[script::kNamesEdited] = 1;
    screens::askPlayerName(e(), kNoText, "", 0);
    play("0 key enter\n", 2);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(e().settings.names[0], sjis("ユウ"));
    EXPECT_EQ(e().banks.S[script::kNamesEdited], 0);   // all four are their defaults again
    EXPECT_EQ(stored(0), sjis("ユウ"));
}

TEST_F(PlayerNamesTest, SingleByteLettersAreRefusedAndThePanelStaysOpen) {
    screens::askPlayerName(e(), kNoText, "", 1);
    // The letter is tried before and after a double-byte character, then half-width kana, which
    // take one byte in CP932, then plain ASCII. One single-byte character is enough to refuse the
    // whole name.
    for (const char* typed : {"aユ", "ユa", "ｱｲ", "Mina"}) {
        play(std::string("0 text ") + typed + "\n1 key enter\n", 3);
        EXPECT_TRUE(panelOpen()) << typed;
        EXPECT_EQ(e().kit.textInput.text, "") << typed;   // the field starts again, empty
        EXPECT_EQ(e().kit.textInput.state, kit::TextInputState::Typing) << typed;
        EXPECT_EQ(e().settings.names[1], sjis("ミナ")) << typed;
    }
    // A refused entry changes neither the name in memory nor the store.
    EXPECT_EQ(stored(1), kUnset);
    play("0 text ミカ\n1 key enter\n", 3);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(e().settings.names[1], sjis("ミカ"));
}

TEST_F(PlayerNamesTest, EscapeRestoresTheDefaultNotThePreviousName) {
    // The previous name, the typed text and the default all differ, so the result shows which of
    // the three Escape chose.
    e().settings.names[3] = sjis("マイ");
    screens::askPlayerName(e(), kNoText, "", 3);
    play("0 text ケ\n1 key escape\n", 3);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(e().settings.names[3], sjis("アイ"));
    EXPECT_EQ(stored(3), sjis("アイ"));
    EXPECT_EQ(e().kit.textInput.state, kit::TextInputState::Closed);
}

TEST_F(PlayerNamesTest, TheFieldHoldsTwelveBytesWhateverTheEvents) {
    screens::askPlayerName(e(), kNoText, "", 0);
    // Eight kana need 16 bytes in CP932. Six of them fill the 12 bytes, and the last two are
    // dropped whole.
    play("0 text あいうえおかきく\n", 1);
    EXPECT_EQ(e().kit.textInput.text, sjis("あいうえおか"));
    play("0 key backspace\n1 text a\n2 text きく\n", 3);   // 11 bytes after the "a": "き" no longer fits
    EXPECT_EQ(e().kit.textInput.text, sjis("あいうえお") + "a");
    // The two backspaces remove the "a" and then "お", leaving four kana. The emoji is skipped
    // alone, and the "き" after it in the same line is still taken.
    play("0 key backspace\n1 key backspace\n2 text 😀き\n", 3);   // no CP932 form: left out
    EXPECT_EQ(e().kit.textInput.text, sjis("あいうえき"));
    play("0 key enter\n", 2);
    EXPECT_EQ(e().settings.names[0], sjis("あいうえき"));
}

TEST_F(PlayerNamesTest, OkAcceptsAndARightClickLeavesTheNames) {
    screens::askPlayerName(e(), kNoText, "", 1);
    play("0 text ヨシ\n", 1);
    const auto& p = e().panel;
    // One pixel inside the panel's second button. panelHover works from this position, so it has
    // to be set first.
    e().dispatch.mouseX = p.secondX + 1;
    e().dispatch.mouseY = p.secondY + 1;
    screens::panelHover(e());
    EXPECT_EQ(p.hovered, 2);
    screens::panelClick(e(), 1);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(e().settings.names[1], sjis("ヨシ"));
    screens::askPlayerName(e(), kNoText, "", 2);
    play("0 text ジロウ\n", 1);
    screens::panelClick(e(), 2);
    EXPECT_FALSE(panelOpen());
    // The typed text is thrown away and slot 2 keeps its old name, which here equals its default.
    EXPECT_EQ(e().settings.names[2], sjis("ケン"));
    EXPECT_EQ(stored(2), sjis("ケン"));   // written by the OK of slot 1, not by the right click
}

// Names from the store that the engine could not have written, and broken
// double-byte texts: cut back to whole characters, reported, never walked past.
TEST_F(PlayerNamesTest, BadStoredNamesAreBoundedAndReported) {
    // 127 kana of two bytes each make 254 bytes, and the lone lead byte brings the length to 255.
    std::string longName;
    for (int i = 0; i < 127; ++i) longName += sjis("ア");
    longName += "\x83";   // 255 bytes, the last a lone lead byte
    auto& s = e().settings;
    // Slot 2 is a sound name among the broken ones and must come through unchanged.
    s.names = {longName, sjis("ユ") + "\x83", sjis("ケン"), ""};
    s.defaultNames[3] = sjis("アイ") + "\x82";
    screens::boundStoredNames(e());
    EXPECT_EQ(s.names[0].size(), screens::kStoredNameBytes);
    EXPECT_EQ(s.names[1], sjis("ユ"));
    EXPECT_EQ(s.names[2], sjis("ケン"));
    EXPECT_EQ(s.defaultNames[3], sjis("アイ"));
    // Matches the three texts that end in a lone lead byte: names 0 and 1 and the default of slot
    // 3.
    EXPECT_EQ(e().errors.errors.size(), 3u);
    EXPECT_TRUE(s.namesEdited);
    // The third text is one complete character, whose second byte 0x41 equals ASCII "A", followed
    // by a lone lead byte. A check has to walk in pairs to judge it. The empty text is refused as
    // well.
    for (const char* bad : {"\x83", "a", "\x83\x41\x83", ""}) EXPECT_FALSE(screens::isDoubleByteName(bad)) << bad;
    EXPECT_TRUE(screens::isDoubleByteName(sjis("アイ")));
    // The digit counts from 0, so $1 is the second name, here in its shortened form.
    EXPECT_EQ(text::expandNamePlaceholders(e(), "$1"), sjis("ユ"));
}

}  // namespace
