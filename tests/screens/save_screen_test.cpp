// The save and load screen on a fresh engine: where slot boxes lie, how a
// comment breaks into lines, the file work of copies and moves (with renames
// that fail at each step), and damaged slot files.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/save_file_moves.h"
#include "engine/engine_fixture.h"
#include "game_harness.h"
#include "kit/files.h"
#include "kit/settings_store.h"
#include "scenario/interpreter.h"
#include "screens/confirm_panel.h"
#include "screens/save_data.h"
#include "screens/save_screen_files.h"
#include "screens/save_screens.h"
#include "screens/save_slot_boxes.h"

namespace {

TEST(SaveScreenLayout, SlotBoxesFollowTheLayoutsOrder) {
    engine::InstallSettings s;
    s.slotColumns = 3;
    s.slotRows = 2;
    s.slotOriginX = 10;
    s.slotOriginY = 20;
    s.slotStepX = 100;
    s.slotStepY = 50;
    struct Case {
        int columnMajor, index, column, row;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 3, 0, 1}, {0, 5, 2, 1},   // row by row: three to a row
        {1, 1, 0, 1}, {1, 3, 1, 1}, {1, 4, 2, 0},   // column by column: two to a column
    };
    for (const Case& c : cases) {
        s.slotColumnMajor = c.columnMajor;
        screens::SlotBoxPlace p = screens::slotBoxPlace(s, c.index);
        EXPECT_EQ(p.column, c.column) << c.columnMajor << " box " << c.index;
        EXPECT_EQ(p.row, c.row) << c.columnMajor << " box " << c.index;
        EXPECT_EQ(p.x, 10 + c.column * 100);
        EXPECT_EQ(p.y, 20 + c.row * 50);
    }
}

TEST(SaveScreenLayout, CommentLinesBreakAtTheMarkerAndWrapWithoutSplittingACharacter) {
    using Lines = std::vector<std::string>;
    const std::string so = "\x83\x5C";   // ソ: its second byte is a backslash
    const std::string a = "\x82\xA0";    // あ
    struct Case {
        const char* name;
        std::string comment;
        int wrap;
        Lines lines;
    };
    const Case cases[] = {
        {"marker", "A\\NB", 0, {"A", "B"}},
        {"14 bytes wrapped at 10", "ABCDEFGHIJKLMN\\NXY", 10, {"ABCDEFGHIJ", "KLMN", "XY"}},
        {"the cut moves before a two-byte character", "ABCDEFGHI" + a + "Z", 10, {"ABCDEFGHI", a + "Z"}},
        {"a second byte that is a backslash is no marker", so + "N", 0, {so + "N"}},
        {"an empty line stays in its place", "A\\N\\NB", 0, {"A", "", "B"}},
        {"ten lines at most", "1\\N2\\N3\\N4\\N5\\N6\\N7\\N8\\N9\\N10\\N11", 0,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const Case& c : cases) EXPECT_EQ(screens::commentLines(c.comment, c.wrap), c.lines) << c.name;
}

int renameCalls = 0, renameFailAt = 0;
int renameFailingOnce(const char* from, const char* to) {
    return ++renameCalls == renameFailAt ? -1 : std::rename(from, to);
}

class SaveScreenTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        harness::GameSources sources;
        sources.scripts["_start"] = "!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
        ASSERT_EQ(harness::buildGame(dir.path.string(), sources), "");
        Engine& en = e();
        data::openAllArchives(en.archives, dir.path.string(), "");
        en.saves.saveFolder = dir / "save";
        std::filesystem::create_directories(en.saves.saveFolder);
        en.kit.settings.path = dir / "registry.ini";
        en.settings.thumbWidth = 8;
        en.settings.thumbHeight = 6;
        en.settings.registryKey = "Test";
        en.settings.registrySection = "Game";
        en.settings.slotColumns = 2;
        en.settings.slotRows = 2;
        en.settings.slotWidth = 100;
        en.settings.slotHeight = 40;
        en.settings.slotOriginX = 0;
        en.settings.slotOriginY = 100;
        en.settings.slotStepX = 100;
        en.settings.slotStepY = 50;
        en.settings.deleteButtonRect = {300, 0, 340, 20, true, ""};
        ASSERT_TRUE(scenario::loadScript(en, "_start", script::kScenarioSlot));
    }
    std::vector<uint8_t> bytes(int slot) {
        std::vector<uint8_t> out;
        kit::readWholeFile(screens::slotPath(e(), slot), out);
        return out;
    }
    void save(int slot, int16_t value) {
        e().banks.V[1] = value;
        ASSERT_TRUE(screens::saveGame(e(), slot));
    }
    void clickAt(int x, int y) {
        e().dispatch.mouseX = x;
        e().dispatch.mouseY = y;
        e().dispatch.buttonBits = engine::kLeftButton;
        screens::saveScreenClick(e());
    }
    // The panel's yes: what the confirmation panel does on the yes button.
    void answerYes() {
        int32_t kind = e().dispatch.panelKind;
        screens::closePanel(e());
        screens::saveScreenConfirmed(e(), kind);
    }
    std::vector<std::string> leftovers() {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(e().saves.saveFolder))
            if (entry.path().filename().string()[0] == '.') out.push_back(entry.path().filename().string());
        return out;
    }
    testing_support::TempDir dir;
};

// Every rename of a copy, a move to a free slot and a swap fails in turn: both
// saves stay byte for byte, nothing is left beside them, the player is told.
TEST_F(SaveScreenTest, ACopyOrMoveWhoseRenameFailsLeavesBothSaves) {
    struct Case {
        const char* name;
        bool move;
        bool targetExists;
        int renames;   // renames the operation makes
    };
    const Case cases[] = {
        {"copy onto a save", false, true, 1},
        {"copy to a free slot", false, false, 1},
        {"move to a free slot", true, false, 1},
        {"swap", true, true, 3},
    };
    for (const Case& c : cases) {
        for (int failAt = 1; failAt <= c.renames; ++failAt) {
            std::string what = std::string(c.name) + ", rename " + std::to_string(failAt) + " fails";
            std::filesystem::remove(screens::slotPath(e(), 2));
            e().saves.renameForTests = nullptr;
            save(1, 11);
            if (c.targetExists) save(2, 22);
            std::vector<uint8_t> source = bytes(1), target = bytes(2);
            e().errors.errors.clear();
            renameCalls = 0;
            renameFailAt = failAt;
            e().saves.renameForTests = renameFailingOnce;
            bool done = c.move ? screens::moveSaveSlot(e(), 1, 2) : screens::copySaveSlot(e(), 1, 2);
            EXPECT_FALSE(done) << what;
            EXPECT_EQ(bytes(1), source) << what;
            EXPECT_EQ(bytes(2), target) << what;
            EXPECT_EQ(leftovers(), std::vector<std::string>{}) << what;
            EXPECT_EQ(e().errors.errors.size(), 1u) << what;
            EXPECT_EQ(e().saves.latestSave, c.targetExists ? 2 : 1) << what;
        }
    }
}

TEST_F(SaveScreenTest, AMoveOntoASaveSwapsTheFilesAndTheLatestSaveFollowsTheSaveItNamed) {
    save(3, 33);
    save(1, 11);   // the latest
    std::vector<uint8_t> one = bytes(1), three = bytes(3);
    ASSERT_TRUE(screens::moveSaveSlot(e(), 1, 3));
    EXPECT_EQ(bytes(3), one);
    EXPECT_EQ(bytes(1), three);
    EXPECT_EQ(e().saves.latestSave, 3);
    EXPECT_EQ(kit::settingsReadInt(e().kit.settings, "Software\\Test\\Game", "LATEST_SAVE", 0), 3);
    // Moved back, source and target the other way round: the latest save moves with its file.
    ASSERT_TRUE(screens::moveSaveSlot(e(), 1, 3));
    EXPECT_EQ(bytes(1), one);
    EXPECT_EQ(e().saves.latestSave, 1);
    // A file under the swap's temporary name is never written over: the swap is refused.
    kit::writeWholeFile(data::slotSwapPath(e().saves.saveFolder, 1, 3), std::string("kept"));
    EXPECT_FALSE(screens::moveSaveSlot(e(), 1, 3));
    EXPECT_EQ(bytes(1), one);
    EXPECT_EQ(bytes(3), three);
}

// A swap cut short by a crash, at each point between its three renames, is
// put right at the next start: both slots hold a save again and no save is lost.
TEST(SlotSwapRecovery, ASwapCutShortIsPutRightAtEveryStep) {
    kit::TempDirectory temp;
    const std::string folder = kit::tempDirectoryPath(temp);
    auto path = [&](int slot) { return folder + "/" + data::slotFileName(slot); };
    auto read = [&](const std::string& p) {
        std::string text;
        return kit::readWholeFile(p, text) ? text : std::string("(none)");
    };
    struct Case {
        const char* step;
        const char *from, *to, *swap;        // the files as the crash left them
        const char *fromAfter, *toAfter;     // slot 1 and slot 3 after recovery
        bool swapKept;
    };
    const Case cases[] = {
        {"after to -> swap", "one", nullptr, "three", "one", "three", false},   // taken back
        {"after from -> to", nullptr, "one", "three", "three", "one", false},  // finished
        {"both slots present", "one", "three", "stray", "one", "three", true},  // left alone
    };
    for (const Case& c : cases) {
        for (int slot : {1, 3}) kit::removeFile(path(slot));
        std::string swap = data::slotSwapPath(folder, 1, 3);
        if (c.from) kit::writeWholeFile(path(1), std::string(c.from));
        if (c.to) kit::writeWholeFile(path(3), std::string(c.to));
        kit::writeWholeFile(swap, std::string(c.swap));
        std::vector<std::string> said = data::recoverSlotSwaps(folder);
        EXPECT_EQ(said.size(), 1u) << c.step;
        EXPECT_EQ(read(path(1)), c.fromAfter) << c.step;
        EXPECT_EQ(read(path(3)), c.toAfter) << c.step;
        EXPECT_EQ(kit::pathKind(swap) == kit::PathKind::Regular, c.swapKept) << c.step;
        kit::removeFile(swap);
    }
    // Names that only look like a swap file are not touched.
    kit::writeWholeFile(folder + "/.save03.sav.from01.swapX", std::string("x"));
    kit::writeWholeFile(folder + "/.save3.sav.from1.swap", std::string("x"));
    EXPECT_TRUE(data::recoverSlotSwaps(folder).empty());
    kit::removeTempDirectory(temp);
}

// A slot file that cannot be a save shows as damaged; the load screen still
// offers it, a load is refused with the game going on, and it can be deleted.
TEST_F(SaveScreenTest, ADamagedSlotShowsAsDamagedIsRefusedAndCanBeDeleted) {
    save(1, 11);
    e().banks.V[1] = 5;
    kit::writeWholeFile(screens::slotPath(e(), 2), std::string("not a save"));
    screens::openLoadScreen(e(), true);
    ASSERT_EQ(e().dispatch.overlay, engine::kOverlaySaveLoad);
    EXPECT_FALSE(e().saveScreen.slotDamaged[0]);
    EXPECT_TRUE(e().saveScreen.slotDamaged[1]);
    clickAt(150, 110);   // box 1: slot 2
    EXPECT_EQ(e().dispatch.panelKind, engine::kPanelLoadSlot);
    answerYes();
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlaySaveLoad);   // still open
    EXPECT_EQ(e().banks.V[1], 5);                               // the game as it was
    EXPECT_FALSE(e().errors.errors.empty());
    clickAt(310, 10);    // delete
    clickAt(150, 110);
    EXPECT_EQ(e().dispatch.panelKind, engine::kPanelDeleteSlot);
    answerYes();
    EXPECT_FALSE(std::filesystem::exists(screens::slotPath(e(), 2)));
    EXPECT_FALSE(e().saves.slotExists[1]);
    EXPECT_TRUE(std::filesystem::exists(screens::slotPath(e(), 1)));
    // The good slot loads and closes the screen.
    clickAt(50, 110);
    answerYes();
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayNone);
    EXPECT_EQ(e().banks.V[1], 11);
}

// The pages: the page buttons, the next page after the last, the quick-save
// page that takes no normal save, and a load screen without saves where no
// box reacts to the pointer.
TEST_F(SaveScreenTest, PagesTheQuickSavePageAndAnEmptyLoadScreen) {
    auto& st = e().settings;
    st.savePages = 3;
    st.quickSavePage = 3;
    st.pageButtonX = 0;
    st.pageButtonY = 40;
    st.pageButtonStepX = 50;
    st.pageButtonWidth = 40;
    st.pageButtonHeight = 20;
    st.prevPageButtonRect = {400, 0, 440, 20, true, ""};
    st.nextPageButtonRect = {450, 0, 490, 20, true, ""};
    screens::openLoadScreen(e(), true);
    for (int box = 0; box < 4; ++box) {
        e().dispatch.mouseX = screens::slotBoxPlace(st, box).x + 5;
        e().dispatch.mouseY = screens::slotBoxPlace(st, box).y + 5;
        screens::saveScreenHover(e());
        EXPECT_EQ(e().saveScreen.hoverCode, 0) << box;
        clickAt(e().dispatch.mouseX, e().dispatch.mouseY);
        EXPECT_EQ(e().dispatch.panelKind, engine::kPanelNone) << box;
    }
    screens::closeSaveScreen(e());
    screens::openSaveScreen(e(), true);
    clickAt(110, 50);   // page button 3: the quick-save page
    EXPECT_EQ(e().saveScreen.currentPage, 2);
    EXPECT_EQ(e().saveScreen.savePageMemory, 0);   // a ring page is not remembered for saving
    EXPECT_EQ(e().saveScreen.loadPageMemory, 2);
    clickAt(10, 110);
    EXPECT_EQ(e().dispatch.panelKind, engine::kPanelNoNormalSaves);
    screens::closePanel(e());
    EXPECT_FALSE(std::filesystem::exists(screens::slotPath(e(), 9)));
    clickAt(460, 10);   // next page from the last: the first
    EXPECT_EQ(e().saveScreen.currentPage, 0);
    clickAt(410, 10);   // previous page from the first: the last
    EXPECT_EQ(e().saveScreen.currentPage, 2);
}

}  // namespace
