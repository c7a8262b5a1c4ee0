/*
 * Checks the arithmetic that places a back buffer in a window or screen and carries points between
 * the two. fitBackBuffer yields the shown rectangle, which drawableToBuffer and bufferToDrawable
 * take together with the buffer size, so a mapping is only right with the rectangle of the current
 * area.
 */
#include <gtest/gtest.h>

#include "kit/present_geometry.h"

namespace {

using kit::ScaleFilter;

// The area's height leaves out the strip above it: 600 rows below a top of 22 show 600 buffer rows
// unscaled. Linear takes the smaller ratio, min(2.4, 1.8) = 1.8 for 800 x 600 in 1920 x 1080.
// Sharp drops the fraction, so 2.25 becomes 2, unless the ratio is below 1.
TEST(PresentGeometry, FitsTheBackBufferCentredWithItsShapeKept) {
    struct Case {
        const char* what;
        int32_t areaW, areaH, top, bufferW, bufferH;
        ScaleFilter filter;
        kit::PresentRect expected;
    } cases[] = {
        {"same size under a menu bar", 800, 600, 22, 800, 600, ScaleFilter::Linear, {0, 22, 800, 600}},
        {"a window at scale 1.5", 1536, 1152, 0, 1024, 768, ScaleFilter::Linear, {0, 0, 1536, 1152}},
        {"4:3 in a 16:9 screen: bars left and right", 1920, 1080, 0, 800, 600, ScaleFilter::Linear,
         {240, 0, 1440, 1080}},
        {"16:9 in a 16:10 screen: bars above and below", 1920, 1200, 0, 1920, 1080, ScaleFilter::Linear,
         {0, 60, 1920, 1080}},
        {"a desktop-shaped buffer fills the screen", 1920, 1080, 0, 1440, 810, ScaleFilter::Linear,
         {0, 0, 1920, 1080}},
        {"sharp: the largest whole factor, centred", 1920, 1080, 0, 640, 480, ScaleFilter::Sharp,
         {320, 60, 1280, 960}},
        {"sharp: factor 1 when 2 does not fit", 1200, 900, 0, 800, 600, ScaleFilter::Sharp, {200, 150, 800, 600}},
        {"sharp: a buffer larger than the area shrinks", 400, 300, 0, 800, 600, ScaleFilter::Sharp, {0, 0, 400, 300}},
        {"an empty area shows nothing", 0, 0, 0, 800, 600, ScaleFilter::Linear, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        kit::PresentRect r = kit::fitBackBuffer(c.areaW, c.areaH, c.top, c.bufferW, c.bufferH, c.filter);
        EXPECT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_EQ(r.width, c.expected.width) << c.what;
        EXPECT_EQ(r.height, c.expected.height) << c.what;
    }
}

TEST(PresentGeometry, PointerMapsThroughThePictureAndBarsLieOutsideTheBuffer) {
    int32_t x, y;
    kit::PresentRect scaled = kit::fitBackBuffer(1536, 1152, 0, 1024, 768, ScaleFilter::Linear);
    kit::drawableToBuffer(scaled, 1024, 768, 768, 620, x, y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 413);

    kit::PresentRect pillar = kit::fitBackBuffer(1920, 1080, 0, 800, 600, ScaleFilter::Linear);
    // Column 239 lies one left of the picture, and -1 / 1.8 is about -0.56. Cutting that towards
    // zero would give column 0, inside the game, so it has to round down.
    kit::drawableToBuffer(pillar, 800, 600, 239, 540, x, y);   // the left bar's last pixel
    EXPECT_LT(x, 0);
    kit::drawableToBuffer(pillar, 800, 600, 1680, 540, x, y);   // the right bar's first pixel
    EXPECT_GE(x, 800);
    kit::drawableToBuffer(pillar, 800, 600, 240, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    kit::drawableToBuffer(pillar, 800, 600, 1679, 1079, x, y);
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
}

// The four fits have a scale of 1 or more, so each buffer pixel owns at least one drawable pixel;
// a shrinking fit could not make this round trip.
TEST(PresentGeometry, BufferToDrawableMapsBackToTheSamePixel) {
    struct Case {
        int32_t areaW, areaH, top, bufferW, bufferH;
    } cases[] = {{1536, 1152, 0, 1024, 768}, {1920, 1080, 0, 800, 600}, {800, 622, 22, 800, 600},
                 {1000, 777, 22, 800, 600}};
    for (const Case& c : cases) {
        kit::PresentRect r = kit::fitBackBuffer(c.areaW, c.areaH, c.top, c.bufferW, c.bufferH, ScaleFilter::Linear);
        for (int32_t bx : {0, 1, 313, c.bufferW - 1})
            for (int32_t by : {0, 7, c.bufferH / 2, c.bufferH - 1}) {
                int32_t px, py, x, y;
                // Rounding down both ways would fail: at scale 1.8 column 313 starts at 563.4, and
                // 563 / 1.8 falls back to 312. The result has to lie inside the pixel, at 564 or
                // later before the offset.
                kit::bufferToDrawable(r, c.bufferW, c.bufferH, bx, by, px, py);
                kit::drawableToBuffer(r, c.bufferW, c.bufferH, px, py, x, y);
                EXPECT_EQ(x, bx) << c.areaW << "x" << c.areaH;
                EXPECT_EQ(y, by) << c.areaW << "x" << c.areaH;
            }
    }
}

}  // namespace
