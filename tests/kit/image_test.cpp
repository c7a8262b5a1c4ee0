/*
 * Exercises images both through a table of integer handles and as plain values that are filled,
 * encoded to PNG and decoded again. The handle calls share one table, so the order of creating,
 * copying and deleting decides which handles come back. Coordinates outside an image are tolerated
 * throughout.
 */
#include <gtest/gtest.h>

#include "kit/image.h"
#include "kit/png_io.h"

namespace {

TEST(Images, HandlesCreateFillCopyAndDelete) {
    kit::ImageTable table;
    EXPECT_EQ(kit::createImage(table, 0, 5), kit::kNoHandle);
    EXPECT_EQ(kit::createImage(table, 5, kit::kMaxImageSide + 1), kit::kNoHandle);
    int32_t a = kit::createImage(table, 3, 2);
    ASSERT_GE(a, 0);
    kit::fillImage(table, a, kit::bgra(1, 2, 3, 4));
    kit::setPixel(table, a, 2, 1, kit::bgra(9, 9, 9));
    kit::setPixel(table, a, 3, 1, 0);   // outside: ignored
    // Copied after the edits, so the checks on b show that it has its own handle and the same
    // pixels.
    int32_t b = kit::copyImage(table, a);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(kit::imageSize(table, b, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(kit::getPixel(table, b, 0, 0), kit::bgra(1, 2, 3, 4));
    EXPECT_EQ(kit::getPixel(table, b, 2, 1), kit::bgra(9, 9, 9));
    EXPECT_EQ(kit::getPixel(table, b, -1, 0), 0u);
    kit::deleteImage(table, a);
    EXPECT_FALSE(kit::imageValid(table, a));
    EXPECT_FALSE(kit::imageSize(table, a, w, h));
    EXPECT_EQ(kit::createImage(table, 1, 1), a);   // the freed handle is reused
    // The copy and the image just created in the freed slot.
    EXPECT_EQ(kit::liveImageCount(table), 2);
}

TEST(Images, FillBoxClipsToTheImage) {
    kit::Image image = kit::makeImage(4, 4);
    // Right and bottom edges are exclusive: x from -2 to 2 clips to columns 0 and 1, y from 1 to
    // 10 to rows 1 to 3.
    kit::fillBox(image, -2, 1, 2, 10, 7);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.row(y)[x], (x < 2 && y >= 1) ? 7u : 0u) << x << "," << y;
    kit::fillBox(image, 3, 3, 1, 1, 9);   // an empty box draws nothing
    EXPECT_EQ(image.row(3)[3], 0u);
}

TEST(Images, PngRoundTripKeepsEveryPixel) {
    kit::Image image = kit::makeImage(17, 5);
    // The factors keep channels within a byte (16 * 15 = 240, 4 * 50 = 200), and alpha varies too,
    // from 255 down to 239.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 17; ++x)
            image.row(y)[x] = kit::bgra(uint8_t(x * 15), uint8_t(y * 50), uint8_t(x ^ y), uint8_t(255 - x));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kit::encodePng(image, bytes));
    kit::Image back;
    ASSERT_TRUE(kit::decodePng(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.width, 17);
    EXPECT_EQ(back.pixels, image.pixels);
    // Cut-off and damaged data are refused, never read past.
    for (size_t cut : {size_t(0), size_t(8), size_t(40), bytes.size() / 2}) {
        // A cut of 8 leaves just the PNG signature.
        kit::Image out;
        EXPECT_FALSE(kit::decodePng(bytes.data(), cut, out)) << cut;
    }
}

}  // namespace
