// Screen modes in a real window under Xvfb (a 1920 x 1080 screen): full
// screen and back, the bars, CFG_SCR, a window resized by the player, scripted
// window clicks through SDL's queue, and a forced display scale with sharp
// scaling. What presenting costs is measured by bench/kit/window_present_bench.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "engine/install_settings.h"
#include "game_harness.h"
#include "kit/png_io.h"
#include "kit/settings_store.h"
#include "screens/screen_mode.h"
#include "test_support.h"

namespace {

const char kIdle[] = ":IDLE\n@VSYNC\n@GO IDLE\n";

kit::Image solid(int w, int h, uint32_t color) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), color);
    return image;
}

// Copies a picture where ORBE_KEEP_SCREENSHOTS asks, to look at it.
void keep(const kit::Image& image, const std::string& name) {
    if (const char* dir = std::getenv("ORBE_KEEP_SCREENSHOTS")) kit::writePngFile(image, std::string(dir) + "/" + name);
}

// One game, built and started in a real window in its own folder.
struct WindowedGame {
    testing_support::TempDir dir;
    std::filesystem::path oldDir = std::filesystem::current_path();
    std::unique_ptr<Engine> e = std::make_unique<Engine>();

    bool start(const harness::GameSources& sources) {
        std::string game = dir / "game";
        if (harness::buildGame(game, sources) != "") return false;
        std::filesystem::current_path(game);
        // Its own single-instance lock, so that other windowed tests may run beside it.
        setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
        kit::kitCreate(e->kit, kit::BackendKind::Sdl);
        e->kit.settings.path = dir / "registry.ini";
        return engine::startEngine(*e);
    }
    ~WindowedGame() { std::filesystem::current_path(oldDir); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(engine::runFrame(*e));
    }
    void size(int32_t& w, int32_t& h) {
        std::string caption;
        kit::kitDescribeWindow(e->kit, w, h, caption);
    }
    int32_t storedMode() {
        return kit::settingsReadInt(e->kit.settings, engine::gameKeySection(e->settings), "CFG_SCR", -1);
    }
    // Scripted input from now on: each line's frame counts from the current frame.
    void input(const std::vector<std::pair<int, std::string>>& lines) {
        std::string text;
        for (const auto& [after, line] : lines) text += std::to_string(e->clock.frameCounter + after) + " " + line + "\n";
        std::vector<kit::InputEvent> events;
        std::string error;
        ASSERT_TRUE(kit::parseInputScript(text, events, error)) << error;
        kit::kitSetInputScript(e->kit, events);
    }
};

uint32_t at(const kit::Image& image, int x, int y) { return image.pixels[size_t(y) * image.width + x] & 0xFFFFFF; }

TEST(ScreenModeWindow, FullScreenAndBackKeepsTheWindowAndStoresTheMode) {
    WindowedGame g;
    harness::GameSources sources;   // 800 x 600
    sources.scripts["_start"] = std::string("@BG GREEN,0\n") + kIdle;
    sources.pictures = {{"GREEN", solid(800, 600, kit::bgra(0, 200, 0))}};
    ASSERT_TRUE(g.start(sources));
    g.frames(5);
    int32_t w0, h0;
    g.size(w0, h0);
    EXPECT_EQ(w0, 800);
    EXPECT_EQ(h0, 600 + kit::kMenuBarHeight);

    ASSERT_EQ(screens::switchScreenMode(*g.e, screens::kScreenFull), 0);
    g.frames(5);
    int32_t w, h;
    g.size(w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    EXPECT_EQ(g.storedMode(), 1);
    // 800 x 600 keeps its own back buffer: no bars inside it; the window shows it
    // centred at 1.8 times with black left and right.
    EXPECT_EQ(kit::kitBackBufferWidth(g.e->kit), 800);
    EXPECT_EQ(g.e->composer.letterboxFlags, 0);
    EXPECT_EQ(screens::switchScreenMode(*g.e, screens::kScreenFull), 0);   // already there: nothing changes
    kit::Image shown;
    ASSERT_TRUE(kit::kitCaptureWindow(g.e->kit, shown));
    keep(shown, "full-screen-800x600.png");
    ASSERT_EQ(shown.width, 1920);
    ASSERT_EQ(shown.height, 1080);
    for (int x : {0, 100, 238, 1681, 1919}) EXPECT_EQ(at(shown, x, 540), 0u) << x;
    for (int x : {242, 960, 1677}) EXPECT_EQ(at(shown, x, 540), 0x00C800u) << x;
    EXPECT_EQ(at(shown, 960, 2), 0x00C800u);   // no bars above and below

    ASSERT_EQ(screens::switchScreenMode(*g.e, screens::kScreenWindow), 0);
    g.frames(5);
    g.size(w, h);
    EXPECT_EQ(w, w0);
    EXPECT_EQ(h, h0);
    EXPECT_EQ(g.storedMode(), 0);
    EXPECT_EQ(kit::kitBackBufferWidth(g.e->kit), 800);

    // Leaving the game in full screen goes back to the window and stores 1 for the next start.
    ASSERT_EQ(screens::switchScreenMode(*g.e, screens::kScreenFull), 0);
    g.frames(3);
    engine::stopEngine(*g.e);
    EXPECT_EQ(g.e->windowReport.width, w0);
    EXPECT_EQ(g.e->windowReport.height, h0);
    EXPECT_EQ(g.storedMode(), 1);
}

// Two choices of two plates each (500 x 40, gap 20) centred on the 1024 x 768
// screen: rows 324..363 and 384..423, columns 262..761.
TEST(ScreenModeWindow, ResizedAndFullScreenWindowsMapClicksAndBarsChooseNothing) {
    WindowedGame g;
    harness::GameSources sources;
    sources.config = "screen_size_preset = 2\n";
    sources.scripts["_start"] = std::string("!G62=1\n@BG GREY,0\n") +
                                "@SELECT\n{\n<Alpha\n!V10=1\n<Beta\n!V10=2\n}\n"
                                "@SELECT\n{\n<Gamma\n!V11=1\n<Delta\n!V11=2\n}\n" + kIdle;
    sources.pictures = {{"GREY", solid(1024, 768, kit::bgra(90, 90, 90))}};
    ASSERT_TRUE(g.start(sources));
    g.frames(4);
    // The player drags the frame to 1536 x 1152 for the game area (the menu bar above it).
    const int bar = kit::kMenuBarHeight;
    g.input({{0, "wsize 1536 " + std::to_string(1152 + bar)}, {4, "wmove 768 " + std::to_string(620 + bar)}});
    g.frames(8);
    EXPECT_DOUBLE_EQ(g.e->clock.windowScale, 1.5);
    EXPECT_EQ(g.e->dispatch.mouseX, 512);
    EXPECT_EQ(g.e->dispatch.mouseY, 413);
    g.input({{0, "wclick 768 " + std::to_string(620 + bar)}});
    g.frames(6);
    EXPECT_EQ(g.e->banks.V[10], 2);   // Beta
    kit::Image shown;
    if (kit::kitCaptureWindow(g.e->kit, shown)) keep(shown, "resized-1536x1152.png");

    // F11: full screen. The 1024 x 768 game sits in a larger back buffer with black bars.
    g.input({{0, "key f11"}});
    g.frames(6);
    ASSERT_EQ(g.e->settings.screenMode, screens::kScreenFull);
    int32_t ax = g.e->screenMode.gameAreaOffsetX, ay = g.e->screenMode.gameAreaOffsetY;
    int32_t bw = kit::kitBackBufferWidth(g.e->kit), bh = kit::kitBackBufferHeight(g.e->kit);
    EXPECT_EQ(ax, (bw - 1024) / 2);
    EXPECT_EQ(ay, bh > 768 ? (bh - 768) / 2 : 0);
    ASSERT_GT(ax, 0);
    const kit::Image& back = kit::kitBackBuffer(g.e->kit);
    EXPECT_EQ(at(back, ax - 1, bh / 2), 0u);           // the left bar
    EXPECT_EQ(at(back, bw - ax, bh / 2), 0u);          // the right bar
    EXPECT_EQ(at(back, ax + 2, ay + 2), 0x5A5A5Au);    // the game's corner
    ASSERT_TRUE(kit::kitCaptureWindow(g.e->kit, shown));
    keep(shown, "full-screen-1024x768.png");
    EXPECT_EQ(at(shown, 960, 540), at(back, bw / 2, bh / 2));

    // Window pixels of game (x, y), through the fit the window shows.
    kit::PresentRect fit = kit::kitPresentRect(g.e->kit);
    auto windowAt = [&](int32_t x, int32_t y) {
        int32_t px, py;
        kit::bufferToDrawable(fit, bw, bh, x + ax, y + ay, px, py);
        return std::to_string(px) + " " + std::to_string(py);
    };
    // On the plate's row but in the left bar: nothing; then on the second plate.
    g.input({{0, "wclick " + windowAt(-ax / 2, 400)}, {3, "wclick " + windowAt(512, 400)}});
    g.frames(2);
    EXPECT_LT(g.e->dispatch.mouseX, 0);
    EXPECT_EQ(g.e->banks.V[11], 0);
    EXPECT_EQ(g.e->dispatch.gameMode, 2);   // still choosing
    g.frames(6);
    EXPECT_EQ(g.e->dispatch.mouseX, 512);
    EXPECT_EQ(g.e->dispatch.mouseY, 400);
    EXPECT_EQ(g.e->banks.V[11], 2);   // Delta

    // Alt+Enter goes back to the window at the player's scale.
    g.input({{0, "keydown alt"}, {1, "key enter"}, {2, "keyup alt"}});
    g.frames(6);
    EXPECT_EQ(g.e->settings.screenMode, screens::kScreenWindow);
    int32_t w, h;
    g.size(w, h);
    EXPECT_EQ(w, 1536);
    EXPECT_EQ(h, 1152 + bar);
    engine::stopEngine(*g.e);
}

// ORBE_DISPLAY_SCALE=2 stands for a dense display: the window opens at twice
// the game's size and, with SHARP_SCALING, every game pixel is a 2 x 2 block.
TEST(ScreenModeWindow, ForcedDisplayScaleWithSharpScaling) {
    setenv("ORBE_DISPLAY_SCALE", "2", 1);
    WindowedGame g;
    harness::GameSources sources;
    sources.config = "screen_size_preset = 0\n";   // 640 x 480
    kit::Image checker = kit::makeImage(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) checker.row(y)[x] = (x + y) % 2 ? kit::bgra(255, 255, 255) : kit::bgra(0, 0, 255);
    sources.scripts["_start"] = std::string("@BG CHECKER,0\n") + kIdle;
    sources.pictures = {{"CHECKER", checker}};
    bool started = g.start(sources);
    unsetenv("ORBE_DISPLAY_SCALE");
    ASSERT_TRUE(started);
    kit::settingsWriteInt(g.e->kit.settings, engine::gameKeySection(g.e->settings), "SHARP_SCALING", 1);
    screens::applyScaleFilter(*g.e);
    g.frames(5);
    int32_t w, h;
    g.size(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 960 + kit::kMenuBarHeight);
    kit::Image shown;
    ASSERT_TRUE(kit::kitCaptureWindow(g.e->kit, shown));
    keep(shown, "display-scale-2-sharp.png");
    const kit::Image& back = kit::kitBackBuffer(g.e->kit);
    int wrong = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 200; x < 240; ++x)
            for (int d = 0; d < 4; ++d)
                wrong += at(shown, 2 * x + d % 2, kit::kMenuBarHeight + 2 * y + d / 2) != at(back, x, y);
    EXPECT_EQ(wrong, 0);
    g.input({{0, "wmove 201 " + std::to_string(kit::kMenuBarHeight + 101)}});
    g.frames(2);
    EXPECT_EQ(g.e->dispatch.mouseX, 100);
    EXPECT_EQ(g.e->dispatch.mouseY, 50);
    engine::stopEngine(*g.e);
}

}  // namespace
