// The "_sys_mes" and "_system" sections: confirmation texts, the control
// table, speed levels, character rows and the two volume layouts.
#include <gtest/gtest.h>

#include "data/archive_set.h"
#include "engine/engine_fixture.h"
#include "game_harness.h"
#include "kit/text_encoding.h"
#include "screens/system_settings.h"
#include "script/g_bank.h"
#include "text/quick_buttons.h"

namespace {

using SystemSettingsTest = EngineFixture;
using screens::ConfigControl;

// Expected texts are written in UTF-8 here and converted first, because the stored texts are
// compared byte by byte in their own encoding.
std::string sjis(const char* utf8) { return kit::utf8ToCp932(utf8); }
// The built-in confirmation texts do not share one encoding: the tests below expect GBK for the
// return to the title and the quick save, but code page 932 for the name change. A new expectation
// has to use the helper that matches its text.
std::string gbk(const char* utf8) {
    std::string out;
    kit::convertText(utf8, kit::Encoding::Utf8, kit::Encoding::Gbk, out);
    return out;
}

// What a control should be: kind and rectangle.
void expectControl(const ConfigControl& c, screens::ControlKind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // None of these checks stops the test, so a wrong kind still shows which edges of the
    // rectangle are off as well.
    EXPECT_EQ(c.kind, kind);
    EXPECT_EQ(c.rect.x1, x1);
    EXPECT_EQ(c.rect.y1, y1);
    EXPECT_EQ(c.rect.x2, x2);
    EXPECT_EQ(c.rect.y2, y2);
}

// Takes the long way round: the sources are built into an archive, opened, and read by
// loadSystemSettings. Tests that care only about keys hand their lines straight to
// readSystemSettings.
TEST_F(SystemSettingsTest, SectionsFromTheGameArchiveGiveTextsLevelsAndSoundKeys) {
    testing_support::TempDir dir;
    harness::GameSources sources;
    sources.scripts["_start"] = "@VSYNC\n";
    // Only CONFIRM_EXIT is given, so the return-to-title text checked below has to come from the
    // built-in default.
    sources.scripts["_sys_mes"] = "#RULE\n#RULE_ETC\n"
                                  "CONFIRM_EXIT:終わりますか？\n";
    // A speed line holds the level count, the default level, the button width and height, then x,
    // y and value for each level. Here that is 3 levels, default 1, 40 x 20, and a first level at
    // 100, 400 with value 32.
    sources.scripts["_system"] = "#RULE\n#RULE_ETC\n"
                                 "text_spd:3,1,40,20,100,400,32,150,400,16,200,400,8\n"   // upper-cased first
                                 "flt03:mina,10,20,200\n"
                                 "FLT32:NOBODY,0,0,9\n"     // rows past 31 are ignored
                                 "VOL_SET:4,10,10,0,0,0,0,0,0,0\n"
                                 "VOL_SET:5,10,10,120,0,0,0,0,0,0\n"
                                 "VOL_BGM:5\n"
                                 "VOL_SE:4\n";
    ASSERT_EQ(harness::buildGame(dir.path.string(), sources), "");
    data::openAllArchives(e().archives, dir.path.string(), "");
    // The layout and the saved level have to be set before the load, which uses them to choose the
    // volume controls and to decide whether the default level applies.
    e().settings.volumeLayout = 1;   // the ten-channel layout
    e().banks.G[script::kTextSpeed] = -1;   // nothing saved yet
    screens::loadSystemSettings(e());
    EXPECT_TRUE(e().errors.errors.empty());
    const auto& sys = e().systemSettings;
    EXPECT_EQ(screens::confirmText(e(), screens::kConfirmExit), sjis("終わりますか？"));
    EXPECT_EQ(screens::confirmText(e(), screens::kConfirmTitle), gbk("返回标题吗？"));
    // Three level buttons of 40 x 20 at y 400; the setting takes the default level.
    ASSERT_EQ(sys.textSpeed.count, 3);
    EXPECT_EQ(sys.textSpeed.defaultLevel, 1);
    // The values are the third number of each level's group, so the order on the line is the order
    // of the levels.
    EXPECT_EQ(sys.textSpeed.values[0], 32);
    EXPECT_EQ(sys.textSpeed.values[1], 16);
    EXPECT_EQ(sys.textSpeed.values[2], 8);
    const auto& controls = e().configScreen.controls;
    // Text-speed level n is control 90 + n. The right and bottom edges are position plus size: 100
    // + 40 = 140 and 400 + 20 = 420. With three levels, control 93 is the first one left absent.
    expectControl(controls[90], screens::kControlButton, 100, 400, 140, 420);
    expectControl(controls[91], screens::kControlButton, 150, 400, 190, 420);
    expectControl(controls[92], screens::kControlButton, 200, 400, 240, 420);
    EXPECT_EQ(controls[93].kind, screens::kControlAbsent);
    // The -1 set above is no level, so the line's default level 1 has been written into G. A level
    // already held there is kept, as the auto speed test further down shows.
    EXPECT_EQ(e().banks.G[script::kTextSpeed], 1);
    EXPECT_EQ(screens::textSpeedDefault(e()), 1);
    const auto& s = e().sound.settings;
    EXPECT_EQ(s.characterNames[3], "MINA");
    // The last field of the FLT line is the row's default volume. The same 200 must also arrive in
    // the voice volumes of G, at the row's own offset 3.
    EXPECT_EQ(s.characterDefaults[3], 200);
    // Row 31 is the last one, so an FLT32 that was clamped instead of ignored would show up here.
    EXPECT_FALSE(sys.characterRows[31].defined);
    // VOL_BGM and VOL_SE choose the channel that music and effects use. Voices have no such line
    // here and stay on channel 2.
    EXPECT_EQ(s.kindChannel[sound::kKindMusic], 5);
    EXPECT_EQ(s.kindChannel[sound::kKindEffect], 4);
    EXPECT_EQ(s.kindChannel[sound::kKindVoice], 2);   // untouched
    EXPECT_EQ(e().banks.G[script::kChannelVolumeFirst + 5], 120);   // no saved volumes: the defaults
    EXPECT_EQ(e().banks.G[script::kChannelVolumeFirst + 4], 255);   // a default of 0 is full volume
    EXPECT_EQ(e().banks.G[script::kVoiceVolumeFirst + 3], 200);
}

TEST_F(SystemSettingsTest, GameWithoutSectionsKeepsEveryDefault) {
    testing_support::TempDir dir;
    harness::GameSources sources;
    sources.scripts["_start"] = "@VSYNC\n";
    ASSERT_EQ(harness::buildGame(dir.path.string(), sources), "");
    data::openAllArchives(e().archives, dir.path.string(), "");
    // The layout entry has the same index as the control it places. Only 81 is filled in, so its
    // neighbour 80 must stay absent.
    e().settings.layout[81] = {10, 20, 110, 30, true, ""};
    screens::loadSystemSettings(e());
    EXPECT_TRUE(e().errors.errors.empty());
    EXPECT_EQ(e().sound.settings.kindChannel[sound::kKindMusic], 1);
    EXPECT_EQ(screens::confirmText(e(), screens::kConfirmChangeName), sjis("名前を変更しますか？"));
    EXPECT_EQ(screens::confirmText(e(), screens::kConfirmQuickSave), gbk("快速保存成功"));
    EXPECT_EQ(screens::confirmText(e(), screens::kConfirmCantSave), sjis("通常セーブ不可ページです"));
    EXPECT_EQ(e().systemSettings.soundTests[2].name, "TEST_LPSE");
    // The installation file's text-speed slider.
    expectControl(e().configScreen.controls[81], screens::kControlSlider, 10, 20, 110, 30);
    EXPECT_EQ(e().configScreen.controls[80].kind, screens::kControlAbsent);
}

// The lines as the section holds them: a lower-case key is no key here.
TEST_F(SystemSettingsTest, MessageKeysAreComparedAsWritten) {
    // The first list holds the message lines and the second the system lines. CONFIRM_GRA gives x,
    // y and the centring flag; a message text ends at the first comma, so "ABC,DEF" gives "ABC".
    // CONFIRM_SAVEDX must not pass for CONFIRM_SAVED, whose default therefore stays.
    screens::readSystemSettings(e(), {"CONFIRM_GRA:12,-4,1", "CONFIRM_DELETE:ABC,DEF", "confirm_delete:xyz",
                                      "CONFIRM_SAVEDX:no"},
                                {});
    const auto& sys = e().systemSettings;
    EXPECT_EQ(sys.confirmPictureX, 12);
    EXPECT_EQ(sys.confirmPictureY, -4);
    EXPECT_TRUE(sys.confirmPictureCentred);
    EXPECT_EQ(screens::confirmText(e(), screens::kConfirmDelete), "ABC");
    EXPECT_EQ(screens::confirmText(e(), screens::kConfirmSaved), sjis("セーブしました"));
}

// The FLT rows come before the FILTER_ lines that give their sizes and offsets, so the controls
// can only be worked out once all the lines have been read.
TEST_F(SystemSettingsTest, CharacterRowsMakeTheirControlsWhateverTheKeyOrder) {
    // FILTER_BUTTON, FILTER_VOLUME and FILTER_TEST give a width and height followed by offsets
    // from the row's own position. FLT45 is past the last row, and FLT7 has one digit too few to
    // be a row key, so neither may disturb row 7.
    screens::readSystemSettings(e(), {},
                                {"FLT03:MINA,100,200,180", "FLT07:KEN,-1,1,90", "FLT45:X,1,1,1", "FLT7:Y,1,1,1",
                                 "FILTER_BUTTON:30,20,200,0,240,0", "FILTER_VOLUME:150,20,10,0",
                                 "FILTER_TEST:40,20,300,0", "FILTER_PAGE:5,6,50,26", "FILTER_REVERSE:1"});
    const auto& sys = e().systemSettings;
    const auto& c = e().configScreen.controls;
    // A row owns the button pair 164 + 2 * row and 165 + 2 * row, the slider 100 + row and the
    // test button 132 + row. For row 3 at 100, 200, "on" starts at 100 + 200 = 300 and ends at 300
    // + 30 = 330.
    expectControl(c[164 + 6], screens::kControlButton, 300, 200, 330, 220);   // on
    expectControl(c[165 + 6], screens::kControlButton, 340, 200, 370, 220);   // off
    expectControl(c[103], screens::kControlSlider, 110, 200, 260, 220);
    expectControl(c[135], screens::kControlButton, 400, 200, 440, 220);
    // FILTER_PAGE is different: its four numbers are the two corners themselves, not a size and an
    // offset.
    expectControl(c[89], screens::kControlButton, 5, 6, 50, 26);
    EXPECT_EQ(sys.filterReverse, 1);
    // x = -1: the row is hidden and y is its fixed value.
    ASSERT_TRUE(sys.characterRows[7].defined);
    EXPECT_TRUE(sys.characterRows[7].hidden);
    EXPECT_EQ(sys.characterRows[7].fixedValue, 1);
    // These are the four controls of row 7. A hidden row makes none of them, yet its name is still
    // stored.
    for (int k : {164 + 14, 165 + 14, 107, 139}) EXPECT_EQ(c[size_t(k)].kind, screens::kControlAbsent) << k;
    EXPECT_EQ(e().sound.settings.characterNames[7], "KEN");
    for (int row = 8; row < 32; ++row) EXPECT_FALSE(sys.characterRows[size_t(row)].defined) << row;
}

// The same lines are read twice, once for each layout, so only the setting can account for the
// differences.
TEST_F(SystemSettingsTest, TheTwoVolumeLayouts) {
    const std::vector<std::string> lines = {
        "VOL_SET:2,100,300,0,400,300,440,300,0,0", "VOL_SET:3,100,330,90,400,330,440,330,36,18",
        "VOL_BAR_SIZE:200,16", "VOL_MUTE_SIZE:30,16", "VOL_TEST_SIZE:50,20", "VOL_TEST_SE:500,10", "VOL_TEST_CV:0,0,X"};
    // These are controls of the classic volume page. They need a rectangle in the layout table to
    // exist at all, otherwise their absence in the second half would prove nothing.
    for (int32_t x : {19, 23, 28, 87, 88, 230}) e().settings.layout[size_t(x)] = {1, 1, 9, 9, true, ""};
    // The classic layout keeps the values but makes no ten-channel control.
    e().settings.volumeLayout = 0;
    screens::readSystemSettings(e(), {}, lines);
    const auto& sys = e().systemSettings;
    const auto& c = e().configScreen.controls;
    ASSERT_TRUE(sys.volumeChannels[2].defined);
    EXPECT_EQ(sys.volumeChannels[2].defaultVolume, 255);   // 0 means full volume
    EXPECT_EQ(sys.volumeChannels[3].defaultVolume, 90);
    for (int k = 240; k < 280; ++k) EXPECT_EQ(c[size_t(k)].kind, screens::kControlAbsent) << k;
    for (int k : {19, 23, 28, 87, 88, 230}) EXPECT_NE(c[size_t(k)].kind, screens::kControlAbsent) << k;
    // In the classic layout the channel's default volume is only remembered and not written to G.
    EXPECT_EQ(e().banks.G[script::kChannelVolumeFirst + 2], 0);
    // The ten-channel layout: bars, mute and sound-on buttons, tests; the classic page goes.
    e().settings.volumeLayout = 1;
    screens::readSystemSettings(e(), {}, lines);
    // Channel n has its bar at control 240 + n, its mute button at 250 + 2 * n and its sound-on
    // button at 251 + 2 * n. The bar of channel 2 runs from 100 to 100 + 200 = 300, with the size
    // from VOL_BAR_SIZE.
    expectControl(c[242], screens::kControlSlider, 100, 300, 300, 316);
    expectControl(c[254], screens::kControlButton, 400, 300, 430, 316);
    EXPECT_EQ(c[255].kind, screens::kControlAbsent);   // no sound-on button without its width
    // The last two numbers of channel 3's VOL_SET line, 36 and 18, are a size of its own, used for
    // both buttons in place of VOL_MUTE_SIZE. Channel 2 gives 0, 0 there and falls back to 30 x 16
    // for its mute button.
    expectControl(c[256], screens::kControlButton, 400, 330, 436, 348);
    expectControl(c[257], screens::kControlButton, 440, 330, 476, 348);
    expectControl(c[271], screens::kControlButton, 500, 10, 550, 30);
    EXPECT_EQ(c[270].kind, screens::kControlAbsent);   // placed at 0, 0
    // The name after the position is taken even though the test button itself is absent. Without a
    // name, the built-in one stays.
    EXPECT_EQ(sys.soundTests[0].name, "X");
    EXPECT_EQ(sys.soundTests[1].name, "TEST_SE");
    for (int k : {19, 23, 28, 87, 88, 230}) EXPECT_EQ(c[size_t(k)].kind, screens::kControlAbsent) << k;
    EXPECT_EQ(e().banks.G[script::kChannelVolumeFirst + 2], 255);
    EXPECT_EQ(e().banks.G[script::kChannelVolumeFirst + 3], 90);
}

TEST_F(SystemSettingsTest, KeysOfTheOtherScreensAndTheAutoSpeedLevels) {
    // A saved level, set before the read: it must win over the line's default level 0.
    e().banks.G[script::kAutoSpeed] = 2;
    screens::readSystemSettings(e(), {},
                                {"QB_TYPE:1", "QB_OM_OFS:3,-4", "BLOG_DARK:10,20,30,128", "BLOG_TYPE:2",
                                 "BLOG_EXIT:700,10,790,40", "SAVE_DEL_RECT:1,2,3,4", "VOLUME_KNOB:8",
                                 "TW_SAMPLE_TYPE:1", "CFG_OM:10,3,2,5,6", "VOL_BTN+:1,2",
                                 "AUTO_SPD:3,0,30,30,10,10,250,50,10,128,90,10,0"});
    const auto& sys = e().systemSettings;
    EXPECT_EQ(sys.quickButtonType, 1);
    EXPECT_EQ(sys.quickButtonMarkX, 3);
    EXPECT_EQ(sys.quickButtonMarkY, -4);
    EXPECT_EQ(sys.backlogDark, (std::array<int32_t, 4>{10, 20, 30, 128}));
    EXPECT_EQ(sys.backlogType, 2);
    EXPECT_EQ(sys.backlogExit.x1, 700);
    EXPECT_EQ(sys.backlogExit.y2, 40);
    EXPECT_EQ(sys.saveDeleteRect.x2, 3);
    EXPECT_EQ(sys.volumeKnob, 8);
    EXPECT_EQ(sys.sampleType, 1);
    EXPECT_EQ(sys.volumeButtonPlus[1], 2);
    // CFG_OM gives the first control, the number of controls, the mark picture and the mark's
    // offset. 10 and 3 cover controls 10 to 12, so 13 stays unmarked.
    for (int k = 10; k < 13; ++k) {
        EXPECT_EQ(e().configScreen.controls[size_t(k)].markPicture, 2);
        EXPECT_EQ(e().configScreen.controls[size_t(k)].markX, 5);
        EXPECT_EQ(e().configScreen.controls[size_t(k)].markY, 6);
    }
    EXPECT_EQ(e().configScreen.controls[13].markPicture, 0);
    // G69 holds level 2, whose value is the speed auto mode runs at.
    expectControl(e().configScreen.controls[97], screens::kControlButton, 90, 10, 120, 40);
    EXPECT_EQ(screens::autoSpeedValue(e()), 0);
    // With the speed value 0 the factor is 255 / 16 + 1 = 16 in whole numbers.
    EXPECT_EQ(text::autoModeFactor(e()), 255 / 16 + 1);
    e().banks.G[script::kAutoSpeed] = 0;
    EXPECT_EQ(screens::autoSpeedValue(e()), 250);
}

// Lines no game should hold: each is reported or read as the engine reads
// numbers, and nothing reaches past a table.
TEST_F(SystemSettingsTest, BadLinesAreClampedOrRefusedAndReported) {
    struct Case {
        const char* line;
        bool reported;
    };
    // The tests after the loop pick lines out of this table by index (0, 2, 5 and 15), so new
    // cases belong at the end.
    const Case cases[] = {
        {"TEXT_SPD:7,1,10,10,1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,6,6,6,7,7,7", true},   // more than 5 levels
        {"AUTO_SPD:-3,0,10,10", true},
        {"TEXT_SPD:3,1,40,20,100,400,32", true},        // two levels missing
        {"TEXT_SPD:2,9,40,20,1,1,1,2,2,2", true},       // a default level that is none
        {"TEXT_SPD:ABC", false},
        {"CFG_OM:298,5,1,0,0", true},                   // past control 299
        {"CFG_OM:-1,2,1,0,0", true},
        {"CFG_OM:2147483647,2147483647,1,0,0", true},
        {"CFG_OM:0,2147483647,1,0,0", true},
        {"CFG_OM:5,1,11,0,0", true},                    // no such mark picture
        {"VOL_SET:10,1,1,1,1,1,1,1,1,1", true},
        {"VOL_SET:-1", true},
        {"VOL_BGM:12", true},
        {"VOL_SET", false},
        {"FLT05", false},
        {"FILTER_BUTTON:99999999999,$7FFFFFFF,2147483647,2147483647,1,1", false},
        {"FLT00:A,2147483647,2147483647,1", false},
        {"QB_OM_OFS", false},
        {"BLOG_EXIT:1", false},
        {":::,,,", false},
    };
    e().settings.volumeLayout = 1;
    for (const Case& c : cases) {
        // The engine's error list outlives a read, so an earlier case's report would otherwise
        // count for this line too.
        e().errors.errors.clear();
        screens::readSystemSettings(e(), {}, {c.line});
        EXPECT_EQ(!e().errors.errors.empty(), c.reported) << c.line;
        const auto& sys = e().systemSettings;
        // The limits are checked after each line, not just after the speed lines, since a bad
        // index of another key could also damage the counts.
        EXPECT_GE(sys.textSpeed.count, 0) << c.line;
        EXPECT_LE(sys.textSpeed.count, screens::kTextSpeedLevels) << c.line;
        EXPECT_LE(sys.autoSpeed.count, screens::kTextSpeedLevels) << c.line;
        // With no levels there is no default level to compare. Otherwise it must be a real one:
        // "TEXT_SPD:2,9" has to end up below 2.
        if (sys.textSpeed.count > 0) {
            EXPECT_LT(sys.textSpeed.defaultLevel, sys.textSpeed.count) << c.line;
        }
    }
    // The clamped cases keep what fits.
    screens::readSystemSettings(e(), {}, {cases[0].line, cases[5].line});
    // Seven levels are declared and five are kept, the last being the group 5, 5, 5. The mark line
    // covers controls 298 to 302 and still marks 299.
    EXPECT_EQ(e().systemSettings.textSpeed.count, 5);
    EXPECT_EQ(e().systemSettings.textSpeed.values[4], 5);
    EXPECT_EQ(e().configScreen.controls[95].kind, screens::kControlAbsent);   // level 6 took no auto control
    EXPECT_EQ(e().configScreen.controls[299].markPicture, 1);
    screens::readSystemSettings(e(), {}, {cases[2].line});
    // Three levels were announced but only one group of numbers follows, so the count shrinks to
    // what was really read.
    EXPECT_EQ(e().systemSettings.textSpeed.count, 1);
    screens::readSystemSettings(e(), {}, {cases[15].line, "FLT00:A,2147483647,2147483647,1"});
    EXPECT_EQ(e().configScreen.controls[164].rect.x1, 2147483647);   // saturated, not wrapped
}

}  // namespace
