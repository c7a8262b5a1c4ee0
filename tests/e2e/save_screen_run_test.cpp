// The save and load screens as a player meets them: scripted clicks open the
// screen from the window menu, save into a slot box, page, and load; the
// screenshots show what the boxes hold.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_harness.h"
#include "kit/files.h"
#include "kit/png_io.h"

namespace {

constexpr int kBar = 22;   // the menu bar above the game area in the windowed mode
// The window menu: "结束" 0-59, "保存" 60-119, "载入" 120-179.
const std::string kMenuSave = "click 90 10\n", kMenuLoad = "click 150 10\n";
// The panel without pictures: its yes button.
constexpr int kYesX = 270, kYesY = 345 + kBar;
constexpr uint32_t kRoom = 0x208040;   // the scene's background colour

kit::Image solid(int w, int h, uint32_t colour) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

// Four boxes a page (two columns, two rows), three pages, the third keeping
// quick saves; thumbnails of 40 x 30 inside the boxes.
harness::GameSources saveGame() {
    harness::GameSources s;
    s.config = "screen_size_preset = 1\nmessage_font_size = 24\ntext_mode = 1\n"
               "message_window_geometry = 26,34,25,3,760,170,20,420,700,110,30,46\n"
               "registryKey = \"SaveRun\"\nregistrySection = \"Game\"\n"
               "thumbWidth = 40\nthumbHeight = 30\nthumbInSlot = 1\nthumbX = 150\nthumbY = 5\n"
               "slotColumns = 2\nslotRows = 2\nsavePages = 3\nquickSavePage = 3\n"
               "slotWidth = 200\nslotHeight = 80\nslotOriginX = 50\nslotOriginY = 100\n"
               "slotStepX = 250\nslotStepY = 100\n"
               "dateX = 8\ndateY = 4\ntimeX = 8\ntimeY = 24\ncommentX = 100\ncommentY = 44\n"
               "pageButtonX = 50\npageButtonY = 20\npageButtonStepX = 60\n"
               "pageButtonWidth = 50\npageButtonHeight = 30\n"
               "deleteButtonRect = 600,20,680,50\ncloseButtonRect = 700,20,780,50\n"
               "copyButtonRect = 600,440,680,480\nmoveButtonRect = 700,440,780,480\n"
               "prevPageButtonRect = 600,500,680,540\nnextPageButtonRect = 700,500,780,540\n";
    // Three pages to click through; the title is the saves' comment.
    s.scripts["_start"] = "!S1=1\n@SAVECTRL 0\n@TITLE A\\NB\n@BG ROOM,0\n@WIN_OPEN 0\n"
                          "!V1=1\n一頁目\n\\\n!V1=2\n二頁目\n\\\n!V1=3\n三頁目\n\\\n"
                          ":IDLE\n@VSYNC\n@GO IDLE\n";
    s.pictures["ROOM"] = solid(800, 600, 0xFF000000u | kRoom);
    kit::Image veil = solid(800, 600, kit::bgra(0, 0, 40, 160));
    kit::Image lit = veil;
    kit::fillBox(lit, 0, 0, 800, 60, kit::bgra(200, 0, 0, 255));   // the page buttons' row lit
    for (const char* mode : {"SV", "LD"}) {
        s.pictures[std::string("SYS_") + mode + "1"] = veil;
        s.pictures[std::string("SYS_") + mode + "2"] = lit;
    }
    s.pictures["SYS_SV3"] = solid(200, 80, kit::bgra(60, 60, 60));
    s.pictures["SYS_SV4"] = solid(200, 80, kit::bgra(90, 90, 140));
    return s;
}

std::string at(int frame, const std::string& event) { return std::to_string(frame) + " " + event; }
std::string click(int frame, int x, int y) { return at(frame, "click " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n"); }
// Box i of the page at its middle, in game coordinates.
int boxX(int i) { return 50 + (i % 2) * 250 + 100; }
int boxY(int i) { return 100 + (i / 2) * 100 + 40; }

struct Played {
    harness::GameRun run;
    std::vector<kit::Image> shots;
};

Played play(const std::string& game, int frames, const std::string& input, const std::vector<int>& shotFrames) {
    Played r;
    std::string args;
    for (int frame : shotFrames)
        args += " --screenshot " + std::to_string(frame) + ":" + game + "/shot" + std::to_string(frame) + ".png";
    r.run = harness::runGame(game, frames, input, args);
    EXPECT_TRUE(r.run.state.is_object()) << r.run.output;
    for (int frame : shotFrames) {
        kit::Image image;
        kit::readPngFile(game + "/shot" + std::to_string(frame) + ".png", image);
        r.shots.push_back(std::move(image));
    }
    return r;
}

uint32_t pixel(const kit::Image& image, int x, int y) { return image.row(y)[x] & 0xFFFFFF; }

// Pixels of the save screen's text colour (yellow) inside a rectangle.
int yellowPixels(const kit::Image& image, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            uint32_t p = pixel(image, x, y);
            if (((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) < 100) ++count;
        }
    return count;
}

// The third box saves into slot 3 (save03.sav) at once; its box then shows the
// date, the time, the two lines of the comment "A\NB" and the thumbnail of the
// scene. A later run that goes on a page and loads slot 3 is back where the
// save was made: the same banks and the same picture.
TEST(SaveScreenRun, SavingIntoTheThirdBoxAndLoadingItBack) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, saveGame()), "");
    std::string saving = click(60, 400, 300) + at(180, kMenuSave) + click(190, boxX(2), boxY(2)) +
                         click(200, 700, 35);   // saved, then closed again
    Played saved = play(game, 260, saving, {195, 255});
    ASSERT_TRUE(std::filesystem::exists(game + "/save/save03.sav")) << saved.run.output;
    EXPECT_FALSE(std::filesystem::exists(game + "/save/save01.sav"));
    const kit::Image& box = saved.shots[0];
    // Box 2 at (50, 200): the date at 8,4 and the time at 8,24 in the save screen's yellow.
    EXPECT_GT(yellowPixels(box, 58, 204, 138, 220), 40);
    EXPECT_GT(yellowPixels(box, 58, 224, 122, 240), 30);
    // The comment's two lines at 100,44 and 100,65.
    EXPECT_GT(yellowPixels(box, 150, 244, 160, 260), 5);
    EXPECT_GT(yellowPixels(box, 150, 265, 160, 281), 5);
    // The thumbnail at 150,5: the scene's background, opaque over the box.
    EXPECT_EQ(pixel(box, 205, 210), kRoom);
    // The other boxes stay empty.
    EXPECT_EQ(yellowPixels(box, 58, 104, 138, 120), 0);

    // A later start goes one page further, opens the load screen and loads slot 3.
    std::string loading = click(60, 400, 300) + click(120, 400, 300) + at(220, kMenuLoad) +
                          click(230, boxX(2), boxY(2)) +
                          at(240, "click " + std::to_string(kYesX) + " " + std::to_string(kYesY) + "\n");
    Played loaded = play(game, 330, loading, {325});
    EXPECT_EQ(loaded.run.state["overlay"], 0);
    EXPECT_EQ(saved.run.state["banks"]["V"], loaded.run.state["banks"]["V"]);
    EXPECT_EQ(saved.run.state["banks"]["V"][1], 2);
    EXPECT_EQ(saved.run.state["script"], loaded.run.state["script"]);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(saved.run.state["banks"]["S"][i], loaded.run.state["banks"]["S"][i]) << "S" << i;
    ASSERT_EQ(saved.shots[1].pixels.size(), loaded.shots[0].pixels.size());
    EXPECT_TRUE(saved.shots[1].pixels == loaded.shots[0].pixels);
}

// On the quick-save page a click in the save screen shows the "CONFIRM_CANTSAVE"
// panel and writes nothing; the next-page button on the last page shows the first.
TEST(SaveScreenRun, TheQuickSavePageTakesNoSaveAndTheNextPageAfterTheLastIsTheFirst) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, saveGame()), "");
    std::string input = at(60, kMenuSave) + click(70, 50 + 2 * 60 + 10, 30) + click(80, boxX(0), boxY(0));
    Played refused = play(game, 100, input, {95});
    EXPECT_EQ(refused.run.state["panelKind"], 10);
    EXPECT_FALSE(std::filesystem::exists(game + "/save/save09.sav"));
    for (int slot = 1; slot <= 12; ++slot)   // the shared save00.sav only
        EXPECT_FALSE(std::filesystem::exists(game + "/save/save" + (slot < 10 ? "0" : "") + std::to_string(slot) + ".sav"));
    // Page 3, then next: the first page, where box 0 saves into slot 1.
    input = at(60, kMenuSave) + click(70, 50 + 2 * 60 + 10, 30) + click(80, 740, 520) + click(90, boxX(0), boxY(0));
    Played first = play(game, 100, input, {95});
    EXPECT_EQ(first.run.state["panelKind"], 0);
    EXPECT_TRUE(std::filesystem::exists(game + "/save/save01.sav")) << first.run.output;
    // The first page's button is lit: the highlight sheet's red, as blended over the game screen.
    EXPECT_EQ(pixel(first.shots[0], 60, 25), 0xC70000u);
    EXPECT_NE(pixel(first.shots[0], 180, 25), 0xC70000u);
}

}  // namespace
