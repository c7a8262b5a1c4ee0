// Saves and loads on a fresh engine: the slot file as bytes, ring saves, what a
// load keeps, thumbnails, the system data, failed writes and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "data/archive_set.h"
#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "engine/engine_fixture.h"
#include "game_harness.h"
#include "graphics/layers.h"
#include "kit/byte_order.h"
#include "kit/files.h"
#include "kit/settings_store.h"
#include "scenario/interpreter.h"
#include "screens/backlog.h"
#include "screens/save_data.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace {

// The thumbnail size set in the fixture. Width and height differ, so swapping them would show.
constexpr int kThumbW = 8, kThumbH = 6;
// Bytes of one thumbnail at four bytes a pixel: 8 * 6 * 4 = 192. The thumbnail sits after the
// 32768-byte header of a slot file, so offsets of the later blocks all include P.
constexpr size_t P = size_t(kThumbW) * kThumbH * 4;

// An image of one colour, so a sampled pixel tells which picture it came from, whatever its
// position.
kit::Image solid(int w, int h, uint32_t colour) {
    kit::Image image = kit::makeImage(w, h, true);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

// Pixel (x, y) carries its own coordinates, so a test sees which source pixel was sampled.
kit::Image coordinates(int w, int h) {
    kit::Image image = kit::makeImage(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.pixels[size_t(y) * w + x] = kit::bgra(uint8_t(x * 10), uint8_t(y * 10), 0);
    return image;
}

// Builds a small game in a temporary folder and starts it. Archives, save folder and settings
// store share that folder, so each test begins without saves.
class SaveTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        harness::GameSources sources;
        // Sets one variable and then idles frame by frame, which keeps a game running that can be
        // saved and gives a load a script to return to.
        sources.scripts["_start"] = "!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
        sources.pictures["ROOM"] = solid(16, 12, kit::bgra(200, 0, 0));
        sources.pictures["OTHER"] = solid(16, 12, kit::bgra(0, 0, 200));
        // Twice the thumbnail's size in both directions, so scaling down takes every second pixel
        // and the coordinates in the colours show which.
        sources.pictures["THM1_GARDEN"] = coordinates(16, 12);
        sources.pictures["GARDEN"] = solid(16, 12, kit::bgra(0, 200, 0));
        sources.pictures["FACE1"] = solid(6, 8, kit::bgra(0, 90, 90));
        sources.pictures["MYWIN"] = solid(30, 10, kit::bgra(9, 9, 9));
        // buildGame answers with an error text, empty on success. It must come before the archives
        // are opened, because it writes the game they are read from.
        ASSERT_EQ(harness::buildGame(dir.path.string(), sources), "");
        Engine& en = e();
        data::openAllArchives(en.archives, dir.path.string(), "");
        en.saves.saveFolder = dir / "save";
        std::filesystem::create_directories(en.saves.saveFolder);
        en.kit.settings.path = dir / "registry.ini";
        en.settings.thumbWidth = kThumbW;
        en.settings.thumbHeight = kThumbH;
        en.settings.registryKey = "Test";
        en.settings.registrySection = "Game";
        en.settings.normalWindow.lines = 3;   // lines a page
        // Comes last, because the script is read from the archives opened above.
        ASSERT_TRUE(scenario::loadScript(en, "_start", script::kScenarioSlot));
    }
    // The whole slot file as raw bytes. The read's own result is not checked here, so a test that
    // indexes into the bytes asserts their size first.
    std::vector<uint8_t> slotBytes(int slot) {
        std::vector<uint8_t> bytes;
        kit::readWholeFile(screens::slotPath(e(), slot), bytes);
        return bytes;
    }
    // Decodes a slot through the data layer instead of loading it into the engine. The caller has
    // to supply the thumbnail size P. gtest's ASSERT macros need a void function, hence the
    // EXPECT.
    data::SlotFile readSlot(int slot) {
        data::SlotFile file;
        EXPECT_EQ(data::readSlotFile(screens::slotPath(e(), slot), P, file), data::SlotRead::Read);
        return file;
    }
    // Messages are kept in CP932. They are converted to UTF-8 so tests can compare them with
    // literals and print them.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& err : engine->errors.errors) out.push_back(kit::cp932ToUtf8(err.text));
        return out;
    }
    testing_support::TempDir dir;
};

TEST_F(SaveTest, SlotFileHoldsEveryBlockAtItsOffset) {
    auto& b = e().banks;
    // Each bank gets its own value at a place other than its first, with some negative, so a wrong
    // offset, element width or sign shows up.
    b.V[3] = 1234;
    b.B[5] = 7;
    b.F[9] = 1;
    b.D[2] = -5;
    b.R[1] = 9;
    b.L[999] = -2;
    b.S[1] = 1;
    b.S[500] = 77;
    ASSERT_TRUE(screens::saveGame(e(), 123));
    // Slot numbers are padded to at least two digits. Slot 201 is past the last one and has no
    // path.
    EXPECT_EQ(screens::slotPath(e(), 123), e().saves.saveFolder + "/save123.sav");
    EXPECT_EQ(screens::slotPath(e(), 7), e().saves.saveFolder + "/save07.sav");
    EXPECT_EQ(screens::slotPath(e(), 201), "");
    std::vector<uint8_t> f = slotBytes(123);
    // The header's 32768 bytes and the thumbnail come first. Then V takes 20000 bytes, B 30000, F
    // 1250, D 4000, R 4000, L with its copy of S 4000, and S 4000. Together that is 100018 plus P.
    ASSERT_EQ(f.size(), P + 100018);
    EXPECT_EQ(kit::readU16(&f[0]), 0);   // no backlog
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[2])), "2024/05/01 09:05:07\n");
    // The caption is 20 characters, line break included, plus its NUL. The script name follows
    // directly, 21 bytes after the caption's start.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[2 + 21])), "_START");
    // V holds 16-bit values, so V3 lies 3 * 2 bytes into its block.
    EXPECT_EQ(int16_t(kit::readU16(&f[32768 + P + 3 * 2])), 1234);
    EXPECT_EQ(f[52768 + P + 5], 7);
    EXPECT_EQ(f[82768 + P + 1], 1 << 1);                             // F9: bit 1 of byte 1
    // D, R and S hold 32-bit values: D2 is 8 bytes into its block and R1 is 4 bytes into its own.
    EXPECT_EQ(int32_t(kit::readU32(&f[84018 + P + 8])), -5);
    EXPECT_EQ(int32_t(kit::readU32(&f[88018 + P + 4])), 9);
    EXPECT_EQ(int16_t(kit::readU16(&f[92018 + P + 999 * 2])), -2);
    // The 1000 L values take 2000 bytes, and the copy of S begins right behind them.
    EXPECT_EQ(int32_t(kit::readU32(&f[92018 + P + 2000 + 4])), 1);  // S1 in the L block's copy
    EXPECT_EQ(int32_t(kit::readU32(&f[96018 + P + 500 * 4])), 77);
    // The table counts from 0, so slot 123 is entry 122.
    EXPECT_TRUE(e().saves.slotExists[122]);
    EXPECT_EQ(e().saves.latestSave, 123);
    EXPECT_EQ(kit::settingsReadInt(e().kit.settings, "Software\\Test\\Game", "LATEST_SAVE", 0), 123);
    // With ten slots a page, twelve full pages hold the 120 slots before this page, so the page
    // number counted from 0 is 12.
    EXPECT_EQ(kit::settingsReadInt(e().kit.settings, "Software\\Test\\Game", "LATEST_SAVE_PAGE", 0), 12);
}

TEST_F(SaveTest, CaptionIsTheLocalTimeAndTheTitleWithZeroAsEmpty) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "2024/05/01 09:05:07\n"}, {"0", "2024/05/01 09:05:07\n"}, {"Chapter 2", "2024/05/01 09:05:07\nChapter 2"}};
    // A title of "0" adds no second line to the caption, yet the header keeps it as it is, so the
    // next load gets back the exact title.
    for (const auto& [title, caption] : cases) {
        e().interp.titleText = title;
        ASSERT_TRUE(screens::saveGame(e(), 2));
        std::string read;
        ASSERT_TRUE(screens::readSlotCaption(e(), 2, read));
        EXPECT_EQ(read, caption) << title;
        EXPECT_EQ(e().saves.slotCaption[1], caption);
        EXPECT_EQ(readSlot(2).header.title, title);   // stored unchanged
    }
}

TEST_F(SaveTest, SavesOnlyWhileAGameRuns) {
    // On the title screen there is no game to put in a slot, so slot 1 is refused and no file
    // appears. Slot 0 carries only the system data and is exempt from this rule.
    e().banks.S[script::kGameState] = script::kGameStateTitle;
    EXPECT_FALSE(screens::saveGame(e(), 1));
    EXPECT_FALSE(std::filesystem::exists(screens::slotPath(e(), 1)));
    EXPECT_TRUE(screens::saveGame(e(), 0));   // the system data alone
    EXPECT_TRUE(std::filesystem::exists(e().saves.saveFolder + "/save00.sav"));
}

TEST_F(SaveTest, EleventhQuickSaveDropsTheOldestAndShiftsTheRest) {
    e().settings.quickSavePage = 2;   // 10 slots a page: slots 11..20
    for (int i = 1; i <= 11; ++i) {
        // V1 numbers the saves, so each slot later tells which save it holds.
        e().banks.V[1] = int16_t(i);
        ASSERT_TRUE(screens::quickSave(e()));
    }
    // Slot 11 holds save 11, slot 12 save 10, and so on to slot 20 with save 2. Save 1 was
    // dropped.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(readSlot(11 + k).banks.V[1], 11 - k) << "slot " << 11 + k;
    // The shift must stop at the end of the page; one step more would write into the next page's
    // first slot.
    EXPECT_FALSE(std::filesystem::exists(screens::slotPath(e(), 21)));
    EXPECT_EQ(e().saves.latestSave, 0);   // ring pages never become the latest save
    e().banks.S[script::kSaveControl] = 1;
    EXPECT_FALSE(screens::quickSave(e()));
    // Cleared so that the 11 checked below must come from the loaded file.
    e().banks.V[1] = 0;
    EXPECT_TRUE(screens::quickLoad(e()));   // S0 of 1 still allows the quick load
    EXPECT_EQ(e().banks.V[1], 11);
}

TEST_F(SaveTest, AutomaticSavesStopOnceAGameWasLoaded) {
    // Page 1 is slots 1 to 10, with the newest automatic save in slot 1.
    e().settings.autoSavePage = 1;
    EXPECT_TRUE(screens::autoSave(e()));
    EXPECT_TRUE(screens::loadGame(e(), 1));
    EXPECT_TRUE(e().saves.loadedSinceStart);
    EXPECT_FALSE(screens::autoSave(e()));
    // A second automatic save would have moved the first one to slot 2, so the absence of that
    // file shows that the ring was not touched.
    EXPECT_FALSE(std::filesystem::exists(screens::slotPath(e(), 2)));
}

TEST_F(SaveTest, LoadRestoresTheGameButKeepsSharedBytesAndS6) {
    auto& b = e().banks;
    b.V[1] = 5;
    b.B[100] = 3;
    // Bytes 20000 and 29999 are the two ends of the range shared between games. B100 is an
    // ordinary byte and serves as the contrast.
    b.B[20000] = 7;
    b.B[29999] = 8;
    b.S[script::kNamesEdited] = 1;
    graphics::setBackground(e(), "ROOM", -1);
    text::addTextLine(e(), "hello", 0xFFFFFF);
    e().interp.titleText = "T";
    ASSERT_TRUE(screens::saveGame(e(), 3));
    // From here each value differs from the saved one. Where the check below finds the saved
    // value, the load restored it; where it finds the one set here, the load kept it.
    b.V[1] = 0;
    b.B[100] = 0;
    b.B[20000] = 9;
    b.B[29999] = 0;
    b.S[script::kNamesEdited] = 0;
    graphics::setBackground(e(), "OTHER", -1);
    text::startNewPage(e());
    // Leaves the engine waiting for a click on a page that the load replaces. If the wait
    // survived, the restored game would hang on it.
    e().dispatch.waitState = engine::kWaitPageClick;
    ASSERT_TRUE(screens::loadGame(e(), 3));
    EXPECT_EQ(b.V[1], 5);
    EXPECT_EQ(b.B[100], 3);
    EXPECT_EQ(b.B[20000], 9);
    EXPECT_EQ(b.B[29999], 0);
    EXPECT_EQ(b.S[script::kNamesEdited], 0);
    EXPECT_EQ(e().layers.background.name, "ROOM");
    EXPECT_EQ(e().messageWindow.lines, std::vector<std::string>{"hello"});
    EXPECT_EQ(e().interp.currentText, "hello");
    EXPECT_EQ(e().interp.titleText, "T");
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitNone);
    EXPECT_EQ(e().dispatch.gameMode, engine::kModeScenario);
    EXPECT_EQ(scenario::scenarioSlot(e()).name, "_START");
    // An empty slot is an ordinary answer, not an error: the call returns false and the error list
    // stays empty.
    EXPECT_FALSE(screens::loadGame(e(), 4));   // missing: nothing happens
    EXPECT_TRUE(errors().empty());
}

TEST_F(SaveTest, TheBacklogGoesIntoTheHeaderNewestFirstAsFarAsItFits) {
    e().banks.S[script::kGameState] = 1;
    // 300 pages of about 200 bytes: more than the header holds.
    for (int i = 0; i < 300; ++i)
        screens::recordBacklogPage(e(), "PAGE " + std::to_string(i) + std::string(180, 'x'), "S000",
                                   "A,B,12", "SPEAKER,V" + std::to_string(i));
    // A copy taken before the reset below, with the oldest page first.
    std::vector<screens::BacklogPage> before = e().backlog.pages;
    ASSERT_TRUE(screens::saveGame(e(), 8));
    // The first two bytes of the file are the number of pages that fitted, read as a signed 16-bit
    // value.
    int stored = int16_t(kit::readU16(&slotBytes(8)[0]));
    // At roughly 200 bytes a page the 32768-byte header has room for about 160, so the count must
    // fall well between these bounds.
    EXPECT_GT(stored, 100);
    EXPECT_LT(stored, 300);
    data::SlotFile file = readSlot(8);
    ASSERT_EQ(int(file.header.backlog.size()), stored);
    EXPECT_EQ(file.header.backlog.front(), before.back());   // newest first
    // Emptied first, so the pages found after the load can only be those from the file.
    screens::resetBacklog(e());
    ASSERT_TRUE(screens::loadGame(e(), 8));
    // The last pages of the old list in their old order. The file holds them newest first, so
    // loading has to turn them round again.
    std::vector<screens::BacklogPage> kept(before.end() - stored, before.end());
    EXPECT_EQ(e().backlog.pages, kept);   // the oldest are the ones lost
}

TEST_F(SaveTest, ThumbnailSourcesInTheirOrder) {
    struct Case {
        const char* background;
        const char* thumbnailName;
        int x, y;
        uint32_t expected;
    };
    // In the first row, thumbnail pixel 3,2 comes from source pixel 6,4, whose colour carries 60
    // and 40. A SAVE_THMB name is set there too and must lose. ROOM has no "thm1_" picture, so the
    // later rows fall through to the next source.
    const Case cases[] = {
        // "thm1_" + background wins and is sampled at (x * 2, y * 2).
        {"GARDEN", "OTHER", 3, 2, kit::bgra(60, 40, 0)},
        {"ROOM", "OTHER", 1, 1, kit::bgra(0, 0, 200)},   // then the SAVE_THMB picture
        {"ROOM", "", 0, 0, kit::bgra(200, 0, 0)},        // then the screen
    };
    for (const Case& c : cases) {
        graphics::setBackground(e(), c.background, -1);
        e().saves.thumbnailName = c.thumbnailName;
        std::vector<uint8_t> t = screens::makeThumbnail(e());
        ASSERT_EQ(t.size(), P);
        // Rows follow each other without padding, four bytes a pixel: pixel 1,1 starts at (8 + 1)
        // * 4 = 36.
        size_t at = (size_t(c.y) * kThumbW + c.x) * 4;
        // Puts the colour together from its three bytes, lowest first. The fourth byte is left
        // out, hence the mask on the expected value.
        uint32_t pixel = uint32_t(t[at]) | uint32_t(t[at + 1]) << 8 | uint32_t(t[at + 2]) << 16;
        EXPECT_EQ(pixel, c.expected & 0xFFFFFF) << c.background << " " << c.thumbnailName;
    }
    // The settings of the last row still apply, so this slot's thumbnail shows the screen with
    // ROOM.
    ASSERT_TRUE(screens::saveGame(e(), 9));
    int32_t image = kit::createImage(e().kit.images, kThumbW, kThumbH, true);
    ASSERT_TRUE(screens::readSlotThumbnail(e(), 9, image));
    EXPECT_EQ(kit::getPixel(e().kit.images, image, 0, 0), kit::bgra(200, 0, 0, 255));
    EXPECT_FALSE(screens::readSlotThumbnail(e(), 10, image));
}

TEST_F(SaveTest, SystemDataMissingDamagedAndPresent) {
    std::string path = e().saves.saveFolder + "/save00.sav";
    // Simulates a program start. G is filled with -1 beforehand, so a value that loadSystemData
    // fails to set stays recognisable, and the default text speed is a parameter so it can be told
    // from the file's.
    auto start = [&](int g58) {
        e().banks.G.fill(-1);
        e().settings.defaultTextSpeed = g58;
        screens::loadSystemData(e());
    };
    start(3);   // missing: the installation defaults
    EXPECT_EQ(e().banks.G[script::kTextSpeed], 3);
    data::SystemData d;
    d.G[script::kTextSpeed] = 40;
    d.E[5] = 1;
    d.readMarks[0] = 0x81;
    d.sharedB[0] = 6;
    std::vector<uint8_t> bytes = data::encodeSystemData(d);
    kit::writeWholeFile(path, bytes);
    // A read mark already in memory. The file brings 0x81 and 0x02 | 0x81 = 0x83, so neither
    // side's marks are lost.
    e().interp.readMarks[0] = 0x02;
    start(3);
    EXPECT_EQ(e().banks.G[script::kTextSpeed], 40);
    EXPECT_EQ(e().banks.E[5], 1);
    EXPECT_EQ(e().interp.readMarks[0], 0x83);   // ORed into memory
    // The system data's shared bytes begin at B20000, so sharedB[0] lands there.
    EXPECT_EQ(e().banks.B[20000], 6);
    bytes[100] ^= 1;   // the checksum no longer matches
    kit::writeWholeFile(path, bytes);
    start(3);
    // A file of full length with a wrong checksum is treated differently from a missing one: G
    // becomes zero throughout, not the default 3 passed to this start.
    EXPECT_TRUE(std::all_of(e().banks.G.begin(), e().banks.G.end(), [](int32_t g) { return g == 0; }));
    EXPECT_EQ(e().banks.E[5], 0);
    // The marks from the previous start, 0x83, are cleared as well and not kept in memory.
    EXPECT_EQ(e().interp.readMarks[0], 0);
    kit::writeWholeFile(path, std::vector<uint8_t>(100, 0));   // cut short: defaults, and said
    start(4);
    EXPECT_EQ(e().banks.G[script::kTextSpeed], 4);
    EXPECT_FALSE(errors().empty());
}

TEST_F(SaveTest, ReservedFlagsAreOredBySavesAndReplacedAfterFlagCommands) {
    std::string path = e().saves.saveFolder + "/save00.sav";
    data::SystemData d;
    d.reservedFlags[0] = 0x01;
    kit::writeWholeFile(path, data::encodeSystemData(d));
    e().saves.reservedFlags[0] = 0x10;
    // Reads the file from disk anew on each call, because the test is about what was written, not
    // about the flags in memory.
    auto fileFlags = [&] {
        data::SystemData read;
        EXPECT_EQ(data::readSystemDataFile(path, read), data::SystemDataRead::Read);
        return read.reservedFlags[0];
    };
    ASSERT_TRUE(screens::saveGame(e(), 0));
    // A save merges the file's flags with those in memory: 0x01 | 0x10 = 0x11.
    EXPECT_EQ(fileFlags(), 0x11);
    screens::writeSystemData(e());
    // Written directly, the file takes over the flags from memory. That it now holds 0x10 also
    // shows that the merge before did not carry 0x01 back into memory.
    EXPECT_EQ(fileFlags(), 0x10);
}

// Takes the place of std::rename through the hook and reports failure without touching a file.
int failingRename(const char*, const char*) { return -1; }

TEST_F(SaveTest, FailedWriteKeepsTheOldSlotAndSaysSo) {
    e().banks.V[1] = 1;
    ASSERT_TRUE(screens::saveGame(e(), 4));
    std::vector<uint8_t> before = slotBytes(4);
    // The new bytes are written under a temporary name and become the slot only through the
    // rename, so failing at this point must leave the former file in place.
    e().saves.renameForTests = failingRename;
    e().banks.V[1] = 2;
    EXPECT_FALSE(screens::saveGame(e(), 4));
    EXPECT_EQ(slotBytes(4), before);
    EXPECT_FALSE(errors().empty());
    // Temporary names begin with ".save". A rfind from position 0 tests just the start of a name,
    // so "save04.sav" itself does not count.
    for (const auto& entry : std::filesystem::directory_iterator(e().saves.saveFolder))
        EXPECT_EQ(entry.path().filename().string().rfind(".save", 0), std::string::npos) << "temporary file left";
}

// A save00.sav whose checksum is wrong still starts from zeroed settings, but
// its bytes are kept beside it (never over an older copy) and the player is told.
TEST_F(SaveTest, DamagedSystemDataIsKeptBesideItAndSaid) {
    std::string path = e().saves.saveFolder + "/save00.sav";
    data::SystemData d;
    d.G[script::kTextSpeed] = 40;
    std::vector<uint8_t> damaged = data::encodeSystemData(d);
    damaged[100] ^= 1;
    const char* copies[] = {"save00.sav.damaged", "save00.sav.damaged.1"};
    for (const char* copy : copies) {
        // The flip adds up over the rounds: the first file has bytes 100 and 200 changed, and the
        // second has 200 restored. They differ from each other, and byte 100 stays wrong in both.
        damaged[200] ^= 1;   // each start finds a differently damaged file
        // Replaces the good file that the save at the end of the previous round left behind.
        ASSERT_TRUE(kit::writeWholeFile(path, damaged));
        screens::loadSystemData(e());
        EXPECT_EQ(e().banks.G[script::kTextSpeed], 0) << "a wrong checksum still means fresh settings";
        std::vector<uint8_t> kept;
        ASSERT_TRUE(kit::readWholeFile(e().saves.saveFolder + "/" + copy, kept)) << copy;
        // The copy must equal the damaged bytes exactly, not a repaired or newly encoded form.
        EXPECT_EQ(kept, damaged) << copy;
        ASSERT_FALSE(errors().empty());
        // The message has to name both the damaged file and the copy, so the player can find the
        // copy made at this start.
        EXPECT_NE(errors().back().find("save00.sav"), std::string::npos) << errors().back();
        EXPECT_NE(errors().back().find(copy), std::string::npos) << errors().back();
        ASSERT_TRUE(screens::saveGame(e(), 0));   // the shutdown's write replaces save00.sav, not the copy
    }
    std::vector<uint8_t> first;
    ASSERT_TRUE(kit::readWholeFile(e().saves.saveFolder + "/save00.sav.damaged", first));
    // After the loop "damaged" holds the second file's bytes, so finding them under the first name
    // would mean that the older copy was lost.
    EXPECT_NE(first, damaged) << "the older copy was written over";
}

// Renames through the hook succeed except the one numbered failAt (1 = the first).
int renameCalls = 0, renameFailAt = 0;
// The counter is raised before it is compared, so a renameFailAt of 0 matches no call. Because the
// test is for equality, renames after the failing one work again, including those that put the
// ring back.
int renameFailingOnce(const char* from, const char* to) {
    return ++renameCalls == renameFailAt ? -1 : std::rename(from, to);
}

// A quick save that fails at any step (its write, or any rename of the ring)
// leaves every slot of the ring as it was, and names the slot being saved;
// the next quick load takes the previous quick save.
TEST_F(SaveTest, FailedQuickSaveLeavesTheRingAsItWas) {
    e().settings.quickSavePage = 2;   // slots 11..20
    struct Case {
        // With 3 saves, renames 3 to 5 shift the ring and 6 brings in the new save. With 10,
        // rename 3 moves the oldest aside, 4 to 12 shift the other nine, and 13 brings in the new
        // one.
        int saves;    // quick saves already on the page
        // The rename that fails: 1 ends the system data's write (which goes on
        // without it), 2 the new slot's write, then the ring's renames in turn:
        // the oldest aside when the page is full, each save one slot on, the new one first.
        int failAt;
    } cases[] = {{3, 2}, {3, 4}, {3, 6}, {10, 2}, {10, 3}, {10, 8}, {10, 13}};
    for (const Case& c : cases) {
        // Each case starts from an empty folder. The record of existing slots lives in memory and
        // must be cleared with it, and the hook is removed so the preparing saves succeed.
        std::filesystem::remove_all(e().saves.saveFolder);
        std::filesystem::create_directories(e().saves.saveFolder);
        e().saves.slotExists.fill(false);
        e().saves.renameForTests = nullptr;
        for (int i = 1; i <= c.saves; ++i) {
            e().banks.V[1] = int16_t(i);
            ASSERT_TRUE(screens::quickSave(e()));
        }
        std::vector<std::vector<uint8_t>> before;
        // Slots without a file are recorded too, so a save left behind in a slot that was free
        // would also be noticed.
        for (int slot = 11; slot <= 20; ++slot) before.push_back(slotBytes(slot));
        // Emptied after the preparation, so the count below covers the failing save alone.
        engine->errors.errors.clear();
        // Counting has to start here, right before the save under test, because failAt is measured
        // from its first rename.
        renameCalls = 0;
        renameFailAt = c.failAt;
        e().saves.renameForTests = renameFailingOnce;
        e().banks.V[1] = 99;
        std::string what = std::to_string(c.saves) + " saves, rename " + std::to_string(c.failAt) + " fails";
        EXPECT_FALSE(screens::quickSave(e())) << what;
        for (int slot = 11; slot <= 20; ++slot) EXPECT_EQ(slotBytes(slot), before[size_t(slot - 11)]) << what << ", slot " << slot;
        // Both the temporary files and the oldest save moved aside have names that start with a
        // dot. One left over would show that the undoing stopped half way.
        for (const auto& entry : std::filesystem::directory_iterator(e().saves.saveFolder))
            EXPECT_NE(entry.path().filename().string()[0], '.') << what << ": left " << entry.path();
        ASSERT_EQ(errors().size(), 1u) << what;
        // The message names slot 11, the one being saved, even when the rename that failed
        // belonged to another slot of the ring.
        EXPECT_EQ(errors()[0], "save11.savに書き込めない") << what;
        e().saves.renameForTests = nullptr;
        e().banks.V[1] = 0;
        EXPECT_TRUE(screens::quickLoad(e())) << what;
        // The preparing saves stored their own number in V1, so the newest one before the failure
        // holds c.saves, not the 99 of the failed save.
        EXPECT_EQ(e().banks.V[1], c.saves) << what << ": the previous quick save loads";
    }
}

// A ring whose newest slot is gone (as an older engine could leave it): the quick load takes the newest there is.
TEST_F(SaveTest, QuickLoadTakesTheNewestSaveThatExists) {
    e().settings.quickSavePage = 2;
    for (int i = 1; i <= 3; ++i) {
        e().banks.V[1] = int16_t(i);
        ASSERT_TRUE(screens::quickSave(e()));
    }
    // Slot 12 is now the newest: after three saves it holds the second, hence the 2 expected
    // below.
    std::filesystem::remove(screens::slotPath(e(), 11));
    e().banks.V[1] = 0;
    EXPECT_TRUE(screens::quickLoad(e()));
    EXPECT_EQ(e().banks.V[1], 2);
}

// Every damaged slot is refused before the running game is touched.
TEST_F(SaveTest, DamagedSlotFilesAreRefusedWithTheGameRunning) {
    e().banks.V[1] = 1;
    ASSERT_TRUE(screens::saveGame(e(), 5));
    const std::vector<uint8_t> good = slotBytes(5);
    // Returns a copy of a slot file with one S value replaced in the S block. The file comes in by
    // value, so the good bytes stay intact for the next case.
    auto setS = [](std::vector<uint8_t> f, int index, int32_t value) {
        kit::writeU32(&f[96018 + P + size_t(index) * 4], uint32_t(value));
        return f;
    };
    // A name of another length moves the header texts after it, so the slot is decoded, renamed
    // and encoded again instead of being patched in place.
    auto withScript = [&](const std::string& name) {
        data::SlotFile slot;
        EXPECT_EQ(data::decodeSlotFile(good.data(), good.size(), P, slot), data::SlotRead::Read);
        slot.header.script = name;
        std::vector<uint8_t> out;
        EXPECT_TRUE(data::encodeSlotFile(slot, out));
        return out;
    };
    std::vector<uint8_t> noNul = good;
    // Fills the header behind the backlog count up to its end, so reading a text from it would
    // find no NUL before the thumbnail.
    std::fill(noNul.begin() + 2, noNul.begin() + 32768, 'A');
    std::vector<uint8_t> badCount = good;
    // 32767 pages cannot fit into a header of 32768 bytes, so a reader that believed the count
    // would run past it.
    kit::writeU16(&badCount[0], 0x7FFF);
    // The first rows are damaged in length or header. The others have the right layout but hold a
    // call depth, nesting, script position or script name that the engine cannot use, so they have
    // to be found by checks on the decoded values.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"too long", [&] { auto f = good; f.push_back(0); return f; }()},
        {"empty", {}},
        {"text without its NUL", noNul},
        {"backlog count past the header", badCount},
        {"call depth", setS(good, script::kCallDepth, 11)},
        {"negative nesting", setS(good, script::kNestingDepth, -1)},
        {"deep nesting", setS(good, script::kNestingDepth, 50)},
        {"position past the code", setS(good, script::kRecordStart, 1 << 20)},
        {"script name with a separator", withScript("../../ETC")},
        {"script name of 255 bytes", withScript(std::string(255, 'X'))},
    };
    for (const auto& [name, bytes] : cases) {
        kit::writeWholeFile(screens::slotPath(e(), 6), bytes);
        // The good file holds 1 in V1. If a load copied the banks before it had finished checking,
        // the 42 would be gone.
        e().banks.V[1] = 42;
        e().errors.errors.clear();
        EXPECT_FALSE(screens::loadGame(e(), 6)) << name;
        EXPECT_EQ(e().banks.V[1], 42) << name;
        EXPECT_EQ(e().clock.quitRequested, 0) << name;
        EXPECT_EQ(e().dispatch.gameMode, engine::kModeScenario) << name;
        // One refusal gives one message, even if a file breaks several rules at once.
        EXPECT_EQ(errors().size(), 1u) << name;
    }
}

TEST_F(SaveTest, AnySaveExistsAndGameInit) {
    screens::anySaveExists(e());
    // The flag works the other way round from the function's name: 1 means that there is no save.
    EXPECT_EQ(e().banks.S[script::kNoSaveExists], 1);
    // Slot 200 is the last slot, so the search has to go through to the end to find it.
    ASSERT_TRUE(screens::saveGame(e(), 200));
    screens::anySaveExists(e());
    EXPECT_EQ(e().banks.S[script::kNoSaveExists], 0);
    e().saves.thumbnailName = "GARDEN";
    script::Command init;
    init.opcode = script::kOpGameInit;
    screens::runSaveCommand(e(), init);
    EXPECT_EQ(e().saves.thumbnailName, "");
    EXPECT_EQ(e().banks.S[script::kNoSaveExists], 0);   // after the reset
}

TEST_F(SaveTest, GameClearSetsE999AndWritesTheSystemData) {
    script::Command clear;
    clear.opcode = script::kOpGameClear;
    screens::runSaveCommand(e(), clear);
    data::SystemData read;
    ASSERT_EQ(data::readSystemDataFile(e().saves.saveFolder + "/save00.sav", read), data::SystemDataRead::Read);
    // Read back from the file and not from the bank: the command itself must write the system
    // data, without a save by the player.
    EXPECT_EQ(read.E[999], 1);
}

}  // namespace

namespace {

// The window as a page with a speaker, a face, two lines and a CHG_TW style
// leaves it; every part is taken away before the load.
TEST_F(SaveTest, LoadPutsThePageNamePlateFaceAndWindowStyleBack) {
    // The load tests with a window look at the same object before and after, so these references
    // stay valid for the whole test.
    auto& w = e().messageWindow;
    auto& S = e().banks.S;
    e().settings.namePlate.nameWidth = 100;   // the name picture's size
    e().settings.namePlate.nameHeight = 20;
    text::resetWindowLayout(e());   // the window as a game starts it
    S[script::kWindowShown] = 1;
    // The style's picture must be named before the custom mode is set, because that mode shows the
    // picture with this name.
    w.customWindowName = "MYWIN";
    S[script::kWindowMode] = script::kWindowModeUnset;
    text::setWindowMode(e(), text::kWindowCustom);
    text::setFace(e(), "face1", 0);
    text::showNamePlate(e(), "Mina", 0xFFFFFF);
    e().interp.currentSpeaker = "Mina";
    text::addTextLine(e(), "line one", 0xFFFFFF);
    text::addTextLine(e(), "line two", 0xFFFFFF);
    ASSERT_TRUE(screens::saveGame(e(), 4));
    data::SlotHeader h = readSlot(4).header;
    // The page is stored as one text with line breaks between its lines, and the load has to split
    // it again.
    EXPECT_EQ(h.pageText, "line one\nline two");
    EXPECT_EQ(h.nameBox, "Mina");
    EXPECT_EQ(h.speaker, "Mina");
    // The face was set in lower case and is stored in upper case.
    EXPECT_EQ(h.face, "FACE1");
    EXPECT_EQ(h.windowStyle, "MYWIN");
    EXPECT_EQ(readSlot(4).banks.S[script::kWindowStateWord], text::kNamePlateShown);

    // Takes away the page, face, name and style, so whatever is found after the load was rebuilt
    // from the file.
    text::startNewPage(e());
    text::removeFacePicture(e());
    text::clearSpeakerName(e());
    w.customWindowName.clear();
    text::resetWindowLayout(e());
    ASSERT_TRUE(screens::loadGame(e(), 4));
    EXPECT_EQ(w.lines, (std::vector<std::string>{"line one", "line two"}));
    // The restored page appears finished: nothing is being typed, no glyph is still counting and
    // the fade is complete. Otherwise the player would watch the old page being written out again.
    EXPECT_EQ(w.textTyping, 0);
    for (int32_t i = 0; i < w.glyphCount; ++i) EXPECT_EQ(w.glyphs[i].counter, 0) << "glyph " << i;
    EXPECT_EQ(w.fadeValue, text::kFullFade);
    EXPECT_EQ(w.speaker, "Mina");
    EXPECT_EQ(w.namePlate, text::kNamePlateShown);
    EXPECT_EQ(w.faceName, "FACE1");
    EXPECT_TRUE(w.faceShown);
    EXPECT_EQ(S[script::kWindowMode], text::kWindowCustom);
    EXPECT_EQ(w.customWindowName, "MYWIN");
    // MYWIN is 30 pixels wide, so this checks that the picture itself was loaded and not just its
    // name restored.
    EXPECT_EQ(w.window.width, 30);   // the style's own picture
    // The current text is the last line added, not the joined page.
    EXPECT_EQ(e().interp.currentText, "line two");
    EXPECT_TRUE(errors().empty()) << errors()[0];

    // A page without a speaker or a face takes the old ones away.
    text::startNewPage(e());
    text::removeFacePicture(e());
    text::clearSpeakerName(e());
    text::addTextLine(e(), "alone", 0xFFFFFF);
    ASSERT_TRUE(screens::saveGame(e(), 5));
    // Set after the save, so the face and plate are on screen when a page without them is loaded
    // and the load has to remove them.
    text::setFace(e(), "FACE1", 0);
    text::showNamePlate(e(), "Mina", 0xFFFFFF);
    ASSERT_TRUE(screens::loadGame(e(), 5));
    EXPECT_EQ(w.lines, std::vector<std::string>{"alone"});
    EXPECT_EQ(w.namePlate, text::kNamePlateNone);
    EXPECT_FALSE(w.faceShown);
}

TEST_F(SaveTest, QuickButtonsWriteAndLoadTheNewestQuickSave) {
    e().settings.quickSavePage = 2;
    e().banks.V[1] = 4;
    text::quickAction(e(), text::kActionQuickSave);
    EXPECT_TRUE(std::filesystem::exists(screens::slotPath(e(), 11)));
    EXPECT_EQ(e().dispatch.panelKind, engine::kPanelQuickSaveDone);   // the saved game is confirmed
    // The second press saves again although the confirmation of the first is still the current
    // panel. The save with 4 moves on to slot 12 and slot 11 holds 5, which the quick load then
    // returns.
    e().banks.V[1] = 5;
    text::quickAction(e(), text::kActionQuickSave);
    e().banks.V[1] = 0;
    text::quickAction(e(), text::kActionQuickLoad);
    EXPECT_EQ(e().banks.V[1], 5);
    EXPECT_FALSE(called("quickSave"));
    EXPECT_FALSE(called("quickLoad"));
}

}  // namespace
