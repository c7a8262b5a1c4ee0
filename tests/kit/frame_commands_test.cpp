// The back buffer's recorded draws: a frame that draws what the last one drew
// is not drawn again and keeps its pixels; anything that can change a pixel
// (an argument, the draw state, a picture's pixels, a handle given to another
// picture, a new movie picture) draws it again; a read in the middle of a
// frame, and a change to a picture a waiting draw reads, see every draw
// called before them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/masked_draw.h"
#include "kit/movie.h"
#include "kit/render.h"

namespace {

using kit::bgra;
using kit::BlendMode;

// What the test scene's draws depend on.
struct Scene {
    int32_t x = 4;
    int32_t opacity = 200;
    uint8_t tintRed = 255;
    BlendMode mode = BlendMode::Alpha;
    uint32_t clear = bgra(10, 20, 30);
    int32_t threshold = 100;
};

// A picture whose pixel (x, y) has red x * 16, green y * 16 and the given alpha.
kit::Image gradient(int w, int h, uint8_t alpha) {
    kit::Image image = kit::makeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.row(y)[x] = bgra(uint8_t(x * 16), uint8_t(y * 16), 7, alpha);
    return image;
}

// A grey mask rising from left to right.
kit::Image maskImage(int w, int h, int step) {
    kit::Image image = kit::makeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.row(y)[x] = bgra(uint8_t(x * step), uint8_t(x * step), uint8_t(x * step));
    return image;
}

// A headless kit with a picture and a mask, drawing the scene with every kind of back-buffer draw.
struct Stage {
    kit::Kit k;
    int32_t picture = -1;
    int32_t mask = -1;

    Stage() {
        kit::kitCreate(k, kit::BackendKind::Headless);
        kit::kitUseFixedClock(k, 16);   // presents are not paced
        k.window.width = 32;
        k.window.height = 24;
        kit::kitStart(k);
        picture = kit::kitMakeDrawableFrom(k, gradient(12, 10, 180));
        mask = kit::kitMakeMaskFrom(k, maskImage(12, 10, 20));
    }
    ~Stage() { kit::kitShutdown(k); }

    void draw(const Scene& s) {
        kit::kitClearBackBuffer(k, s.clear);
        kit::kitSetDrawBlendMode(k, s.mode, s.opacity);
        kit::kitSetDrawTint(k, s.tintRed, 255, 255);
        kit::kitDrawPicture(k, s.x, 2, picture, true);
        kit::kitDrawPart(k, 20, 1, 2, 2, 6, 5, picture, false);
        kit::kitDrawStretched(k, 0, 14, 16, 24, picture, false);
        kit::kitDrawRotated(k, 24, 8, 1.0, 0.5, picture, true);
        kit::kitDrawFilledBox(k, 20, 16, 30, 22, bgra(200, 100, 0));
        kit::kitSetDrawBlendMode(k, BlendMode::Alpha, 255);
        kit::kitSetDrawTint(k, 255, 255, 255);
        kit::kitDrawMasked(k, 16, 12, picture, mask, s.threshold, 32, false);
    }
    // The scene as a frame of its own: drawn and presented; the pixels shown.
    std::vector<uint32_t> present(const Scene& s) {
        draw(s);
        kit::kitPresent(k);
        return kit::kitBackBuffer(k).pixels;
    }
    // The pixels of the scene's draws carried out now.
    std::vector<uint32_t> drawnNow(const Scene& s) {
        draw(s);
        return kit::kitBackBuffer(k).pixels;
    }
    bool unchanged() const { return k.frameCommands.lastPresentUnchanged; }
};

TEST(FrameCommands, AnUnchangedFrameIsNotDrawnAgainAndKeepsItsPixels) {
    Stage st;
    Scene s;
    std::vector<uint32_t> first = st.present(s);
    EXPECT_FALSE(st.unchanged());
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(st.present(s), first);
        EXPECT_TRUE(st.unchanged()) << frame;
    }
    EXPECT_EQ(st.k.frameCommands.framesSkipped, 3);
    EXPECT_EQ(st.k.lastFrame.pixels, first);
    kit::kitPresent(st.k);   // a frame that draws nothing leaves the screen as it was
    EXPECT_TRUE(st.unchanged());
    EXPECT_EQ(st.drawnNow(s), first) << "carried out afresh, the draws give the pixels shown";
}

TEST(FrameCommands, EveryChangeThatCanMoveAPixelDrawsTheFrameAgain) {
    struct Case {
        const char* name;
        std::function<void(Stage&, Scene&)> change;
        bool pixelsChange = true;
    };
    const Case cases[] = {
        {"position", [](Stage&, Scene& s) { s.x = 5; }},
        {"opacity", [](Stage&, Scene& s) { s.opacity = 120; }},
        {"tint", [](Stage&, Scene& s) { s.tintRed = 90; }},
        {"blend mode", [](Stage&, Scene& s) { s.mode = BlendMode::Add; }},
        {"clear colour", [](Stage&, Scene& s) { s.clear = bgra(60, 0, 0); }},
        {"mask threshold", [](Stage&, Scene& s) { s.threshold = 180; }},
        {"drawn into the picture",
         [](Stage& st, Scene&) {
             kit::kitSetDrawTarget(st.k, st.picture);
             kit::kitDrawFilledBox(st.k, 0, 0, 3, 3, bgra(0, 255, 0));
             kit::kitSetDrawTarget(st.k, -1);
         }},
        {"screen captured into the picture",
         [](Stage& st, Scene&) { EXPECT_EQ(kit::kitCaptureScreen(st.k, 18, 10, 30, 20, st.picture), 0); }},
        {"pixels changed through drawableAt",
         [](Stage& st, Scene&) { kit::drawableAt(st.k.renderer.drawables, st.picture)->pixels[0] = bgra(1, 250, 3); }},
        {"handle deleted and given to another picture",
         [](Stage& st, Scene&) {
             int32_t old = st.picture;
             kit::kitDeleteDrawable(st.k, old);
             st.picture = kit::kitMakeDrawableFrom(st.k, gradient(12, 10, 90));
             EXPECT_EQ(st.picture, old) << "the slot and its handle are used again";
         }},
        {"mask deleted and given to another mask",
         [](Stage& st, Scene&) {
             int32_t old = st.mask;
             kit::kitDeleteMask(st.k, old);
             st.mask = kit::kitMakeMaskFrom(st.k, maskImage(12, 10, 7));
             EXPECT_EQ(st.mask, old);
         }},
        {"drawables lost and made again alike",
         [](Stage& st, Scene&) {
             kit::kitLoseDrawables(st.k);
             st.picture = kit::kitMakeDrawableFrom(st.k, gradient(12, 10, 180));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        Scene s;
        std::vector<uint32_t> before = st.present(s);
        st.present(s);
        ASSERT_TRUE(st.unchanged());
        c.change(st, s);
        std::vector<uint32_t> shown = st.present(s);
        EXPECT_FALSE(st.unchanged());
        if (c.pixelsChange) {
            EXPECT_NE(shown, before);
        }
        EXPECT_EQ(st.present(s), shown) << "the frame after is unchanged again";
        EXPECT_TRUE(st.unchanged());
        EXPECT_EQ(st.drawnNow(s), shown) << "the pixels are those of the draws carried out afresh";
    }
}

// A frame that differs from the last in a few draws over a small part of the
// screen is drawn over that part only, and its pixels are those of the whole
// list carried out afresh; the present says which box changed.
TEST(FrameCommands, ASmallChangeIsDrawnOverItsBoxAlone) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> extra;   // drawn after the scene in the second frame
        kit::PixelBox changed;
    };
    const Case cases[] = {
        {"a box added", [](Stage& st) { kit::kitDrawFilledBox(st.k, 3, 4, 7, 9, bgra(0, 0, 250)); }, {3, 4, 7, 9}},
        {"a part added, half off the screen",
         [](Stage& st) { kit::kitDrawPart(st.k, 28, 20, 0, 0, 8, 8, st.picture, true); }, {28, 20, 32, 24}},
        {"a rotated picture added",
         [](Stage& st) { kit::kitDrawRotated(st.k, 6, 6, 0.5, 0.3, st.picture, true); }, {2, 2, 11, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        Scene s;
        st.present(s);
        st.draw(s);
        c.extra(st);
        kit::kitPresent(st.k);
        std::vector<uint32_t> shown = kit::kitBackBuffer(st.k).pixels;
        EXPECT_FALSE(st.unchanged());
        EXPECT_EQ(st.k.frameCommands.framesDrawnInPart, 1);
        EXPECT_EQ(st.k.frameCommands.lastPresentChanged, c.changed);
        st.draw(s);
        c.extra(st);
        EXPECT_EQ(kit::kitBackBuffer(st.k).pixels, shown) << "carried out afresh, the list gives the same pixels";
        // Taken away again: drawn in part once more, back to the scene alone.
        kit::kitPresent(st.k);
        std::vector<uint32_t> scene = st.present(s);
        EXPECT_EQ(st.k.frameCommands.framesDrawnInPart, 2);
        EXPECT_EQ(st.drawnNow(s), scene);
    }
    // A change over most of the screen is drawn whole.
    Stage st;
    Scene s;
    st.present(s);
    s.clear = bgra(90, 0, 0);
    st.present(s);
    EXPECT_EQ(st.k.frameCommands.framesDrawnInPart, 0);
    EXPECT_EQ(st.k.frameCommands.lastPresentChanged, (kit::PixelBox{0, 0, 32, 24}));
}

TEST(FrameCommands, OnlyAFrameThatBeginsByCoveringTheScreenCanBeLeftAsItWas) {
    // Frames without a clear: one that starts with an opaque copy over the
    // whole screen gives the same pixels every time; one that blends over what
    // was there does not, and is drawn every time as before.
    struct Case {
        const char* name;
        BlendMode mode;
        int32_t opacity;
        uint8_t alpha;       // of the full-screen picture
        bool transparent;
        bool stretched;
        bool covers;
    };
    const Case cases[] = {
        {"opaque copy", BlendMode::Alpha, 255, 255, true, false, true},
        {"opaque stretched copy", BlendMode::Alpha, 255, 255, true, true, true},
        {"translucent picture drawn as opaque", BlendMode::Alpha, 255, 100, false, false, true},
        {"blend none", BlendMode::None, 30, 100, true, false, true},
        {"half opacity", BlendMode::Alpha, 128, 255, true, false, false},
        {"translucent picture", BlendMode::Alpha, 255, 100, true, false, false},
        {"added", BlendMode::Add, 255, 255, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        int32_t screen = kit::kitMakeDrawableFrom(st.k, gradient(c.stretched ? 16 : 32, 24, c.alpha));
        auto frame = [&] {
            kit::kitSetDrawBlendMode(st.k, c.mode, c.opacity);
            if (c.stretched) kit::kitDrawStretched(st.k, 0, 0, 32, 24, screen, c.transparent);
            else kit::kitDrawPicture(st.k, 0, 0, screen, c.transparent);
            kit::kitSetDrawBlendMode(st.k, BlendMode::Alpha, 255);
            kit::kitDrawFilledBox(st.k, 2, 2, 6, 6, bgra(0, 0, 200));
            kit::kitPresent(st.k);
            return kit::kitBackBuffer(st.k).pixels;
        };
        kit::kitClearBackBuffer(st.k, bgra(0, 250, 0));
        std::vector<uint32_t> first = frame();
        std::vector<uint32_t> second = frame();
        EXPECT_EQ(st.unchanged(), c.covers);
        EXPECT_EQ(second == first, c.covers) << "blending over the last frame changes the pixels";
        std::vector<uint32_t> third = frame();
        EXPECT_EQ(st.unchanged(), c.covers);
        if (c.covers) {
            EXPECT_EQ(third, first);
        }
    }
}

TEST(FrameCommands, AChangeToAPictureWaitsForTheDrawsThatReadIt) {
    // Each change comes after the scene was drawn and before the present: the
    // frame must still show the scene as drawn with the pictures as they were.
    struct Case {
        const char* name;
        std::function<void(Stage&)> change;
    };
    const Case cases[] = {
        {"drawn into", [](Stage& st) {
             kit::kitSetDrawTarget(st.k, st.picture);
             kit::kitDrawFilledBox(st.k, 0, 0, 12, 10, bgra(0, 255, 0));
             kit::kitSetDrawTarget(st.k, -1);
         }},
        {"captured into", [](Stage& st) { kit::kitCaptureScreen(st.k, 0, 0, 12, 10, st.picture); }},
        {"changed through drawableAt",
         [](Stage& st) { kit::drawableAt(st.k.renderer.drawables, st.picture)->pixels.assign(120, 0); }},
        {"deleted", [](Stage& st) { kit::kitDeleteDrawable(st.k, st.picture); }},
        {"mask deleted", [](Stage& st) { kit::kitDeleteMask(st.k, st.mask); }},
        {"all drawables lost", [](Stage& st) { kit::kitLoseDrawables(st.k); }},
    };
    Scene s;
    std::vector<uint32_t> expected = Stage().present(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        st.draw(s);
        c.change(st);
        kit::kitPresent(st.k);
        EXPECT_EQ(kit::kitBackBuffer(st.k).pixels, expected);
    }
}

TEST(FrameCommands, AReadInTheMiddleOfAFrameSeesEverythingDrawnBeforeIt) {
    Stage st;
    Scene s;
    std::vector<uint32_t> scene = st.present(s);
    // The back buffer still holds the last frame; the new one has only been cleared.
    kit::kitClearBackBuffer(st.k, bgra(0, 90, 0));
    const kit::Image& cleared = kit::kitBackBuffer(st.k);
    EXPECT_EQ(cleared.pixels, std::vector<uint32_t>(scene.size(), bgra(0, 90, 0)));
    kit::kitDrawFilledBox(st.k, 0, 0, 4, 4, bgra(250, 0, 0));
    int32_t shot = kit::kitMakeBlankDrawable(st.k, 8, 8);
    ASSERT_EQ(kit::kitCaptureScreen(st.k, 0, 0, 8, 8, shot), 0);
    kit::kitDrawPicture(st.k, 0, 0, shot, false);
    kit::kitDrawPicture(st.k, 8, 0, shot, false);
    kit::kitPresent(st.k);
    EXPECT_FALSE(st.unchanged());
    const kit::Image& shown = kit::kitBackBuffer(st.k);
    EXPECT_EQ(shown.row(1)[9] & 0xFFFFFFu, bgra(250, 0, 0) & 0xFFFFFFu) << "the capture held the box";
    EXPECT_EQ(shown.row(6)[14] & 0xFFFFFFu, bgra(0, 90, 0) & 0xFFFFFFu) << "and the cleared screen beside it";
    EXPECT_EQ(st.present(s), scene) << "the scene comes back whole";
}

class FrameCommandsMovie : public ::testing::Test {
protected:
    kit::Kit k;
    void SetUp() override {
        kit::kitCreate(k, kit::BackendKind::Headless);
        kit::kitUseFixedClock(k, 16);
        k.window.width = 160;
        k.window.height = 120;
        ASSERT_TRUE(kit::kitStart(k));
    }
    void TearDown() override { kit::kitShutdown(k); }
    void frame(int32_t movie) {
        kit::kitClearBackBuffer(k, 0);
        kit::kitDrawMovie(k, 0, 0, 160, 120, movie);
        kit::kitPresent(k);
    }
};

TEST_F(FrameCommandsMovie, ANewMoviePictureDrawsTheFrameAgainAndAPausedOneDoesNot) {
    int32_t movie = kit::kitOpenMovie(k, std::string(ORBE_TEST_MOVIES) + "/numbered.mpg");
    ASSERT_GE(movie, 0);
    kit::kitPlayMovie(k, movie);
    frame(movie);
    int64_t shownTime = kit::kitMovieFrameTime(k, movie);
    std::vector<uint32_t> shown = kit::kitBackBuffer(k).pixels;
    int drawn = 0, skipped = 0;
    for (int i = 0; i < 12; ++i) {   // 16 ms frames over a movie of 25 pictures a second
        frame(movie);
        int64_t time = kit::kitMovieFrameTime(k, movie);
        const std::vector<uint32_t>& pixels = kit::kitBackBuffer(k).pixels;
        bool newPicture = time != shownTime;
        EXPECT_EQ(k.frameCommands.lastPresentUnchanged, !newPicture) << i;
        EXPECT_EQ(pixels != shown, newPicture) << i;
        ++(newPicture ? drawn : skipped);
        shownTime = time;
        shown = pixels;
    }
    EXPECT_GE(drawn, 4);
    EXPECT_GE(skipped, 3);
    kit::kitPauseMovie(k, movie);
    frame(movie);
    for (int i = 0; i < 4; ++i) {
        frame(movie);
        EXPECT_TRUE(k.frameCommands.lastPresentUnchanged) << "paused " << i;
    }
    kit::kitDeleteMovie(k, movie);
}

}  // namespace
