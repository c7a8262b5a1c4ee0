// The viewers as a player meets them: a picture gallery with locked and seen
// items and its full-screen view, the track selector and music buttons (heard
// in the mix), a scene replay and its return, seen marks kept in save00.sav
// from one run to the next, and a damaged "_view".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/system_data_file.h"
#include "game_harness.h"
#include "kit/files.h"
#include "kit/png_io.h"
#include "kit/wav_io.h"

namespace {

constexpr int kBar = 22;   // the menu bar above the game area in the windowed mode

kit::Image solid(int w, int h, uint32_t colour) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

// Vertical stripes, each `width` pixels wide, in the colours given.
kit::Image stripes(int w, int h, int width, const std::vector<uint32_t>& colours) {
    kit::Image image = kit::makeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.pixels[size_t(y) * size_t(w) + size_t(x)] = colours[size_t(x / width) % colours.size()];
    return image;
}

// Horizontal bands, each `height` pixels high.
kit::Image bands(int w, int h, int height, const std::vector<uint32_t>& colours) {
    kit::Image image = kit::makeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.pixels[size_t(y) * size_t(w) + size_t(x)] = colours[size_t(y / height) % colours.size()];
    return image;
}

const uint32_t kBase = kit::bgra(32, 32, 32), kSelected = kit::bgra(0, 0, 120), kHover = kit::bgra(0, 200, 0);
const uint32_t kRed = kit::bgra(200, 0, 0), kYellow = kit::bgra(200, 200, 0), kMagenta = kit::bgra(200, 0, 200);
const uint32_t kPlate = kit::bgra(90, 60, 30), kPlate2 = kit::bgra(0, 200, 200);
const uint32_t kA = kit::bgra(250, 0, 0), kB = kit::bgra(0, 250, 0), kC = kit::bgra(0, 0, 250), kD = kit::bgra(250, 250, 250);

// Viewer 1: a picture gallery (item 1 a "◎" picture twice the screen's width,
// item 2 never seen, item 3 a plain and a scrolling picture); viewer 2 scene
// replays; viewer 3 the music room; viewer 4 a gallery with "PLATE2".
const char kView[] =
    "#RULE\n#RULE_VIEWER\n"
    ":VIEW_0\n{\n"
    "TRACKS:600,100,TT1,TT2,TT3,TT4\n"
    "TR_LIMITED:4,50\n"
    "TR_PREV:600,60,640,90\nTR_NEXT:650,60,690,90\n"
    "M0:700,500,740,530\nM2:700,540,740,570\nM4:750,540,790,570\n"
    "}\n"
    ":VIEW_1\n{\nTYPE:0\nGRA:PAGE_BASE,PAGE_SEL,PAGE_HOV\n"
    "1:20,20\n2:220,20\n3:420,20\nTHM_SIZE:160,120\nPLATE:PLATE\n"
    "EXIT:20,540,120,580\nPLAY:140,540,240,580\nCAPTION:20,300\nSET:1\n}\n"
    "{\n1:T2,WIDE◎\n2:T3,Z1\n3:T1,P1,P2↑\n}\n"
    ":VIEW_2\n{\nTYPE:1\nGRA:PAGE_BASE,PAGE_SEL\n1:20,20\n2:220,20\nTHM_SIZE:160,120\nSET:1\n}\n"
    "{\n0:10,SCENE.PART,場面,T1\n0:11,NOSUCH,無い,T2\n}\n"
    ":VIEW_3\n{\nTYPE:3\nGRA:PAGE_BASE,PAGE_SEL\n1:20,20\n2:220,20\nTHM_SIZE:160,120\nSET:1\n}\n{\n}\n"
    ":VIEW_4\n{\nTYPE:0\nGRA:PAGE_BASE,PAGE_SEL,PAGE_HOV\n1:20,20\nTHM_SIZE:160,120\nPLATE2:PLATE2\n"
    "CAPTION:20,300\nSET:1\n}\n"
    "{\n0:T3,Q1,Q2,Q3\n}\n";

const char kIdle[] = "!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";

harness::GameSources galleryGame(const std::string& start) {
    harness::GameSources s;
    s.config = "screen_size_preset = 1\nmessage_font_size = 16\n";   // the captions need a rendered font
    s.scripts["_start"] = start + kIdle;
    s.scripts["_view"] = kView;
    s.scripts["scene"] = "!V7=1\n@RETURN\n:PART\n!V8=1\n!V9=S1\n@RETURN\n";
    s.pictures["PAGE_BASE"] = solid(800, 600, kBase);
    s.pictures["PAGE_SEL"] = solid(800, 600, kSelected);
    s.pictures["PAGE_HOV"] = solid(800, 600, kHover);
    // Thumbnails leave the right and bottom of the item's 160 x 120 rectangle
    // clear, where the hover picture shows.
    s.pictures["T1"] = solid(140, 100, kRed);
    s.pictures["T2"] = solid(140, 100, kYellow);
    s.pictures["T3"] = solid(140, 100, kMagenta);
    s.pictures["PLATE"] = solid(160, 120, kPlate);
    s.pictures["PLATE2"] = solid(160, 120, kPlate2);
    s.pictures["WIDE"] = stripes(1600, 1200, 400, {kA, kB, kC, kD});
    s.pictures["P1"] = solid(800, 600, kC);
    s.pictures["P2"] = bands(800, 1200, 300, {kA, kB, kC, kD});
    s.pictures["Z1"] = solid(800, 600, kD);
    for (const char* q : {"Q1", "Q2", "Q3"}) s.pictures[q] = solid(800, 600, kB);
    for (int k = 1; k <= 4; ++k) s.pictures["TT" + std::to_string(k)] = solid(100, 20, kit::bgra(uint8_t(60 * k), 0, 0));
    return s;
}

uint32_t at(const kit::Image& image, int x, int y) { return image.pixels[size_t(y) * size_t(image.width) + size_t(x)]; }

// Composited pictures come out a step darker (the blend divides by 256).
::testing::AssertionResult near(uint32_t got, uint32_t want) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
    return ::testing::AssertionSuccess();
}

struct Game {
    testing_support::TempDir dir;
    std::string path = dir.path.string();
    explicit Game(const std::string& start) { EXPECT_EQ(harness::buildGame(path, galleryGame(start)), ""); }
    // Runs to the last frame, with screenshots of the frames given.
    harness::GameRun play(int frames, const std::string& input, const std::vector<int>& shots = {},
                          std::vector<kit::Image>* images = nullptr, const std::string& extra = "") {
        std::string args = extra;
        for (int f : shots) args += " --screenshot " + std::to_string(f) + ":" + path + "/shot" + std::to_string(f) + ".png";
        harness::GameRun run = harness::runGame(path, frames, input, args);
        EXPECT_EQ(run.status, 0) << run.output;
        for (int f : shots) {
            kit::Image image;
            EXPECT_TRUE(kit::readPngFile(path + "/shot" + std::to_string(f) + ".png", image)) << f;
            if (images) images->push_back(image);
            if (const char* keep = std::getenv("GALLERY_SHOTS"))
                std::filesystem::copy_file(path + "/shot" + std::to_string(f) + ".png",
                                           std::string(keep) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::to_string(f) + ".png",
                                           std::filesystem::copy_options::overwrite_existing);
        }
        return run;
    }
};

std::string click(int frame, int x, int y, const char* kind = "click") {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n" +
           std::to_string(frame + 1) + " " + kind + " " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n";
}
std::string move(int frame, int x, int y) {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n";
}

TEST(GalleryRun, SeenItemsOpenFullScreenAndUnseenOnesStayLocked) {
    // Only P2 and WIDE were seen: without "PLATE2" item 3 counts P1 as seen too.
    Game game("@GRA_ENTRY P2\n@GRA_ENTRY wide\n@VIEWER 1\n");
    // 30: over the locked item 2; 32 a click on it; 40 over item 1.
    std::string input = move(30, 300, 80) + click(31, 300, 80) + move(40, 100, 80);
    std::vector<kit::Image> shots;
    harness::GameRun run = game.play(44, input, {35, 43}, &shots);
    ASSERT_TRUE(run.state.is_object()) << run.output;
    const auto& v = run.state["viewer"];
    EXPECT_EQ(run.state["gameMode"], 5);
    EXPECT_EQ(v["number"], 1);
    EXPECT_EQ(v["items"][0]["status"], 3);
    EXPECT_EQ(v["items"][1]["status"], 1);
    EXPECT_EQ(v["items"][2]["status"], 3);
    EXPECT_EQ(v["items"][2]["seen"], 2) << "P1 is marked seen with P2";
    EXPECT_EQ(v["totals"], nlohmann::json::array({3, 4}));
    EXPECT_EQ(v["bigView"], 0) << "the click on the locked item opened nothing";
    EXPECT_EQ(v["hoverCode"], 1);
    ASSERT_EQ(shots.size(), 2u);
    // The locked item shows its plate and no highlight; the seen ones their thumbnails.
    EXPECT_TRUE(near(at(shots[0], 300, 80), kPlate));
    EXPECT_TRUE(near(at(shots[0], 370, 130), kPlate));
    EXPECT_TRUE(near(at(shots[0], 100, 80), kYellow));
    EXPECT_TRUE(near(at(shots[0], 500, 80), kRed));
    EXPECT_TRUE(near(at(shots[0], 170, 130), kBase));
    // Hovered, item 1's rectangle comes from the hover picture (its thumbnail composited on it).
    EXPECT_TRUE(near(at(shots[1], 100, 80), kYellow));
    EXPECT_TRUE(near(at(shots[1], 170, 130), kHover));
    EXPECT_TRUE(near(at(shots[1], 10, 10), kBase));
}

TEST(GalleryRun, AWidePictureZoomsWithTheWheelAndAScrollingPictureFollowsThePointer) {
    Game game("@GRA_ENTRY P2\n@GRA_ENTRY WIDE\n@VIEWER 1\n");
    // 31 click item 1: "WIDE◎" at zoom 500. 50 a notch forward (no smaller),
    // 60 and 62 two notches back: 700.
    std::string zoom = move(30, 100, 80) + click(31, 100, 80) + "50 wheel 1\n";
    std::vector<kit::Image> shots;
    harness::GameRun run = game.play(56, zoom, {55}, &shots);
    EXPECT_EQ(run.state["viewer"]["bigView"], 1);
    EXPECT_EQ(run.state["viewer"]["zoom"], 500);
    // Fitted to the width: the four stripes of 400 pixels fill the screen 200 each.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 150, 300), kA);
    EXPECT_EQ(at(shots[0], 250, 300), kB);
    EXPECT_EQ(at(shots[0], 750, 590), kD);
    shots.clear();
    run = game.play(70, zoom + "60 wheel -1\n62 wheel -1\n", {68}, &shots);
    EXPECT_EQ(run.state["viewer"]["zoom"], 700);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 150, 300), kB) << "at 700 the first stripe ends at x 120";
    // A right click leaves the view; item 3 shows P1, then the scrolling P2
    // from its bottom; the pointer, 50 above the centre, scrolls it down.
    shots.clear();
    std::string item3 = zoom + click(70, 100, 80, "rclick") + move(80, 500, 80) + click(81, 500, 80) + click(110, 400, 300);
    run = game.play(150, item3, {100, 113, 149}, &shots);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(at(shots[0], 400, 300), kC) << "P1 at full size";
    EXPECT_EQ(at(shots[1], 400, 590), kD) << "P2 starts at its bottom band";
    EXPECT_EQ(at(shots[2], 400, 10), kB) << "and has scrolled up towards its top";
    EXPECT_EQ(run.state["viewer"]["direction"], 1);
}

TEST(GalleryRun, PartlySeenItemsWearPlate2AndCountInTheCaption) {
    Game game("@GRA_ENTRY Q1\n@VIEWER 4\n");
    std::vector<kit::Image> shots;
    harness::GameRun run = game.play(40, move(30, 100, 80), {25, 38}, &shots);
    const auto& item = run.state["viewer"]["items"][0];
    EXPECT_EQ(run.state["viewer"]["hoverCode"], 1);
    EXPECT_EQ(item["status"], 2);
    EXPECT_EQ(item["seen"], 1);
    EXPECT_EQ(item["pictures"], 3);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(near(at(shots[0], 100, 80), kPlate2));
    // The caption "1 / 3" at (20, 300) appears with the hover.
    auto lit = [](const kit::Image& image) {
        int n = 0;
        for (int y = 300; y < 330; ++y)
            for (int x = 20; x < 120; ++x) n += at(image, x, y) != kBase;
        return n;
    };
    EXPECT_EQ(lit(shots[0]), 0);
    EXPECT_GT(lit(shots[1]), 20) << run.output;
}

// ---- Music

// Track k is a sine of 200 + 200 k Hz, so the mix says which one plays.
void addTracks(const std::string& dir) {
    auto q = testing_support::shellQuote;
    std::string packed;
    for (int k = 1; k <= 4; ++k) {
        kit::PcmAudio a;
        a.rate = 48000;
        a.channels = 2;
        for (int i = 0; i < a.rate * 4; ++i) {
            auto s = int16_t(8000 * std::sin(2 * M_PI * (200 + 200 * k) * i / a.rate));
            a.samples.push_back(s);
            a.samples.push_back(s);
        }
        std::string wav = dir + "/t" + std::to_string(k) + ".wav", wady = dir + "/M0" + std::to_string(k) + ".wady";
        ASSERT_TRUE(kit::writeWholeFile(wav, kit::writeWav(a)));
        auto r = testing_support::runCommand(harness::tool() + " wady encode " + q(wav) + " -o " + q(wady));
        ASSERT_EQ(r.status, 0) << r.output;
        packed += " " + q(wady);
    }
    auto r = testing_support::runCommand(harness::tool() + " pack music " + q(dir + "/ob_bgm.orb") + packed);
    ASSERT_EQ(r.status, 0) << r.output;
}

// The frequency of the left channel over frames [from, to) of 16 ms.
double frequency(const std::vector<int16_t>& left, int from, int to) {
    size_t a = size_t(from) * 768, b = std::min(left.size(), size_t(to) * 768);
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i) crossings += (left[i - 1] < 0) != (left[i] < 0);
    return b > a ? crossings / 2.0 / (double(b - a) / 48000) : 0;
}

double rms(const std::vector<int16_t>& left, int from, int to) {
    size_t a = size_t(from) * 768, b = std::min(left.size(), size_t(to) * 768);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(left[i]) * left[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

std::vector<int16_t> leftChannel(const std::string& wav) {
    std::vector<uint8_t> bytes;
    kit::PcmAudio a;
    std::string why;
    EXPECT_TRUE(kit::readWholeFile(wav, bytes));
    EXPECT_TRUE(kit::readWav(bytes.data(), bytes.size(), a, why)) << why;
    std::vector<int16_t> left;
    for (size_t i = 0; i < a.samples.size(); i += 2) left.push_back(a.samples[i]);
    return left;
}

TEST(GalleryRun, TrackButtonsSkipLockedTracksAndPlayToggles) {
    Game game("!G90=255\n!G91=255\n@VIEWER 1\n");
    addTracks(game.path);
    // TR_NEXT at 30, 70, 110 plays tracks 1-3; at 150 track 4 is locked: track 1.
    // PLAY at 190 stops it, at 230 plays the current track again. (The mix
    // follows a button some ten frames later.)
    std::string input = click(29, 670, 75) + click(69, 670, 75) + click(109, 670, 75) + click(149, 670, 75) +
                        click(189, 190, 560) + click(229, 190, 560);
    std::string wav = game.dir / "mix.wav";
    harness::GameRun run = game.play(270, input, {}, nullptr, "--audio-out " + testing_support::shellQuote(wav));
    EXPECT_EQ(run.state["viewer"]["currentTrack"], 1);
    std::vector<int16_t> left = leftChannel(wav);
    struct Window {
        int from, to;
        double hz;
    };
    for (const Window& w : {Window{45, 65, 400}, Window{85, 105, 600}, Window{125, 145, 800}, Window{165, 185, 400},
                            Window{212, 228, 0}, Window{250, 268, 400}}) {
        if (w.hz == 0) EXPECT_LT(rms(left, w.from, w.to), 50) << "frames " << w.from << "-" << w.to;
        else EXPECT_NEAR(frequency(left, w.from, w.to), w.hz, 15) << "frames " << w.from << "-" << w.to;
    }
}

TEST(GalleryRun, TheMusicRoomPlaysItsItemsAndARightClickFadesOutAndCloses) {
    Game game("!G90=255\n!G91=255\n@VIEWER 3\n");
    addTracks(game.path);
    std::string input = click(29, 300, 80) + click(99, 10, 10, "rclick");
    std::string wav = game.dir / "mix.wav";
    harness::GameRun run = game.play(200, input, {}, nullptr, "--audio-out " + testing_support::shellQuote(wav));
    EXPECT_EQ(run.state["gameMode"], 1);
    EXPECT_FALSE(run.state["viewer"]["open"].get<bool>());
    EXPECT_EQ(run.state["banks"]["V"][1], 1) << "the scenario goes on after VIEWER";
    EXPECT_EQ(run.state["banks"]["S"][1], 0);
    std::vector<int16_t> left = leftChannel(wav);
    EXPECT_NEAR(frequency(left, 50, 95), 600, 15) << "item 2 plays music 2";
    EXPECT_LT(rms(left, 170, 199), 50) << "faded out";
}

// ---- Replay

TEST(GalleryRun, AReplayRunsTheSceneFromItsLabelAndComesBackToTheViewer) {
    Game game("@FLAGSET E,10,11,1\n@VIEWER 2\n");
    // 31: the scene whose script does not exist: reported, the viewer stays.
    // 41: SCENE.PART: called, from the label; its RETURN ends the replay.
    std::string input = click(30, 300, 80) + click(40, 100, 80);
    harness::GameRun run = game.play(36, input);
    EXPECT_EQ(run.state["gameMode"], 5);
    EXPECT_EQ(run.state["banks"]["S"][1], 0);
    auto errors = harness::errorTexts(run);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "scene replay: script NOSUCH not found"), errors.end())
        << run.output;
    // The replay fades in from black over 64 frames before the scene runs.
    run = game.play(160, input);
    const auto& V = run.state["banks"]["V"];
    EXPECT_EQ(V[8], 1);
    EXPECT_EQ(V[9], 2) << "S1 is 2 while the scene plays";
    EXPECT_EQ(V[7], 0) << "the scene started at its label";
    EXPECT_EQ(run.state["gameMode"], 5);
    EXPECT_EQ(run.state["viewer"]["number"], 2);
    EXPECT_EQ(run.state["banks"]["S"][1], 0);
    // "M0" opens the last viewer again; a right click then goes on after VIEWER.
    run = game.play(240, input + click(170, 720, 515) + click(200, 10, 10, "rclick"));
    EXPECT_EQ(run.state["gameMode"], 1);
    EXPECT_EQ(run.state["viewer"]["lastNumber"], 2);
    EXPECT_EQ(run.state["banks"]["V"][1], 1);
}

// ---- Seen marks across runs

TEST(GalleryRun, SeenMarksSurviveTheProgram) {
    testing_support::TempDir dir;
    std::string path = dir.path.string();
    auto run = [&](const std::string& start) {
        EXPECT_EQ(harness::buildGame(path, galleryGame(start)), "");
        harness::GameRun r = harness::runGame(path, 30);
        EXPECT_EQ(r.status, 0) << r.output;
        return r;
    };
    data::SystemData saved;
    // A name no gallery lists changes nothing.
    harness::GameRun first = run("@GRA_ENTRY NOWHERE\n");
    ASSERT_EQ(data::readSystemDataFile(path + "/save/save00.sav", saved), data::SystemDataRead::Read);
    EXPECT_TRUE(std::all_of(saved.seenMarks.begin(), saved.seenMarks.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(first.state["banks"]["E"][998], 0);
    // Shown as a background, P1 (third in the list: WIDE, Z1, P1, P2 ...) is seen.
    harness::GameRun second = run("@BG P1,0\n");
    ASSERT_EQ(data::readSystemDataFile(path + "/save/save00.sav", saved), data::SystemDataRead::Read);
    EXPECT_EQ(saved.seenMarks[0], 0x04);
    EXPECT_EQ(second.state["banks"]["E"][998], 1);
    // The next program opens the gallery with item 3 seen.
    harness::GameRun third = run("@VIEWER 1\n");
    EXPECT_EQ(third.state["viewer"]["items"][2]["status"], 3);
    EXPECT_EQ(third.state["viewer"]["items"][0]["status"], 1);
}

// ---- Damaged definitions

TEST(GalleryRun, ADamagedViewFileIsReportedWithItsLinesAndTheViewerStillWorks) {
    harness::GameSources s = galleryGame("@VIEWER 1\n");
    s.scripts["_view"] = "#RULE\n#RULE_VIEWER\n:VIEW_0\n{\nTRACKS:1,2\nWHAT:1\n}\n"
                         ":VIEW_1\n{\nTYPE:0\nGRA:NO_SUCH_PAGE,PAGE_SEL\n1:20,20\n77:5,5\nTHM_SIZE:160,x\nSET:50\n}\n"
                         "{\n0:T1,P1\n0:T2\n}\n{\n0:T3,Z1\n";   // the file ends inside a set
    testing_support::TempDir dir;
    ASSERT_EQ(harness::buildGame(dir.path.string(), s), "");
    harness::GameRun run = harness::runGame(dir.path.string(), 40, click(30, 30, 30) + click(35, 30, 30, "rclick"));
    EXPECT_EQ(run.status, 0) << run.output;
    auto errors = harness::errorTexts(run);
    auto has = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    for (const char* part : {"_view line 5:", "unknown key WHAT", "item 77 is outside 1-50", "field 2 is not a number",
                             "SET 50 is outside 0-40", "the item has no pictures", "GRA:NO_SUCH_PAGE"})
        EXPECT_TRUE(has(part)) << part << "\n" << run.output;
    EXPECT_EQ(run.state["gameMode"], 1) << "the right click closed the viewer";
}

}  // namespace
