/*
 * Checks the picture cache through a headless engine: slot order, size budget, colour filters,
 * look-ups that age, and the parsing of set entries and colour names. Each test changes engine
 * state by loading or looking up a picture, then reads the slots, counters and pixels directly.
 * Filter and budget settings live in the script banks and take effect at the next load, so a test
 * must write them before the load that is to see them. Pictures come from the fixture's archive,
 * where sizes and colours are known, which is why exact totals and channel values can be expected.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

using scene::SceneFixture;
using namespace graphics;

using PictureCacheTest = SceneFixture;

TEST_F(PictureCacheTest, FiftyPicturesFillTheSlotsInOrderAndTheNextReplacesSlotZero) {
    for (int i = 0; i < 50; ++i) ASSERT_GE(loadCachedPicture(e(), "P" + std::to_string(i)), 0);
    // A reference, not a copy, so the checks after later loads see the cache as it is then.
    const PictureCache& c = e().pictureCache;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(c.slots[i].name, "P" + std::to_string(i));
    EXPECT_EQ(c.count, 50);
    EXPECT_EQ(c.cursor, 0);
    int32_t again = loadCachedPicture(e(), "P7");   // a hit changes nothing
    EXPECT_EQ(again, c.slots[7].image);
    ASSERT_GE(loadCachedPicture(e(), "P50"), 0);
    EXPECT_EQ(c.slots[0].name, "P50");
    EXPECT_EQ(c.cursor, 1);
    for (const PictureSlot& slot : c.slots) EXPECT_NE(slot.name, "P0");
    // P50 took over P0's slot, so P0's image must have been released; a kept one would make 51.
    EXPECT_LE(kit::liveImageCount(e().kit.images), 50);
}

TEST_F(PictureCacheTest, TheBudgetEvictsInCursorOrderButNeverFailsALoad) {
    e().banks.G[script::kSmallPictureCache] = 1;   // 20000 KB; each picture is 5625 KB
    for (int i = 0; i < 6; ++i) ASSERT_GE(loadCachedPicture(e(), "HUGE" + std::to_string(i)), 0);
    const PictureCache& c = e().pictureCache;
    // Three pictures make 16875 KB, still within 20000, so a fourth is let in and the total
    // reaches 22500. The budget can thus be exceeded by part of one picture.
    EXPECT_EQ(c.count, 4);
    // HUGE4 and HUGE5 each push out the oldest picture and the others move down: slot 0 ends with
    // HUGE2, not with HUGE4 written over HUGE0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.slots[i].name, "HUGE" + std::to_string(i + 2));
    EXPECT_EQ(c.total, 4 * 5625);
    e().banks.G[script::kSmallPictureCache] = 0;   // 40000 KB: more fit
    for (int i = 0; i < 3; ++i) loadCachedPicture(e(), "HUGE" + std::to_string(i));   // HUGE2 is a hit
    // HUGE0 and HUGE1 join the four kept ones: 33750 KB, below 40000, so nothing is evicted.
    EXPECT_EQ(c.count, 6);
    EXPECT_EQ(c.total, 6 * 5625);
    EXPECT_EQ(loadCachedPicture(e(), std::string()), -1);   // the empty name empties the cache
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.total, 0);
    EXPECT_EQ(kit::liveImageCount(e().kit.images), 0);
}

TEST_F(PictureCacheTest, ChangingTheFiltersEmptiesEveryCacheAndFilteredPicturesAreNotFoundAgain) {
    ASSERT_GE(loadCachedPicture(e(), "P1"), 0);
    int32_t body = lookUpBody(e(), "RED");
    ASSERT_GE(body, 0);
    ASSERT_GE(lookUpPart(e(), "PART"), 0);
    // Set only after all three caches hold something; the next load notices the change and empties
    // them.
    e().banks.S[script::kNegativeFilter] = 1;
    int32_t w = 0, h = 0;
    int32_t inverted = loadCachedPicture(e(), "P1", w, h);
    ASSERT_GE(inverted, 0);
    const PictureCache& c = e().pictureCache;
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.slots[0].name, "$$$$$");
    EXPECT_EQ(e().usageCaches.bodies[body].name, "");
    for (const UsageSlot& slot : e().usageCaches.parts) EXPECT_EQ(slot.drawable, -1);
    // P1 is (1, 50, 60), and the negative takes each channel from 255.
    EXPECT_EQ(kit::getPixel(e().kit.images, inverted, 0, 0), kit::bgra(254, 205, 195));
    EXPECT_NE(loadCachedPicture(e(), "P1"), inverted);   // never found by name: loaded again
    EXPECT_EQ(c.count, 2);
}

// The top byte of the filter selects the mode and the lower three are red, green and blue factors,
// applied as value * factor >> 8. Grey tinted: the mean of 200, 100 and 50 is 116, giving 115, 58
// and 0. Alpha passes through unchanged.
TEST_F(PictureCacheTest, ColourFilterModes) {
    struct Case {
        int32_t filter, negative;
        uint32_t in, out;
    } cases[] = {
        {0x00FFFFFF, 0, kit::bgra(30, 60, 90, 7), kit::bgra(59, 59, 59, 7)},        // grey: 60 * 255 >> 8
        {0x00FF8000, 0, kit::bgra(200, 100, 50, 255), kit::bgra(115, 58, 0, 255)},  // grey tinted
        {0x01FF8000, 0, kit::bgra(200, 100, 50, 9), kit::bgra(199, 50, 0, 9)},      // channel multiply
        {0x02123456, 0, kit::bgra(1, 2, 3, 4), kit::bgra(1, 2, 3, 4)},              // modes 2-7: no change
        {0x07123456, 0, kit::bgra(1, 2, 3, 4), kit::bgra(1, 2, 3, 4)},
        {0, 1, kit::bgra(0, 100, 255, 40), kit::bgra(255, 155, 0, 40)},             // negative
        {0x01FF8000, 1, kit::bgra(200, 100, 50, 9), kit::bgra(56, 205, 255, 9)},     // filter, then negative
    };
    for (const Case& c : cases) {
        uint32_t p = c.in;
        applyColourFilters(&p, 1, c.filter, c.negative);
        EXPECT_EQ(p, c.out) << std::hex << c.filter << " " << c.in;
    }
    e().banks.S[script::kColourFilter] = 0x01FF8000;
    int32_t image = loadCachedPicture(e(), "RED");
    EXPECT_EQ(kit::getPixel(e().kit.images, image, 0, 0), kit::bgra(199, 0, 0));
}

TEST_F(PictureCacheTest, UsageCachesAgeByLookUps) {
    int32_t red = lookUpBody(e(), "RED");
    ASSERT_GE(red, 0);
    for (int i = 0; i < 9; ++i) lookUpBody(e(), "P" + std::to_string(i));
    EXPECT_EQ(e().usageCaches.bodies[red].name, "RED");   // nine look-ups: still there
    lookUpBody(e(), "P9");                                // the tenth: expired
    for (const UsageSlot& slot : e().usageCaches.bodies) EXPECT_NE(slot.name, "RED");
    // RED and P0 to P8 made ten; P9 adds one and RED's expiry frees one.
    EXPECT_EQ(kit::liveDrawableCount(e().kit.renderer.drawables), 10);   // its drawable went with it
    EXPECT_EQ(lookUpBody(e(), "MISSING"), -1);
    EXPECT_TRUE(reported("GRA:MISSING がない"));

    int32_t part = lookUpPart(e(), "PART");
    for (int i = 0; i < 38; ++i) lookUpPart(e(), "P" + std::to_string(i));
    EXPECT_EQ(e().usageCaches.parts[part].name, "PART");
    lookUpPart(e(), "P40");                               // parts live 39 look-ups
    for (const UsageSlot& slot : e().usageCaches.parts) EXPECT_NE(slot.name, "PART");

    int32_t bgPart = lookUpBackgroundPart(e(), "PART", 3, 4);
    EXPECT_EQ(e().usageCaches.backgroundParts[bgPart].x, 3);
    // The name alone finds the slot: another position still returns the same one.
    EXPECT_EQ(lookUpBackgroundPart(e(), "PART", 5, 6), bgPart);
    EXPECT_EQ(lookUpBackgroundPart(e(), std::string(), 0, 0), -1);
    EXPECT_EQ(e().usageCaches.backgroundParts[bgPart].name, "");
}

TEST_F(PictureCacheTest, SetEntriesAndColourNames) {
    std::vector<std::string> list{"#A", "BODY,1,2", "", "P1:3:-4", "P2", "#B", "X", "#END", "#C", "Y"};
    std::vector<SetMember> m;
    ASSERT_TRUE(findSetEntry(list, "#A", 3, m));
    // Fields may be split by commas or colons, as the first and third members show.
    ASSERT_EQ(m.size(), 3u);   // the empty line counts towards the limit, so P2 is not read
    EXPECT_EQ(m[0].name, "BODY");
    EXPECT_EQ(m[0].x, 1);
    EXPECT_EQ(m[1].name, "");
    EXPECT_EQ(m[2].name, "P1");
    EXPECT_EQ(m[2].y, -4);
    ASSERT_TRUE(findSetEntry(list, "#B", 10, m));
    // The vector still held three members from "#A", so a call replaces its contents.
    EXPECT_EQ(m.size(), 1u);   // up to the next entry
    EXPECT_FALSE(findSetEntry(list, "#C", 10, m));   // after "#END"
    EXPECT_FALSE(findSetEntry(list, "A", 10, m));

    EXPECT_EQ(backgroundColour("SF80"), kit::bgra(240, 128, 0));
    // Each digit counts 16, so 1 gives 16, while letters past F such as U and N end at 255.
    EXPECT_EQ(backgroundColour("SUN1"), kit::bgra(255, 255, 16));
    EXPECT_TRUE(isBackgroundColourName("SUN1"));
    EXPECT_TRUE(isBackgroundColourName("S1234"));
    EXPECT_FALSE(isBackgroundColourName("S0"));
    EXPECT_FALSE(isBackgroundColourName("S12345"));
    EXPECT_TRUE(isOverlayColourName("S0F08"));
    EXPECT_FALSE(isOverlayColourName("SF80"));
    // A fourth digit is the alpha: 8 gives 128.
    EXPECT_EQ(overlayColour("S0F08"), kit::bgra(0, 240, 0, 128));
}

}  // namespace
