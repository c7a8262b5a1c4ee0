/*
 * Checks drawing at two levels. The row kernels are compared pixel for pixel with kit::blendPixel,
 * and that rule is itself held to values worked out by hand. The kit's draw calls then run on a
 * headless 16 x 12 screen, where KitDraw makes test pictures and reads single pixels back.
 * Pictures are named by handles, and blend mode, tint and draw target stay set in the kit, so the
 * order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kit/blend_kernels.h"
#include "kit/kit.h"
#include "kit/render.h"

namespace {

using kit::BlendMode;
using kit::BlendParams;
using kit::bgra;

// A null from the SSE2 or AVX2 getter leaves that set out, so the number of sets compared can
// differ; the portable one is always there.
std::vector<const kit::BlendKernels*> kernelSets() {
    std::vector<const kit::BlendKernels*> sets{&kit::portableKernels()};
    if (kit::sse2Kernels()) sets.push_back(kit::sse2Kernels());
    if (kit::avx2Kernels()) sets.push_back(kit::avx2Kernels());
    return sets;
}

// Random pixels with runs of clear and opaque pixels, as pictures have them.
std::vector<uint32_t> randomRow(std::mt19937& rng, size_t n) {
    std::vector<uint32_t> row(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = rng();
        // Runs are nine pixels long, so their edges fall at shifting places in groups of 4 or 8:
        // pixels 8 to 15 are one clear and seven opaque. Clear pixels keep their random colours,
        // which shows a kernel that ignores alpha.
        switch ((i / 9) % 4) {
        case 0: p &= 0x00FFFFFFu; break;
        case 1: p |= 0xFF000000u; break;
        default: break;
        }
        row[i] = p;
    }
    return row;
}

TEST(Renderer, EveryKernelSetGivesThePixelsOfTheRule) {
    std::mt19937 rng(7);
    const BlendMode modes[] = {BlendMode::None, BlendMode::Alpha, BlendMode::Add};
    const uint32_t opacities[] = {0, 1, 77, 128, 254, 255};
    const uint32_t tints[] = {0xFFFFFFFFu, bgra(255, 128, 0), bgra(1, 254, 200)};
    // Lengths on and around 4, 8 and 16 reach whole groups as well as leftovers: 1283 is 160
    // groups of 8 and 3 more. Length 0 must write nothing.
    const size_t lengths[] = {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 33, 1283};
    for (const kit::BlendKernels* k : kernelSets()) {
        for (BlendMode mode : modes)
            for (uint32_t opacity : opacities)
                for (uint32_t tint : tints)
                    for (bool sourceAlpha : {false, true})
                        for (size_t n : lengths) {
                            BlendParams p{mode, opacity, tint, sourceAlpha, false};
                            std::vector<uint32_t> src = randomRow(rng, n), dst = randomRow(rng, n);
                            std::vector<uint32_t> expected = dst;
                            // Worked out before blendRow runs, because that call overwrites dst,
                            // which the rule needs as its input.
                            for (size_t i = 0; i < n; ++i) expected[i] = kit::blendPixel(dst[i], src[i], p);
                            k->blendRow(dst.data(), src.data(), static_cast<int32_t>(n), p);
                            ASSERT_EQ(dst, expected) << k->name << " mode " << int(mode) << " opacity " << opacity
                                                     << " tint " << std::hex << tint << " alpha " << sourceAlpha
                                                     << " n " << std::dec << n;
                        }
    }
}

TEST(Renderer, BlendRuleValues) {
    BlendParams alpha{BlendMode::Alpha, 255, 0xFFFFFFFFu, true};
    uint32_t black = bgra(0, 0, 0), white = bgra(255, 255, 255);
    EXPECT_EQ(kit::blendPixel(black, white, alpha), white);                    // opaque source replaces
    EXPECT_EQ(kit::blendPixel(black, bgra(255, 255, 255, 0), alpha), black);   // clear source leaves
    // 200 * 128 / 255 is 100.4 and 100 * 128 / 255 is 50.2, hence 100 and 50. The mask drops the
    // alpha byte from the comparison.
    EXPECT_EQ(kit::blendPixel(black, bgra(200, 100, 0, 128), alpha) & 0xFFFFFF, bgra(100, 50, 0, 0));
    BlendParams half{BlendMode::Alpha, 128, 0xFFFFFFFFu, false};
    // With sourceAlpha off, the source's alpha of 0 is ignored and only the opacity counts: 255 *
    // 128 / 255 = 128.
    EXPECT_EQ(kit::blendPixel(black, bgra(255, 0, 0, 0), half) & 0xFFFFFF, bgra(128, 0, 0, 0));
    BlendParams add{BlendMode::Add, 255, 0xFFFFFFFFu, false};
    // Red would be 300 and must stop at 255, not wrap to 44 or carry into the next channel.
    EXPECT_EQ(kit::blendPixel(bgra(200, 10, 0), bgra(100, 10, 0), add), bgra(255, 20, 0));
    BlendParams tinted{BlendMode::Alpha, 255, bgra(255, 128, 0), true};
    EXPECT_EQ(kit::blendPixel(black, white, tinted), bgra(255, 128, 0));
}

class KitDraw : public ::testing::Test {
protected:
    void SetUp() override {
        kit::kitCreate(k, kit::BackendKind::Headless);
        k.window.width = 16;
        k.window.height = 12;
        ASSERT_TRUE(kit::kitStart(k));
    }
    // GoogleTest calls this even when the ASSERT in SetUp fails, so kitShutdown also has to cope
    // with a kit that did not start.
    void TearDown() override { kit::kitShutdown(k); }
    // Does no bounds check: x and y must lie on the screen. Alpha is masked off, so expected
    // colours need the same mask.
    uint32_t at(int x, int y) { return kit::kitBackBuffer(k).pixels[y * kit::kitBackBufferWidth(k) + x] & 0xFFFFFF; }
    // A w x h picture whose pixel (x, y) has red x*16, green y*16, blue 7 and the given alpha.
    int32_t gradient(int w, int h, uint8_t alpha = 255) {
        kit::Image image = kit::makeImage(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.row(y)[x] = bgra(uint8_t(x * 16), uint8_t(y * 16), 7, alpha);
        return kit::kitMakeDrawableFrom(k, image);
    }
    kit::Kit k;
};

// Drawing off the screen is no error and returns 0; -1 is for bad handles and pictures. In the
// loop, -4 puts the four-pixel-wide picture just off the left edge, and INT32_MAX plus its width
// would not fit in 32 bits.
TEST_F(KitDraw, PlainPartAndClippedDraws) {
    int32_t pic = gradient(4, 3);
    ASSERT_GE(pic, 0);
    EXPECT_EQ(kit::kitDrawPicture(k, 2, 1, pic, false), 0);
    EXPECT_EQ(at(2, 1), bgra(0, 0, 7) & 0xFFFFFF);
    EXPECT_EQ(at(5, 3), bgra(48, 32, 7) & 0xFFFFFF);
    EXPECT_EQ(at(6, 1), 0u);
    // Far outside the screen, partly outside and with absurd sizes: clipped, never out of bounds.
    for (int32_t x : {-100000, -4, 16, 2000000000, INT32_MIN, INT32_MAX})
        EXPECT_EQ(kit::kitDrawPicture(k, x, x, pic, true), 0);
    EXPECT_EQ(kit::kitDrawPicture(k, -3, -2, pic, true), 0);
    EXPECT_EQ(at(0, 0), bgra(48, 32, 7) & 0xFFFFFF);   // only the picture's last pixel is on screen
    EXPECT_EQ(kit::kitDrawPicture(k, 15, 11, pic, true), 0);
    EXPECT_EQ(at(15, 11), bgra(0, 0, 7) & 0xFFFFFF);   // only its first pixel is
    // The arguments are the place on screen, the corner in the picture, then the size, so (11, 11)
    // shows source pixel (2, 2).
    EXPECT_EQ(kit::kitDrawPart(k, 10, 10, 1, 1, 2, 2, pic, false), 0);
    EXPECT_EQ(at(10, 10), bgra(16, 16, 7) & 0xFFFFFF);
    EXPECT_EQ(at(11, 11), bgra(32, 32, 7) & 0xFFFFFF);
    EXPECT_EQ(kit::kitDrawPart(k, 0, 0, 3, 2, 50, 50, pic, false), 0);   // source rectangle cut to the picture
    // The source rectangle starts far below the picture, and its bottom edge, INT32_MAX + 5,
    // overflows 32 bits if added plainly.
    EXPECT_EQ(kit::kitDrawPart(k, 0, 0, -8, INT32_MAX, INT32_MAX, 5, pic, false), 0);
    EXPECT_EQ(kit::kitMakeDrawableFrom(k, kit::Image{}), -1);   // pictures of no size or too large
    EXPECT_EQ(kit::kitMakeBlankDrawable(k, 0, 5), -1);
    EXPECT_EQ(kit::kitMakeBlankDrawable(k, kit::kMaxImageSide + 1, 1), -1);
    kit::Image lying = kit::makeImage(4, 4);
    lying.width = 400;   // claims more pixels than it holds
    EXPECT_EQ(kit::kitMakeDrawableFrom(k, lying), -1);
    EXPECT_EQ(kit::kitDrawPicture(k, 0, 0, -1, false), -1);
    // The refused pictures above must not have used up a handle, so pic + 1 still names nothing.
    EXPECT_EQ(kit::kitDrawPicture(k, 0, 0, pic + 1, false), -1);
}

TEST_F(KitDraw, OpacityTransparencyAndBoxes) {
    int32_t pic = gradient(2, 2, 0);   // fully transparent pixels
    kit::kitDrawFilledBox(k, 0, 0, 16, 12, bgra(100, 100, 100));
    kit::kitDrawPicture(k, 0, 0, pic, true);
    EXPECT_EQ(at(1, 1), bgra(100, 100, 100) & 0xFFFFFF);   // transparency on: nothing shows
    kit::kitDrawPicture(k, 0, 0, pic, false);
    EXPECT_EQ(at(1, 1), bgra(16, 16, 7) & 0xFFFFFF);       // transparency off: the colours show
    kit::kitSetDrawBlendMode(k, BlendMode::Alpha, 128);
    kit::kitDrawFilledBox(k, 8, 0, 4, 2, bgra(200, 0, 0));  // corners in any order
    // Red is 200 * 128 / 255 + 100 * 127 / 255, about 150; green and blue keep only the grey's
    // share, about 50.
    EXPECT_EQ(at(5, 1), bgra(150, 50, 50) & 0xFFFFFF);
    kit::kitSetDrawBlendMode(k, BlendMode::Alpha, 0);
    kit::kitDrawFilledBox(k, 0, 0, 16, 12, bgra(0, 0, 0));
    EXPECT_EQ(at(5, 1), bgra(150, 50, 50) & 0xFFFFFF);
    // Back to full opacity, so that the next box shows the tint alone: green is 200 * 0 / 255 = 0.
    kit::kitSetDrawBlendMode(k, BlendMode::Alpha, 255);
    kit::kitSetDrawTint(k, 255, 0, 255);
    kit::kitDrawFilledBox(k, 0, 0, 1, 1, bgra(200, 200, 200));
    EXPECT_EQ(at(0, 0), bgra(200, 0, 200) & 0xFFFFFF);
}

TEST_F(KitDraw, StretchedAndRotated) {
    int32_t pic = gradient(2, 2);
    // The numbers are two corners, the second one outside the box. Columns 4 to 7 show the
    // picture's two columns twice each, so x = 6 reads source column (6 - 4) / 2 = 1.
    EXPECT_EQ(kit::kitDrawStretched(k, 4, 4, 8, 8, pic, false), 0);   // twice the size
    EXPECT_EQ(at(4, 4), bgra(0, 0, 7) & 0xFFFFFF);
    EXPECT_EQ(at(5, 5), bgra(0, 0, 7) & 0xFFFFFF);
    EXPECT_EQ(at(6, 5), bgra(16, 0, 7) & 0xFFFFFF);
    EXPECT_EQ(at(7, 7), bgra(16, 16, 7) & 0xFFFFFF);
    EXPECT_EQ(at(8, 8), 0u);
    // The width of 2001000000 fits in 32 bits, but multiplied by the picture's width of 2 it no
    // longer does.
    EXPECT_EQ(kit::kitDrawStretched(k, -1000000, -5, 2000000000, 3, pic, true), 0);
    EXPECT_EQ(kit::kitDrawStretched(k, 5, 5, 5, 9, pic, true), 0);   // empty: nothing
    kit::kitClearBackBuffer(k, 0);
    // A quarter turn clockwise around the centre: the top-left pixel goes to the top right.
    int32_t wide = gradient(4, 2);
    // The 4 x 2 picture becomes 2 x 4 and covers columns 7 to 8 and rows 4 to 7. Source (0, 0) has
    // its middle at (-1.5, -0.5) from the centre; the turn makes that (0.5, -1.5), which is pixel
    // (8, 4).
    EXPECT_EQ(kit::kitDrawRotated(k, 8, 6, 1.0, M_PI / 2, wide, false), 0);
    EXPECT_EQ(at(8, 4), bgra(0, 0, 7) & 0xFFFFFF);    // source (0, 0)
    EXPECT_EQ(at(7, 4), bgra(0, 16, 7) & 0xFFFFFF);   // source (0, 1)
    EXPECT_EQ(at(8, 7), bgra(48, 0, 7) & 0xFFFFFF);   // source (3, 0)
    EXPECT_EQ(at(9, 4), 0u);
    kit::kitClearBackBuffer(k, 0);
    EXPECT_EQ(kit::kitDrawRotated(k, 8, 6, 2.0, 0.0, pic, false), 0);   // scaled around its centre
    EXPECT_EQ(at(6, 4), bgra(0, 0, 7) & 0xFFFFFF);
    EXPECT_EQ(at(9, 7), bgra(16, 16, 7) & 0xFFFFFF);
    EXPECT_EQ(at(10, 8), 0u);
    EXPECT_EQ(kit::kitDrawRotated(k, 8, 6, NAN, 0.0, pic, false), 0);
    // A scale of 1e30 gives corners no integer can hold, so they have to be limited before any
    // conversion to int.
    EXPECT_EQ(kit::kitDrawRotated(k, 8, 6, 1e30, 1.0, pic, false), 0);
}

TEST_F(KitDraw, CaptureTargetsAndReleaseAll) {
    kit::kitDrawFilledBox(k, 0, 0, 16, 12, bgra(9, 8, 7));
    int32_t shot = kit::kitMakeBlankDrawable(k, 16, 12);
    ASSERT_EQ(kit::kitCaptureScreen(k, 0, 0, 16, 12, shot), 0);
    kit::kitClearBackBuffer(k, 0);
    int32_t pic = gradient(2, 2);
    // Sends the following draws into shot until -1 selects the back buffer again; without that
    // reset, at() would not see them.
    kit::kitSetDrawTarget(k, shot);
    EXPECT_EQ(kit::kitDrawPicture(k, 0, 0, shot, false), -1);   // never into itself
    kit::kitDrawPicture(k, 1, 1, pic, false);
    kit::kitSetDrawTarget(k, -1);
    kit::kitDrawPicture(k, 0, 0, shot, false);
    EXPECT_EQ(at(0, 0), bgra(9, 8, 7) & 0xFFFFFF);
    EXPECT_EQ(at(2, 2), bgra(16, 16, 7) & 0xFFFFFF);
    EXPECT_EQ(kit::kitCaptureScreen(k, -50, -50, 9999, 9999, shot), 0);

    // The callback is a lambda without captures, so its state travels through the user pointer.
    // The struct must outlive the kitLoseDrawables call.
    struct Rebuilt { int calls = 0; int32_t handle = -1; kit::Kit* k = nullptr; } rebuilt;
    rebuilt.k = &k;
    kit::kitSetRestoreCallback(k, [](void* user) {
        auto* r = static_cast<Rebuilt*>(user);
        ++r->calls;
        r->handle = kit::kitMakeBlankDrawable(*r->k, 1, 1);
    }, &rebuilt);
    // The old drawables have to go before the callback runs, or the one it makes would be lost
    // with them.
    kit::kitLoseDrawables(k);
    EXPECT_EQ(rebuilt.calls, 1);
    EXPECT_EQ(kit::kitDrawPicture(k, 0, 0, pic, false), -1);   // old handles are gone for good
    EXPECT_EQ(kit::kitDrawPicture(k, 0, 0, shot, false), -1);
    EXPECT_NE(rebuilt.handle, pic);
    EXPECT_NE(rebuilt.handle, shot);
    EXPECT_EQ(kit::kitDrawPicture(k, 0, 0, rebuilt.handle, false), 0);
}

}  // namespace
