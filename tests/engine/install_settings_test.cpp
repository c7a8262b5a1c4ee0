/*
 * Builds configuration blocks, byte by byte or from named text lines, and checks the settings and
 * bank values the engine makes of them. Some tests pass a block straight to applyConfigBlock; the
 * fixture tests write it to _CONFIG.ORB in a temporary directory and let readInstallSettings find
 * it, together with values from the settings store. Layout positions and text speed are put in
 * place by separate rederive calls, so those tests fill the Engine first and call them after.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine/engine.h"
#include "kit/settings_store.h"
#include "test_support.h"

namespace {

using data::ConfigBlock;

// Stores the low 16 bits with the low byte first, so -3 becomes FD FF and reads back as negative
// only if the reader takes the field as signed.
void put16(ConfigBlock& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Copies no terminating zero: the text ends because the block around it was zeroed, so writing a
// short text over a longer one would leave the old tail.
void putText(ConfigBlock& b, size_t at, const char* text) { std::memcpy(b.data() + at, text, std::strlen(text)); }

// Bytes other than the preset, width and height stay zero, which is what the tests of default
// values rely on.
ConfigBlock blockWithSize(int preset, int width, int height) {
    ConfigBlock b{};
    b[520] = static_cast<uint8_t>(preset);
    put16(b, 512, width);
    put16(b, 514, height);
    return b;
}

TEST(InstallSettings, ScreenSizePresets) {
    struct Case {
        // Presets 0 to 3 fix the size and ignore the stored one (3 turns 1920 x 1080 into 1280 x
        // 720), while 4 and 9 take the stored width and height.
        int preset, width, height, expectWidth, expectHeight;
    } cases[] = {{0, 1, 1, 640, 480},       {1, 1, 1, 800, 600},   {2, 1, 1, 1024, 768},
                 {3, 1920, 1080, 1280, 720}, {9, 1000, 700, 1000, 700}, {4, 960, 544, 960, 544}};
    for (const Case& c : cases) {
        engine::InstallSettings s;
        engine::applyConfigBlock(s, blockWithSize(c.preset, c.width, c.height));
        EXPECT_EQ(s.screenWidth, c.expectWidth) << c.preset;
        EXPECT_EQ(s.screenHeight, c.expectHeight) << c.preset;
    }
}

TEST(InstallSettings, StandardPositionsForWidths800And1024) {
    auto p800 = engine::derivedStandardPositions(800);
    // The fifteen values are rows of one, two, three, four and five positions, each row centred on
    // half the width: at 1024 the row of three is 512 - 320, 512 and 512 + 320.
    std::array<int32_t, 15> want800 = {400, 250, 550, 150, 400, 650, 150, 300, 500, 650, 100, 250, 400, 550, 700};
    EXPECT_EQ(p800, want800);
    auto p1024 = engine::derivedStandardPositions(1024);
    std::array<int32_t, 15> want1024 = {512, 312, 712, 192, 512, 832, 62, 362, 662, 962, 12, 262, 512, 762, 1012};
    EXPECT_EQ(p1024, want1024);
    EXPECT_EQ(p1024[3], 192);   // S73
    EXPECT_EQ(p1024[9], 962);   // S79

    Engine e;
    engine::applyConfigBlock(e.settings, blockWithSize(2, 0, 0));
    // A value other than 0 beforehand, so that the check for 0 below shows that rederiving resets
    // it.
    e.banks.S[60] = 5;
    engine::rederiveLayoutValues(e);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(e.banks.S[70 + i], want1024[i]);
    EXPECT_EQ(e.banks.S[60], 0);
    EXPECT_EQ(e.banks.S[170], 255);
    EXPECT_EQ(e.banks.S[174], 255);
}

TEST(InstallSettings, GivenPositionsInPixelsOrPerCent) {
    // Mode 1 takes the numbers as per cent of the width, multiplied before the division: 10 gives
    // 10 * 1024 / 100 = 102. Mode 2 takes them as pixels.
    for (int mode : {1, 2}) {
        Engine e;
        ConfigBlock b = blockWithSize(2, 0, 0);
        b[704] = static_cast<uint8_t>(mode);
        for (int i = 0; i < 15; ++i) put16(b, 706 + 2 * i, 10 * i);
        engine::applyConfigBlock(e.settings, b);
        engine::rederiveLayoutValues(e);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(e.banks.S[70 + i], mode == 1 ? 10 * i * 1024 / 100 : 10 * i) << mode << " " << i;
    }
}

// An entry counts as defined by a rule that depends on its place in the table: some need every
// coordinate, some also a name or a group variable, and the last ones look at a single x.
TEST(InstallSettings, LayoutTableDefinedFlags) {
    ConfigBlock b{};
    // A rectangle takes eight bytes, so neighbouring plain entries lie 8 apart, as 760 and 768 do.
    auto rect = [&](size_t at, int x1, int y1, int x2, int y2) {
        put16(b, at, x1);
        put16(b, at + 2, y1);
        put16(b, at + 4, x2);
        put16(b, at + 6, y2);
    };
    rect(760, 1, 2, 3, 4);                // entry 0: all positive
    rect(768, 1, 0, 3, 4);                // entry 1: one zero
    rect(1024 + 4, 5, 5, 9, 9);           // entry 32 without a name
    // A named entry is 12 bytes long, four for the name and eight for the rectangle, which puts
    // entry 33 at 1024 + 12 and its rectangle at 1024 + 16.
    putText(b, 1024 + 12, "ok");          // entry 33 with a name
    rect(1024 + 16, 5, 5, 9, 9);
    rect(1216 + 2, 5, 5, 9, 9);           // group 0 (entry 48) without a variable
    // A group is 34 bytes long, a two-byte variable and four rectangles, so group 1 starts at 1216
    // + 34 and its first entry is 48 + 4 = 52.
    put16(b, 1216 + 34, 120);             // group 1 has variable 120
    rect(1216 + 34 + 2, 5, 5, 9, 9);      // entry 52
    rect(744, -3, 0, 0, 0);               // entry 230: defined by a non-zero x alone
    rect(1888, 7, 0, 0, 0);               // entries 231 and 232 follow 231's x
    rect(1904, 0, 5, 5, 5);               // 233 and 234: not defined
    // Entry 234 has four coordinates of its own and still stays undefined, because 233's x is 0.
    rect(1904 + 8, 1, 1, 1, 1);
    engine::InstallSettings s;
    engine::applyConfigBlock(s, b);
    EXPECT_TRUE(s.layout[0].defined);
    EXPECT_FALSE(s.layout[1].defined);
    EXPECT_FALSE(s.layout[32].defined);
    EXPECT_TRUE(s.layout[33].defined);
    // Names are turned to upper case when the block is read.
    EXPECT_EQ(s.layout[33].name, "OK");
    EXPECT_FALSE(s.layout[48].defined);
    EXPECT_TRUE(s.layout[52].defined);
    EXPECT_EQ(s.layoutGroupVariable[1], 120);
    EXPECT_TRUE(s.layout[230].defined);
    EXPECT_TRUE(s.layout[231].defined);
    EXPECT_TRUE(s.layout[232].defined);
    EXPECT_FALSE(s.layout[233].defined);
    EXPECT_FALSE(s.layout[234].defined);
    EXPECT_EQ(s.layout[0].x2, 3);
}

TEST(InstallSettings, ReaderAndTextFormNameTheSameBytes) {
    // The engine reads the fields that the text form names: a block built from
    // named lines reads back as those values.
    const char* text =
        "screen_size_preset = 9\n"
        "screenWidth = 960\n"
        "face_base_x = -3\n"
        "ruby_size = 12\n"
        "slotRows = 0\n"
        "savePages = 4\n"
        "NAME3 = \"Yu\"\n"
        "layout_33_name = \"ok\"\n"
        "layout_33 = 5, 6, 7, 8\n"
        "layout_group_2_variable = 9\n"
        "layout_57 = 1, 1, 1, 1\n"
        "layout_233 = 4, 0, 0, 0\n"
        "toLoadButtonRect = 1, 2, 3, 4\n"
        "colours = 0x123456, 0, 0, 0, 0, 0, 0, 0x0000FF\n"
        "key_locks = 0, 0, 0, 0, 0, 1\n"
        "default_G58_text_speed = 0\n"
        "default_G69_auto_speed = 30\n";
    ConfigBlock b{};
    std::string error;
    ASSERT_TRUE(data::configBlockFromText(text, b, error)) << error;
    engine::InstallSettings s;
    engine::applyConfigBlock(s, b);
    EXPECT_EQ(s.screenWidth, 960);
    EXPECT_EQ(s.faceBaseX, -3);
    EXPECT_EQ(s.rubySize, 12);
    // No line of the text sets a raise; it comes out equal to the ruby size.
    EXPECT_EQ(s.rubyRaise, 12);
    EXPECT_EQ(s.slotRows, 5);   // 0 stands for the default
    EXPECT_EQ(s.savePages, 4);
    EXPECT_EQ(s.defaultNames[2], "Yu");
    EXPECT_EQ(s.layout[33].name, "OK");
    EXPECT_EQ(s.layout[33].y2, 8);
    EXPECT_TRUE(s.layout[33].defined);
    EXPECT_EQ(s.layoutGroupVariable[2], 9);
    EXPECT_TRUE(s.layout[57].defined);
    EXPECT_TRUE(s.layout[233].defined);
    EXPECT_TRUE(s.layout[234].defined);   // follows 233's x
    EXPECT_EQ(s.toLoadButtonRect.x2, 3);
    // The text gives only red, green and blue; the reader sets the top byte to FF.
    EXPECT_EQ(s.colours[0], 0xFF123456u);
    EXPECT_EQ(s.colours[7], 0xFF0000FFu);
    EXPECT_EQ(s.keyLocks[5], 1);
    // A stored 0 selects the default of 100, while the 30 below is kept as it is.
    EXPECT_EQ(s.defaultTextSpeed, 100);
    EXPECT_EQ(s.defaultAutoSpeed, 30);
}

// Runs each test with a temporary directory as the current one, because readInstallSettings looks
// for the game from there. The current directory belongs to the whole process, so TearDown puts
// the old one back, and it does so before dir is destroyed.
class SettingsReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldDir = std::filesystem::current_path();
        // Keeps the stored settings inside the temporary directory, so a test sees only the values
        // it wrote itself.
        engine.kit.settings.path = dir / "registry.ini";
        std::filesystem::current_path(dir.path);
    }
    void TearDown() override { std::filesystem::current_path(oldDir); }
    // A size below the default writes only the start of the block; one above it would read past
    // the block's end.
    void writeConfig(const std::string& folder, const ConfigBlock& b, size_t size = data::kConfigBlockSize) {
        std::filesystem::create_directories(dir.path / folder);
        kit::writeWholeFile((dir.path / folder / "_CONFIG.ORB").string(), b.data(), size);
    }
    testing_support::TempDir dir;
    std::filesystem::path oldDir;
    Engine engine;
};

TEST_F(SettingsReadTest, MissingConfigReadsNothing) {
    EXPECT_EQ(engine::readInstallSettings(engine), 1);
    // Still 0, whereas even a block of zeros would have set it to 127.
    EXPECT_EQ(engine.banks.G[69], 0);
}

TEST_F(SettingsReadTest, ReadsConfigAndGameKeyWithDefaults) {
    ConfigBlock b = blockWithSize(1, 0, 0);
    putText(b, 0, "Game");
    putText(b, 64, "Caption");
    putText(b, 192, "Yu");
    // The base of the message font size; FONT_ADJ below raises it to 20 + 4 = 24.
    b[518] = 20;
    b[1568] = 2;       // CFG_SCR default
    b[1570] = 1;       // G63
    b[1578] = 9;       // G46
    writeConfig(".", b);
    const kit::SettingsStore& store = engine.kit.settings;
    // Registry names fall back to the game name and the caption.
    kit::settingsWriteInt(store, "Software\\Game\\Caption", "FONT_ADJ", 4);
    kit::settingsWriteText(store, "Software\\Game\\Caption", "NAME1", "Mina");
    ASSERT_EQ(engine::readInstallSettings(engine), 0);
    const engine::InstallSettings& s = engine.settings;
    EXPECT_EQ(s.registryKey, "Game");
    EXPECT_EQ(s.registrySection, "Caption");
    EXPECT_EQ(s.screenMode, 2);
    EXPECT_EQ(s.messageFontSize, 24);
    // The name in the store wins over the block's "Yu", and that also marks the names as edited.
    EXPECT_EQ(s.names[0], "Mina");
    EXPECT_TRUE(s.namesEdited);
    EXPECT_EQ(s.movieDelay, 3);
    EXPECT_EQ(engine.banks.G[63], 1);
    EXPECT_EQ(engine.banks.G[46], 9);
    EXPECT_EQ(engine.banks.G[69], 127);   // auto speed byte 0
    EXPECT_EQ(engine.banks.G[58], 100);   // text speed byte 0
}

TEST_F(SettingsReadTest, ShortConfigFileIsZeroFilled) {
    ConfigBlock b = blockWithSize(9, 320, 200);
    // 600 bytes still cover the preset at 520 and the size at 512 and 514; later fields read as 0.
    writeConfig(".", b, 600);
    ASSERT_EQ(engine::readInstallSettings(engine), 0);
    EXPECT_EQ(engine.settings.screenWidth, 320);
    EXPECT_EQ(engine.settings.keyLocks[0], 0);
}

// An empty file is not a missing one: reading succeeds with 0, not 1, and the defaults are
// applied.
TEST_F(SettingsReadTest, EmptyConfigFileReadsAsAllZeros) {
    writeConfig(".", blockWithSize(9, 320, 200), 0);
    ASSERT_EQ(engine::readInstallSettings(engine), 0);
    EXPECT_EQ(engine.settings.block, ConfigBlock{});
    EXPECT_EQ(engine.settings.screenWidth, 640);   // preset byte 0
    EXPECT_EQ(engine.settings.screenHeight, 480);
    EXPECT_EQ(engine.banks.G[69], 127);            // the defaults of zero bytes
    EXPECT_EQ(engine.banks.G[58], 100);
}

TEST_F(SettingsReadTest, AutomaticGameDirectory) {
    const std::string folder = "PAVO2完全版";
    writeConfig(folder, blockWithSize(3, 0, 0));
    // The stored value is not the folder's name, yet reading finds the folder and makes it the
    // current directory.
    kit::settingsWriteText(engine.kit.settings, engine::kEngineKeySection, "GAME_SET_DIR", "\x8E\xA9\x93\xAE");
    ASSERT_EQ(engine::readInstallSettings(engine), 0);
    EXPECT_EQ(std::filesystem::current_path().filename().string(), folder);
    EXPECT_EQ(engine.settings.screenWidth, 1280);
}

TEST(InstallSettings, TextSpeedRule) {
    Engine e;
    e.banks.G[58] = 40;
    engine::rederiveTextSpeed(e);
    EXPECT_EQ(e.messageWindow.textSpeed, 180);   // no slider: G58 does not count
    // With no slider on the configuration screen this switch raises the speed from 180 to 255.
    e.banks.G[61] = 1;
    engine::rederiveTextSpeed(e);
    EXPECT_EQ(e.messageWindow.textSpeed, 255);
    // Once the slider exists G58 decides, even though G61 is still 1.
    e.configScreen.controls[81].kind = screens::kControlSlider;
    engine::rederiveTextSpeed(e);
    EXPECT_EQ(e.messageWindow.textSpeed, 40);
    // With a table of values G58 becomes an index counted from 0, so 2 picks 30.
    e.systemSettings.textSpeed.count = 3;
    e.systemSettings.textSpeed.values = {10, 20, 30};
    e.banks.G[58] = 2;
    engine::rederiveTextSpeed(e);
    EXPECT_EQ(e.messageWindow.textSpeed, 30);
}

}  // namespace
