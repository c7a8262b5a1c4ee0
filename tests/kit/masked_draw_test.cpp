#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kit/kit.h"
#include "kit/mask_kernels.h"
#include "kit/masked_draw.h"
#include "kit/render.h"

namespace {

using kit::bgra;

std::vector<const kit::MaskKernels*> kernelSets() {
    std::vector<const kit::MaskKernels*> sets{&kit::portableMaskKernels()};
    if (kit::sse2MaskKernels()) sets.push_back(kit::sse2MaskKernels());
    if (kit::avx2MaskKernels()) sets.push_back(kit::avx2MaskKernels());
    return sets;
}

// Random pixels and masks with runs of equal values, as rules and pictures have them.
std::vector<uint32_t> randomPixels(std::mt19937& rng, size_t n) {
    std::vector<uint32_t> row(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = rng();
        if ((i / 9) % 3 == 0) p |= 0xFF000000u;
        if ((i / 9) % 3 == 1) p &= 0x00FFFFFFu;
        row[i] = p;
    }
    return row;
}

std::vector<uint8_t> randomMask(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> mask(n);
    for (size_t i = 0; i < n; ++i) {
        switch ((i / 16) % 4) {
        case 0: mask[i] = 0; break;
        case 1: mask[i] = 255; break;
        default: mask[i] = uint8_t(rng()); break;
        }
    }
    return mask;
}

const size_t kLengths[] = {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 100, 1283};

TEST(MaskKernels, EverySetGivesThePixelsOfTheMaskedRule) {
    std::mt19937 rng(11);
    const int32_t thresholds[] = {0, 1, 64, 128, 200, 254, 255};
    const int32_t borders[] = {1, 2, 64, 255};
    const int32_t opacities[] = {0, 90, 255};
    for (const kit::MaskKernels* k : kernelSets())
        for (int32_t t : thresholds)
            for (int32_t b : borders)
                for (int32_t o : opacities)
                    for (bool alpha : {false, true})
                        for (size_t n : kLengths) {
                            kit::MaskParams p = kit::maskParams(t, b, o, alpha);
                            std::vector<uint32_t> src = randomPixels(rng, n), dst = randomPixels(rng, n);
                            std::vector<uint8_t> mask = randomMask(rng, n);
                            std::vector<uint32_t> expected = dst;
                            for (size_t i = 0; i < n; ++i) expected[i] = kit::maskedPixel(dst[i], src[i], mask[i], p);
                            k->maskedRow(dst.data(), src.data(), mask.data(), int32_t(n), p);
                            ASSERT_EQ(dst, expected) << k->name << " t " << t << " b " << b << " o " << o << " alpha "
                                                     << alpha << " n " << n;
                        }
}

TEST(MaskKernels, EverySetGivesTheCompositeAndGreyPixels) {
    std::mt19937 rng(5);
    for (const kit::MaskKernels* k : kernelSets())
        for (size_t n : kLengths) {
            std::vector<uint32_t> src = randomPixels(rng, n), dst = randomPixels(rng, n);
            std::vector<uint32_t> composite = dst, grey = dst, wantComposite = dst, wantGrey = dst;
            for (size_t i = 0; i < n; ++i) {
                wantComposite[i] = kit::compositePixel(dst[i], src[i]);
                wantGrey[i] = kit::greyPixel(dst[i], src[i]);
            }
            k->compositeRow(composite.data(), src.data(), int32_t(n));
            k->greyRow(grey.data(), src.data(), int32_t(n));
            ASSERT_EQ(composite, wantComposite) << k->name << " n " << n;
            ASSERT_EQ(grey, wantGrey) << k->name << " n " << n;
        }
}

TEST(MaskRule, DarkValuesGoFirstAndTheBorderIsASoftBand) {
    // Threshold 0 shows every pixel of the picture, 255 none, whatever the border.
    for (int32_t border : {1, 64, 255})
        for (int m = 0; m < 256; ++m) {
            EXPECT_EQ(kit::maskCoverage(m, kit::maskParams(0, border, 255, false)), 255u) << m << " " << border;
            EXPECT_EQ(kit::maskCoverage(m, kit::maskParams(255, border, 255, false)), 0u) << m << " " << border;
        }
    // Half way: dark values are gone, bright ones still shown, a band of grey levels between.
    kit::MaskParams soft = kit::maskParams(128, 64, 255, false);
    EXPECT_EQ(kit::maskCoverage(40, soft), 0u);
    EXPECT_EQ(kit::maskCoverage(255, soft), 255u);
    uint32_t previous = 0;
    int partial = 0;
    for (int m = 0; m < 256; ++m) {
        uint32_t c = kit::maskCoverage(m, soft);
        EXPECT_GE(c, previous) << m;   // never less shown for a brighter value
        partial += c > 0 && c < 255;
        previous = c;
    }
    EXPECT_GE(partial, 60);            // the soft edge spans the border's grey levels
    kit::MaskParams hard = kit::maskParams(128, 1, 255, false);
    int edge = 0;
    for (int m = 0; m < 256; ++m) edge += kit::maskCoverage(m, hard) > 0 && kit::maskCoverage(m, hard) < 255;
    EXPECT_EQ(edge, 0);                // border 1: every pixel is shown or hidden
    // The opaque white over black, wholly shown, stays white (no darkening as in the composite).
    EXPECT_EQ(kit::maskedPixel(bgra(0, 0, 0), bgra(255, 255, 255), 255, kit::maskParams(0, 64, 255, false)),
              bgra(255, 255, 255));
}

class MaskedDraw : public ::testing::Test {
protected:
    void SetUp() override {
        kit::kitCreate(k, kit::BackendKind::Headless);
        k.window.width = 64;
        k.window.height = 32;
        ASSERT_TRUE(kit::kitStart(k));
        kit::kitClearBackBuffer(k, bgra(0, 0, 0));
    }
    void TearDown() override { kit::kitShutdown(k); }
    uint32_t at(int x, int y) { return kit::kitBackBuffer(k).pixels[y * kit::kitBackBufferWidth(k) + x] & 0xFFFFFF; }
    int32_t whitePicture(int w, int h) {
        kit::Image image = kit::makeImage(w, h);
        std::fill(image.pixels.begin(), image.pixels.end(), bgra(255, 255, 255));
        return kit::kitMakeDrawableFrom(k, image);
    }
    // A palette mask whose value rises from left to right: value = x * 255 / (w - 1).
    int32_t gradientMask(int w, int h) {
        kit::Image mask;
        mask.width = w;
        mask.height = h;
        mask.palette = true;
        mask.indices.resize(size_t(w) * h);
        for (int i = 0; i < 256; ++i) mask.colors[i] = bgra(uint8_t(i), uint8_t(i), uint8_t(i));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mask.indices[size_t(y) * w + x] = uint8_t(x * 255 / (w - 1));
        return kit::kitMakeMaskFrom(k, mask);
    }
    kit::Kit k;
};

TEST_F(MaskedDraw, ARuleHalfWayLeavesTheDarkSideNewAndTheBrightSideOld) {
    int32_t picture = whitePicture(64, 32), mask = gradientMask(64, 32);
    ASSERT_GE(mask, 0);
    EXPECT_EQ(kit::kitDrawMasked(k, 0, 0, picture, mask, 128, 1, false), 0);
    EXPECT_EQ(at(0, 10), 0u);             // dark mask: the picture is gone, black shows
    EXPECT_EQ(at(63, 10), 0xFFFFFFu);     // bright mask: the picture still covers it
    for (int x = 1; x < 64; ++x) EXPECT_GE(at(x, 5) & 0xFF, at(x - 1, 5) & 0xFF) << x;
}

TEST_F(MaskedDraw, ClipsAtEveryEdgeAndDrawsOnlyWhereMaskAndPictureOverlap) {
    int32_t picture = whitePicture(64, 32), small = gradientMask(16, 8);
    // A mask smaller than the picture: only its 16 x 8 area is drawn.
    EXPECT_EQ(kit::kitDrawMasked(k, 0, 0, picture, small, 0, 64, false), 0);
    EXPECT_EQ(at(15, 7), 0xFFFFFFu);
    EXPECT_EQ(at(16, 7), 0u);
    EXPECT_EQ(at(15, 8), 0u);
    // Negative and far positions clip; the part that lands inside is the picture's lower right.
    kit::kitClearBackBuffer(k, bgra(0, 0, 0));
    int32_t mask = gradientMask(64, 32);
    EXPECT_EQ(kit::kitDrawMasked(k, -60, -30, picture, mask, 0, 64, false), 0);
    EXPECT_EQ(at(3, 1), 0xFFFFFFu);
    EXPECT_EQ(at(4, 1), 0u);
    EXPECT_EQ(at(3, 2), 0u);
    EXPECT_EQ(kit::kitDrawMasked(k, INT32_MIN, INT32_MAX, picture, mask, 0, 64, false), 0);
    EXPECT_EQ(kit::kitDrawMasked(k, 0, 0, picture, -1, 0, 64, false), -1);
    EXPECT_EQ(kit::kitDrawMasked(k, 0, 0, -1, mask, 0, 64, false), -1);
    kit::kitDeleteMask(k, mask);
    EXPECT_EQ(kit::kitDrawMasked(k, 0, 0, picture, mask, 0, 64, false), -1);
    // Thresholds and borders out of range are held to theirs.
    EXPECT_EQ(kit::kitDrawMasked(k, 0, 0, picture, small, -5, 1000, false), 0);
    EXPECT_EQ(kit::kitDrawMasked(k, 0, 0, picture, small, 900, -3, false), 0);
}

}  // namespace
