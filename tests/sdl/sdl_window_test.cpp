// Opens the engine's real window, runs frames, clicks into it through the
// window system's event queue and saves a screenshot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "kit/png_io.h"
#include "game_harness.h"
#include "test_support.h"

namespace {

// A built game started in a real window from its own folder; the end stops
// the engine and goes back to the folder the test was in.
struct WindowRun {
    std::filesystem::path oldDir = std::filesystem::current_path();
    std::unique_ptr<Engine> e = std::make_unique<Engine>();
    bool started = false;
    WindowRun(const std::string& game, const std::string& registry, int32_t fixedClockMs = 0) {
        std::filesystem::current_path(game);
        kit::kitCreate(e->kit, kit::BackendKind::Sdl);
        if (fixedClockMs > 0) kit::kitUseFixedClock(e->kit, fixedClockMs);
        e->kit.settings.path = registry;
        started = engine::startEngine(*e);
    }
    ~WindowRun() {
        if (started) engine::stopEngine(*e);
        std::filesystem::current_path(oldDir);
    }
};

// A game of one idle loop with the given installation text.
harness::GameSources idleGame(const std::string& config) {
    harness::GameSources sources;
    sources.config = config;
    sources.scripts["_start"] = ":IDLE\n@VSYNC\n@GO IDLE\n";
    return sources;
}

TEST(SdlWindow, OpensAtTheConfiguredSizeAndTakesAClick) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    ASSERT_EQ(harness::buildGame(game, idleGame("screen_size_preset = 1\nwindowCaption = \"窓のテスト\"\nwindowSizeMode = 1\n")), "");
    WindowRun run(game, dir / "registry.ini");
    ASSERT_TRUE(run.started);
    Engine* e = run.e.get();

    int32_t width = 0, height = 0;
    std::string caption;
    // The window menu's bar lies above the 800 x 600 game area.
    kit::kitDescribeWindow(e->kit, width, height, caption);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600 + kit::kMenuBarHeight);
    EXPECT_EQ(caption, "窓のテスト");

    for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine::runFrame(*e));
    e->dispatch.waitState = engine::kWaitClick;

    // A real button press and release through SDL's queue, inside the game area.
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = SDL_GetWindowID(window);
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 300;
    press.button.y = 200 + kit::kMenuBarHeight;
    SDL_PushEvent(&press);
    ASSERT_TRUE(engine::runFrame(*e));   // the frame's message processing takes the event
    ASSERT_TRUE(engine::runFrame(*e));   // the next frame's input pump routes it
    EXPECT_EQ(e->dispatch.mouseX, 300);
    EXPECT_EQ(e->dispatch.mouseY, 200);
    EXPECT_EQ(e->banks.S[5], 1);
    EXPECT_EQ(e->dispatch.waitState, engine::kWaitNone);   // the click ended the wait
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    SDL_PushEvent(&release);
    ASSERT_TRUE(engine::runFrame(*e));
    ASSERT_TRUE(engine::runFrame(*e));
    EXPECT_EQ(e->banks.S[5], 0);

    std::string shot = dir / "window.png";
    ASSERT_TRUE(kit::writePngFile(kit::kitBackBuffer(e->kit), shot));
    kit::Image back;
    ASSERT_TRUE(kit::readPngFile(shot, back));
    EXPECT_EQ(back.width, 800);
    EXPECT_EQ(back.height, 600);

    // The window menu is drawn as a bar above the game area; clicks on it choose items.
    ASSERT_TRUE(engine::runFrame(*e));
    kit::Image shown;
    if (kit::kitCaptureWindow(e->kit, shown)) {   // some renderers cannot read back
        kit::writePngFile(shown, dir / "window-with-menu.png");
        EXPECT_EQ(shown.height, 600 + kit::kMenuBarHeight);
        EXPECT_EQ(shown.row(2)[shown.width - 3] & 0xFFFFFF, 0xECECECu);   // the bar
        EXPECT_EQ(shown.row(kit::kMenuBarHeight + 10)[10] & 0xFFFFFF, 0u);   // the black game area
    }
    const char* settings = "\xC9\xE8\xB6\xA8";   // 设定
    size_t item = 0;
    while (item + 1 < e->kit.menu.items.size() && e->kit.menu.items[item].text != settings) ++item;
    int32_t left = 0, right = 0;
    kit::menuItemSpan(e->kit.menu, item, left, right);
    press.button.x = left + 4;
    press.button.y = 5;
    SDL_PushEvent(&press);
    ASSERT_TRUE(engine::runFrame(*e));
    EXPECT_LT(e->kit.input.mouseY, 0);
    EXPECT_TRUE(kit::menuTakeSelected(e->kit.menu, settings));
    release.button.x = left + 4;
    release.button.y = 5;
    SDL_PushEvent(&release);
    ASSERT_TRUE(engine::runFrame(*e));
    if (const char* keep = std::getenv("ORBE_KEEP_SCREENSHOTS")) {
        std::error_code ec;
        std::filesystem::copy_file(dir / "window-with-menu.png", std::string(keep) + "/window-with-menu.png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }

    // Moving the pointer moves the system pointer in the window, below the menu
    // bar, and the input copy says so at once and after the window's report.
    kit::kitMovePointer(e->kit, 120, 80);
    EXPECT_EQ(e->kit.input.mouseX, 120);
    EXPECT_EQ(e->kit.input.mouseY, 80);
    ASSERT_TRUE(engine::runFrame(*e));
    ASSERT_TRUE(engine::runFrame(*e));
    int pointerX = 0, pointerY = 0;
    SDL_GetMouseState(&pointerX, &pointerY);
    EXPECT_EQ(pointerX, 120);
    EXPECT_EQ(pointerY, 80 + kit::kMenuBarHeight);
    EXPECT_EQ(e->kit.input.mouseX, 120);
    EXPECT_EQ(e->kit.input.mouseY, 80);
    EXPECT_EQ(e->dispatch.mouseX, 120);

    // Closing the window ends the loop before that frame is presented.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int32_t before = e->clock.frameCounter;
    EXPECT_FALSE(engine::runFrame(*e));
    EXPECT_EQ(e->clock.frameCounter, before);
}

// The same scene composed by the headless backend and in a real window gives the same pixels.
TEST(SdlWindow, ComposedSceneIsTheSameAsHeadless) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    harness::GameSources sources;
    sources.scripts["_start"] =
        "@BG BG,0\n@SPR CHARA,CHARA,0\n@OBJ_SET 0,GLOW,300,100\n@OVR S8008,0\n:IDLE\n@VSYNC\n@GO IDLE\n";
    kit::Image bg = kit::makeImage(800, 600), chara = kit::makeImage(200, 400), glow = kit::makeImage(64, 64);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) bg.row(y)[x] = kit::bgra(uint8_t(x), uint8_t(y), uint8_t(x ^ y));
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 200; ++x) chara.row(y)[x] = kit::bgra(200, uint8_t(y / 2), 40, uint8_t((x * 255) / 199));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) glow.row(y)[x] = kit::bgra(255, 255, 255, uint8_t(x * 4));
    sources.pictures = {{"BG", bg}, {"CHARA", chara}, {"GLOW", glow}};
    ASSERT_EQ(harness::buildGame(game, sources), "");
    std::string shot = dir / "headless.png";
    auto run = harness::runGame(game, 12, "", "--screenshot last:" + shot);
    kit::Image headless;
    ASSERT_TRUE(kit::readPngFile(shot, headless)) << run.output;

    WindowRun window(game, dir / "registry.ini", 16);
    ASSERT_TRUE(window.started);
    Engine* e = window.e.get();
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(engine::runFrame(*e));
    const kit::Image& back = kit::kitBackBuffer(e->kit);
    ASSERT_EQ(back.width, headless.width);
    ASSERT_EQ(back.height, headless.height);
    int differing = 0;
    for (size_t i = 0; i < back.pixels.size(); ++i)
        differing += (back.pixels[i] & 0xFFFFFF) != (headless.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(back.pixels[300 * 800 + 400] & 0xFFFFFF, 0u);   // a scene, not a black screen
    kit::Image shown;
    if (kit::kitCaptureWindow(e->kit, shown) && shown.width == back.width && shown.height == back.height) {
        int differingShown = 0;
        for (size_t i = 0; i < back.pixels.size(); ++i)
            differingShown += (back.pixels[i] & 0xFFFFFF) != (shown.pixels[i] & 0xFFFFFF);
        EXPECT_EQ(differingShown, 0);   // the window shows the back buffer unchanged
    }
}

// An idle game draws no new frame, but the bar still shows each change of its
// own at the next frame: an item disabled, an item opened to its sub-items,
// and back; the labels are rendered again only for such a change.
TEST(SdlWindow, TheMenuBarShowsItsChangesWhileTheGameIsIdle) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    ASSERT_EQ(harness::buildGame(game, idleGame("screen_size_preset = 1\n")), "");
    WindowRun run(game, dir / "registry.ini");
    ASSERT_TRUE(run.started);
    Engine* e = run.e.get();
    kit::menuClear(e->kit.menu);
    kit::menuAddItem(e->kit.menu, "FILE", kit::Encoding::Cp932);
    kit::menuAddSubItem(e->kit.menu, "FILE", "OPEN", kit::Encoding::Cp932);
    kit::menuAddItem(e->kit.menu, "HELP", kit::Encoding::Cp932);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine::runFrame(*e));
    // The bar's pixels as the window shows them after one more frame.
    auto bar = [&] {
        EXPECT_TRUE(engine::runFrame(*e));
        kit::Image shown;
        std::vector<uint32_t> pixels;
        if (!kit::kitCaptureWindow(e->kit, shown)) return pixels;
        for (int32_t y = 0; y < kit::kMenuBarHeight; ++y) pixels.insert(pixels.end(), shown.row(y), shown.row(y) + shown.width);
        return pixels;
    };
    std::vector<uint32_t> plain = bar();
    if (plain.empty()) GTEST_SKIP() << "this renderer cannot read the window back";
    EXPECT_EQ(bar(), plain) << "an idle frame leaves the bar as it was";
    kit::menuEnableItem(e->kit.menu, "HELP", false);
    std::vector<uint32_t> disabled = bar();
    EXPECT_NE(disabled, plain) << "a disabled item is drawn grey at once";
    kit::menuEnableItem(e->kit.menu, "HELP", true);
    EXPECT_EQ(bar(), plain);
    e->kit.menu.openItem = "FILE";
    std::vector<uint32_t> opened = bar();
    EXPECT_NE(opened, plain) << "an opened item shows its sub-items at once";
    EXPECT_NE(opened, disabled);
    kit::menuCloseOpenItem(e->kit.menu);
    EXPECT_EQ(bar(), plain);
}

// A small object moving over a picture changes a box of the frame at a time,
// and the window copies only that box: what the window shows must still be
// the whole back buffer, frame after frame, also after the bar changed.
TEST(SdlWindow, AMovingObjectIsShownExactlyFrameByFrame) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    harness::GameSources sources;
    sources.scripts["_start"] =
        "@BG BG,0\n@OBJ_SET 0,GLOW,300,100\n!V1=300\n:MOVE\n!V1=V1+4\n@OBJ 0,V1,100\n@VSYNC\n@GO MOVE\n";
    kit::Image bg = kit::makeImage(800, 600), glow = kit::makeImage(48, 48);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) bg.row(y)[x] = kit::bgra(uint8_t(x), uint8_t(y), uint8_t(x ^ y));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) glow.row(y)[x] = kit::bgra(255, uint8_t(x * 5), 40, uint8_t(128 + y));
    sources.pictures = {{"BG", bg}, {"GLOW", glow}};
    ASSERT_EQ(harness::buildGame(game, sources), "");
    WindowRun window(game, dir / "registry.ini", 16);
    ASSERT_TRUE(window.started);
    Engine* e = window.e.get();
    int32_t firstX = -1;
    for (int frame = 0; frame < 24; ++frame) {
        if (frame == 12) kit::menuEnableItem(e->kit.menu, e->kit.menu.items.front().text, false);
        ASSERT_TRUE(engine::runFrame(*e));
        if (frame < 4) continue;   // the picture and the object come first
        if (firstX < 0) firstX = e->banks.V[1];
        kit::Image shown;
        if (!kit::kitCaptureWindow(e->kit, shown)) GTEST_SKIP() << "this renderer cannot read the window back";
        const kit::Image& back = kit::kitBackBuffer(e->kit);
        ASSERT_EQ(shown.height, back.height + kit::kMenuBarHeight);
        int differing = 0;
        for (int32_t y = 0; y < back.height; ++y)
            for (int32_t x = 0; x < back.width; ++x)
                differing += (shown.row(y + kit::kMenuBarHeight)[x] & 0xFFFFFF) != (back.row(y)[x] & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    EXPECT_GT(e->banks.V[1], firstX + 40) << "the object moved";
}

}  // namespace
