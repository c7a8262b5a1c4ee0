#include <gtest/gtest.h>

#include <vector>

#include "graphics/image_helpers.h"
#include "graphics/transitions.h"
#include "kit/masked_draw.h"
#include "scene_fixture.h"

namespace {

using namespace graphics;
using scene::kBackground;

// The scene shows BG1; a transition then starts from that screen to a red one.
class Transitions : public scene::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        setBackground(e(), "BG1", 0);
        compose();
    }
    // Changes the background to red with the code and counts the composed
    // frames until the transition has ended; the progress after each frame.
    std::vector<int32_t> runTransition(int32_t code, int32_t framesToSkip = 0, int32_t limit = 400) {
        setBackground(e(), "SF00", code);
        std::vector<int32_t> progress;
        while (e().dispatch.transitionState != 0 && int32_t(progress.size()) < limit) {
            e().clock.framesToSkip = framesToSkip;
            compose();
            progress.push_back(e().transition.transitionProgress);
        }
        return progress;
    }
    static constexpr uint32_t kRed = 0xF00000;   // "SF00"
};

TEST_F(Transitions, EachKindOfCodeEndsInItsFrame) {
    struct Case {
        int32_t code, speed, framesToSkip, frames;
    } cases[] = {
        {1, 0, 0, 8},     // 255, 223 ... 31, then below 0
        {1, 0, 1, 4},     // two frames' worth each frame
        {2, 0, 0, 16},
        {3, 0, 0, 64},
        {5, 0, 0, 16},    // rules run their course even without a mask picture
        {7, 0, 0, 64},
        {10, 0, 1, 22},   // -4 x 2 and 4 more for the skipped frame: 12 a frame
        {14, 0, 0, 32},   // by speed: S11 0 takes 8 a frame
        {14, 1, 0, 16},
        {15, 4, 0, 256},
        {11, 0, 0, 58},   // 25 strips on 800 pixels: ends when v passes 57
        {11, 1, 0, 20},   // S11 1 triples v
        {13, 2, 0, 116},  // S11 2 halves it
        {12, 0, 0, 50},   // 25 bands on 600 rows: ends when v passes 49
        {17, 0, 0, 25},   // radius 20 a frame passes 3/5 of 800 in the 25th
        {18, 3, 0, 97},   // S11 3: 5 a frame
        {128, 0, 0, 6},
        {130, 0, 3, 18},  // the timed fades take 17 a frame whatever frames were skipped
    };
    for (const Case& c : cases) {
        S(script::kTransitionSpeed) = c.speed;
        std::vector<int32_t> progress = runTransition(c.code, c.framesToSkip);
        EXPECT_EQ(int32_t(progress.size()), c.frames) << "code " << c.code << " S11 " << c.speed;
        EXPECT_EQ(S(script::kTransitionSpeed), 0) << c.code;   // the end resets the speed
        EXPECT_EQ(e().transition.transitionType, 0);
        EXPECT_EQ(e().transition.capturedScreen, -1);
    }
}

TEST_F(Transitions, ProgressSequencesOfFadesAndTimedCodes) {
    EXPECT_EQ(runTransition(1), (std::vector<int32_t>{223, 191, 159, 127, 95, 63, 31, 0}));
    EXPECT_EQ(runTransition(128), (std::vector<int32_t>{83, 66, 49, 32, 15, -2}));
    std::vector<int32_t> exact = runTransition(144);   // 1700 = 100 x 17
    ASSERT_EQ(exact.size(), 100u);
    EXPECT_EQ(exact[98], 17);
    EXPECT_EQ(exact[99], 0);
}

TEST_F(Transitions, StartRulesAndWhatAClickLeaves) {
    engine::DispatcherState& d = e().dispatch;
    startTransition(e(), -1);
    EXPECT_EQ(d.transitionState, 0);
    startTransition(e(), 0);
    EXPECT_EQ(d.runOnCount, 1);
    EXPECT_EQ(d.yieldRequested, 0);
    startTransition(e(), 4);
    EXPECT_EQ(d.runOnCount, 0);
    EXPECT_EQ(d.yieldRequested, 1);
    EXPECT_EQ(d.transitionState, 0);
    EXPECT_EQ(e().transition.capturedScreen, -1);   // 0 and 4 capture nothing

    S(script::kTransitionCut) = 1;
    startTransition(e(), 2);
    EXPECT_EQ(d.transitionState, engine::kTransitionClickable);
    EXPECT_EQ(S(script::kTransitionCut), 0);
    EXPECT_GE(e().transition.capturedScreen, 0);
    endTransition(e());
    S(script::kEffectsForced) = 1;
    startTransition(e(), 2);
    EXPECT_EQ(d.transitionState, engine::kTransitionHeld);   // with S3 a click does not end it
    endTransition(e());

    // Skip mode or effects off show the change at once, unless S3 is set.
    for (int which = 0; which < 2; ++which) {
        S(script::kEffectsForced) = 0;
        e().quickButtons.skipMode = which == 0;
        e().banks.G[script::kEffectsOff] = which == 1;
        startTransition(e(), 1);
        EXPECT_EQ(d.transitionState, 0) << which;
        S(script::kEffectsForced) = 1;
        startTransition(e(), 1);
        EXPECT_NE(d.transitionState, 0) << which;
        endTransition(e());
    }

    // Codes 25 to 125 draw nothing and wait for a click; 126 and 127 given directly end at once.
    S(script::kEffectsForced) = 0;
    e().quickButtons.skipMode = false;
    e().banks.G[script::kEffectsOff] = 0;
    EXPECT_EQ(runTransition(60, 0, 50).size(), 50u);
    endTransition(e());
    EXPECT_EQ(runTransition(126).size(), 1u);
    EXPECT_EQ(runTransition(127).size(), 1u);
}

TEST_F(Transitions, AHalfWayFadeMixesTheTwoScreens) {
    setBackground(e(), "SF00", 2);
    for (int i = 0; i < 8; ++i) compose();   // progress 127
    uint32_t p = pixel(400, 300);
    // Old BG1 (10, 20, 30) at 127/255 over red (240, 0, 0).
    EXPECT_EQ(kit::pixelRed(p), (10 * 127 + 240 * 128 + 127) / 255);
    EXPECT_EQ(kit::pixelGreen(p), (20 * 127 + 127) / 255);
    EXPECT_EQ(kit::pixelBlue(p), (30 * 127 + 127) / 255);
}

TEST_F(Transitions, CircleOpeningShowsTheNewSceneInsideItsRadius) {
    setBackground(e(), "SF00", 17);
    for (int i = 0; i < 10; ++i) compose();   // radius 200 around (400, 300)
    EXPECT_EQ(pixel(400, 300), kRed);
    EXPECT_EQ(pixel(400, 105), kRed);
    EXPECT_EQ(pixel(595, 300), kRed);
    EXPECT_EQ(pixel(400, 95), scene::SceneFixture::rgb(kBackground));   // the top band
    EXPECT_EQ(pixel(400, 505), scene::SceneFixture::rgb(kBackground));
    EXPECT_EQ(pixel(150, 300), scene::SceneFixture::rgb(kBackground));
    EXPECT_EQ(pixel(650, 300), scene::SceneFixture::rgb(kBackground));
    EXPECT_EQ(pixel(560, 160), scene::SceneFixture::rgb(kBackground));  // outside, on the diagonal
    EXPECT_EQ(pixel(520, 180), kRed);                                   // inside, on the diagonal
    // Closing: the old screen shrinks into the centre.
    endTransition(e());
    compose();
    setBackground(e(), "BG1", 18);
    for (int i = 0; i < 14; ++i) compose();   // radius 480 - 280 = 200
    EXPECT_EQ(pixel(400, 300), kRed);
    EXPECT_EQ(pixel(650, 300), scene::SceneFixture::rgb(kBackground));
}

TEST_F(Transitions, StripsKeepTheOldScreenOnTheirFarSide) {
    setBackground(e(), "SF00", 11);
    for (int i = 0; i < 40; ++i) compose();   // v 40: strip k keeps min(32, k - 8) old columns on its left
    EXPECT_EQ(pixel(5, 100), kRed);           // strips 0-8 are empty
    EXPECT_EQ(pixel(32 * 12 + 3, 100), scene::SceneFixture::rgb(kBackground));
    EXPECT_EQ(pixel(32 * 12 + 4, 100), kRed);
    EXPECT_EQ(pixel(32 * 24 + 15, 100), scene::SceneFixture::rgb(kBackground));   // strip 24 keeps 16
    EXPECT_EQ(pixel(32 * 24 + 16, 100), kRed);
}

TEST_F(Transitions, RulesGoThroughTheMaskPictureDarkValuesFirst) {
    // The same gradient of the screen's size and a quarter of it (stretched to the screen).
    for (const char* rule : {"RULE", "SMALLRULE"}) {
        loadMaskPicture(e(), rule);
        setBackground(e(), "SF00", 8);            // hard edge, 16 a frame
        for (int i = 0; i < 8; ++i) compose();    // progress 127: threshold 128
        EXPECT_EQ(pixel(10, 300), kRed) << rule;  // dark mask: the new scene
        EXPECT_EQ(pixel(390, 300), kRed) << rule;
        EXPECT_EQ(pixel(420, 300), scene::SceneFixture::rgb(kBackground)) << rule;   // bright: still the old one
        EXPECT_EQ(pixel(790, 300), scene::SceneFixture::rgb(kBackground)) << rule;
        endTransition(e());
        setBackground(e(), "BG1", 0);
        compose();
    }
    int32_t kept = e().transition.maskPicture;
    EXPECT_GE(kept, 0);                           // the end of a transition keeps the mask picture
    // A rule without a mask picture draws nothing and runs its course.
    loadMaskPicture(e(), "");
    EXPECT_EQ(e().transition.maskPicture, -1);
    setBackground(e(), "SF00", 5);
    compose();
    EXPECT_EQ(pixel(790, 300), kRed);
    EXPECT_EQ(e().dispatch.transitionState, engine::kTransitionClickable);
    endTransition(e());
    loadMaskPicture(e(), "NOPE");
    EXPECT_TRUE(reported("GRA:NOPE がない"));
    EXPECT_EQ(e().transition.maskPicture, -1);
}

TEST_F(Transitions, MaskFadeTakesItsTimeAndKeepsItsName) {
    run(script::kOpMaskFade, {170, 1}, {"", "RULE"});
    EXPECT_EQ(e().transition.transitionType, 126);
    EXPECT_EQ(e().transition.maskFadeName, "RULE");
    setBackground(e(), "SF00", -1);
    compose();
    compose();
    compose();
    compose();
    compose();   // 170 - 5 x 17 = 85: half the time, threshold 128
    EXPECT_EQ(pixel(10, 300), kRed);
    EXPECT_EQ(pixel(790, 300), scene::SceneFixture::rgb(kBackground));
    for (int i = 0; i < 5; ++i) compose();
    EXPECT_EQ(e().dispatch.transitionState, 0);
    e().quickButtons.skipMode = true;   // not run in skip mode
    run(script::kOpMaskFade, {170, 1}, {"", "RULE"});
    EXPECT_EQ(e().transition.transitionType, 0);
}

TEST_F(Transitions, GeneratedPatterns) {
    auto value = [&](int x, int y) {
        const kit::Image* image = kit::imageAt(e().kit.images, e().transition.generatedImage);
        return int(image->indices[size_t(y) * image->width + x]);
    };
    generateMask(e(), 0);   // rows from the top and the bottom
    EXPECT_EQ(value(5, 0), 0);
    EXPECT_EQ(value(5, 599), 0);
    EXPECT_EQ(value(5, 300), 300 * 255 / 600);
    EXPECT_EQ(value(5, 299), 300 * 255 / 600);   // row H - 1 - 300
    generateMask(e(), 1);
    EXPECT_EQ(value(400, 5), 400 * 255 / 800);
    EXPECT_EQ(value(799, 5), 0);
    generateMask(e(), 5);   // 64-pixel blocks of one value each
    EXPECT_EQ(value(64, 64), value(127, 127));
    generateMask(e(), 8);   // diagonal 40-pixel blocks: block (i - j, j) gets i * 255 / n, n = 35
    EXPECT_EQ(value(45, 45), 2 * 255 / 35);
    EXPECT_EQ(value(5, 5), 0);
    generateMask(e(), 9);   // bands of 800 / 255 = 3 pixels
    EXPECT_EQ(value(400, 10), 399 * 255 / 800);
    for (int pattern : {2, 3, 4, 6, 7, 10, -1}) generateMask(e(), pattern);
    const kit::Image* image = kit::imageAt(e().kit.images, e().transition.generatedImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->colors[200], kit::bgra(200, 200, 200));
    EXPECT_GE(e().transition.generatedMask, 0);
    // A transition that uses a pattern makes its own and deletes it when it ends.
    runTransition(23);
    EXPECT_EQ(e().transition.generatedImage, -1);
    EXPECT_EQ(e().transition.generatedMask, -1);
}

TEST_F(Transitions, GeneratedPatternsOnANarrowScreen) {
    e().settings.screenWidth = 100;   // pattern 9's band width would be 0
    e().settings.screenHeight = 30;
    for (int pattern = 0; pattern < 10; ++pattern) generateMask(e(), pattern);
    const kit::Image* image = kit::imageAt(e().kit.images, e().transition.generatedImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->indices[50], 50 * 255 / 100);
}

TEST_F(Transitions, ShakeSwingsAndCountsDown) {
    run(script::kOpShake, {0, 0, 0});
    EXPECT_EQ(e().dispatch.transitionState, engine::kTransitionHeld);
    EXPECT_EQ(e().transition.shake.count, 8);
    std::vector<int32_t> swings;
    while (e().dispatch.transitionState != 0 && swings.size() < 100) {
        compose();
        swings.push_back(e().composer.swingX);
        EXPECT_EQ(e().composer.swingY, 0);
    }
    ASSERT_EQ(swings.size(), 24u);
    EXPECT_EQ(swings[0], 10);    // count 8 of 8, even
    EXPECT_EQ(swings[3], -8);    // count 7: 70 / 8, odd
    EXPECT_EQ(swings[23], -1);
    compose();
    EXPECT_EQ(e().composer.swingX, 0);
    // The background moves with the swing: its left edge shows black when swung right.
    run(script::kOpShake, {0, 0, 0});
    compose();
    EXPECT_EQ(pixel(5, 300), 0u);
    EXPECT_EQ(pixel(15, 300), scene::SceneFixture::rgb(kBackground));

    struct Case {
        int32_t kind, amplitude, ms;
        bool skip;
        int32_t type, amplitudeKept, count;
    } cases[] = {
        {0, 0, 300, false, 1, 10, 4},    // 300 is 44 in its low byte
        {1, 300, 50, false, 2, 44, 5},
        {2, 5, 80, true, 3, 5, 4},       // skip mode halves the counts
        {3, 5, 5, false, 4, 5, 2},       // 0 counts become 2
        {0, 5, 15, false, 1, 5, 1},      // one count stays one
    };
    for (const Case& c : cases) {
        e().quickButtons.skipMode = c.skip;
        run(script::kOpShake, {c.kind, c.amplitude, c.ms});
        EXPECT_EQ(e().transition.shake.type, c.type) << c.ms;
        EXPECT_EQ(e().transition.shake.amplitude, c.amplitudeKept) << c.ms;
        EXPECT_EQ(e().transition.shake.count, c.count) << c.ms;
        int frames = 0;
        while (e().dispatch.transitionState != 0 && frames < 100) {
            compose();
            ++frames;
            EXPECT_LE(std::abs(e().composer.swingX) + std::abs(e().composer.jitterX), 2 * c.amplitudeKept);
        }
        EXPECT_EQ(frames, 3 * c.count) << c.ms;
    }
}

TEST_F(Transitions, ScrollRunsToTheFarEdgeAndLeavesItsEndView) {
    int32_t presents = e().kit.presentCount;
    run(script::kOpScroll, {1, 0, 5}, {"HUGE0", "", ""});   // 1200 x 1200 upwards, 32 pixels a frame
    EXPECT_EQ(e().kit.presentCount - presents, 19);          // 600 pixels
    compose();
    EXPECT_EQ(pixel(400, 300), 0x010101u);
    EXPECT_EQ(e().layers.background.width, 800);
    // Pictures smaller than the screen: no frames, the picture at its place over black.
    for (int direction = 0; direction < 4; ++direction) {
        presents = e().kit.presentCount;
        run(script::kOpScroll, {1, direction, 9}, {"RED", "", ""});
        EXPECT_EQ(e().kit.presentCount, presents) << direction;
        compose();
        int x = direction == 3 ? 799 : 0, y = direction == 2 ? 599 : 0;
        EXPECT_EQ(pixel(x, y), scene::SceneFixture::rgb(scene::kRed)) << direction;
        EXPECT_EQ(pixel(400, 300), 0u) << direction;
    }
    // A missing picture does nothing.
    run(script::kOpScroll, {1, 0, 0}, {"NOPE", "", ""});
    EXPECT_TRUE(reported("GRA:NOPE がない"));
    compose();
    EXPECT_EQ(pixel(799, 0), scene::SceneFixture::rgb(scene::kRed));   // the last end view stays
}

TEST_F(Transitions, ModalWaitRunsFramesUntilTheEnd) {
    int32_t frame = e().clock.frameCounter;
    setBackground(e(), "SF00", 133);   // 600 units: 36 frames
    waitForTransition(e());
    EXPECT_EQ(e().dispatch.transitionState, 0);
    EXPECT_EQ(e().clock.frameCounter - frame, 36);
    setBackground(e(), "BG1", 60);     // waits for a click that cannot come: the wait still returns
    waitForTransition(e());
    endTransition(e());
}

TEST(CpuComposite, FormulaClippingAndGreyCopy) {
    kit::ImageTable images;
    int32_t black = kit::createImage(images, 4, 3);
    kit::fillImage(images, black, kit::bgra(0, 0, 0, 7));
    int32_t white = kit::createImage(images, 2, 2);
    kit::fillImage(images, white, kit::bgra(255, 255, 255, 255));
    EXPECT_EQ(alphaComposite(images, black, -1, -1, white), 0);   // only the source's lower right pixel lands
    EXPECT_EQ(kit::getPixel(images, black, 0, 0), kit::bgra(254, 254, 254, 7));   // one level below, alpha kept
    EXPECT_EQ(kit::getPixel(images, black, 1, 0), kit::bgra(0, 0, 0, 7));
    EXPECT_EQ(kit::getPixel(images, black, 0, 1), kit::bgra(0, 0, 0, 7));
    EXPECT_EQ(alphaComposite(images, black, 3, 2, white), 0);     // cut at the right and bottom edges
    EXPECT_EQ(kit::getPixel(images, black, 3, 2), kit::bgra(254, 254, 254, 7));
    EXPECT_EQ(alphaComposite(images, black, 0, 0, -1), 1);
    EXPECT_EQ(alphaComposite(images, -1, 0, 0, white), 1);
    // Half alpha: ((255 - 128) * 0 + 200 * 128) >> 8 = 100.
    int32_t half = kit::createImage(images, 1, 1);
    kit::fillImage(images, half, kit::bgra(200, 200, 200, 128));
    EXPECT_EQ(alphaCompositeRect(images, black, 2, 1, half, 0, 0, 1, 1), 0);
    EXPECT_EQ(kit::getPixel(images, black, 2, 1), kit::bgra(100, 100, 100, 7));
    EXPECT_EQ(alphaCompositeRect(images, black, 3, 2, white, 1, 1, 50, 50), 0);   // a rectangle past both is cut
    int32_t colour = kit::createImage(images, 2, 1);
    kit::setPixel(images, colour, 0, 0, kit::bgra(30, 60, 91, 0));
    kit::setPixel(images, colour, 1, 0, kit::bgra(255, 255, 254, 0));
    EXPECT_EQ(greyCopy(images, black, 2, 0, colour, 0), 0);
    EXPECT_EQ(kit::getPixel(images, black, 2, 0), kit::bgra(60, 60, 60, 7));   // 181 / 3, alpha kept
    EXPECT_EQ(kit::getPixel(images, black, 3, 0), kit::bgra(254, 254, 254, 7));
    EXPECT_EQ(greyCopy(images, black, 0, 0, colour, 1), 0);   // a flag writes nothing
    EXPECT_EQ(kit::getPixel(images, black, 0, 0), kit::bgra(254, 254, 254, 7));
}

}  // namespace
