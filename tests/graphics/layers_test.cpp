/*
 * Drives the scene layers of the engine (background, sprites, free-placed characters, objects and
 * overlay) through script commands and direct calls, then checks the composed frame pixel by
 * pixel. A test changes the scene, calls compose, and only then reads pixels, since pixel shows
 * the last composed frame. The layers and the script variables reached through S are shared state:
 * commands write results there, and tests also write there directly, as a script would. Steps
 * within a test build on one another, so many checks depend on what earlier lines left on the
 * screen. Two tests also compose into an image instead of the screen, and one makes the kit lose
 * its drawables.
 */
#include <gtest/gtest.h>

#include <climits>

#include "scene_fixture.h"

namespace {

using scene::SceneFixture;
using scene::kBackground;
using scene::kBlue;
using scene::kGreen;
using scene::kRed;
using scene::kYellow;
using namespace graphics;

using Layers = SceneFixture;

// The order of the steps matters: #NOWHERE comes right after #ROOM, so that the lost parts and the
// surviving base picture can be told apart. The last check shows that composing without a
// background adds no drawing error to the report of the missing picture.
TEST_F(Layers, PlainColourAndCompositeBackgrounds) {
    run(script::kOpBg, {0, 1}, {"", "bg1"});   // names are upper-cased
    compose();
    EXPECT_EQ(pixel(0, 0), rgb(kBackground));
    EXPECT_EQ(pixel(799, 599), rgb(kBackground));
    // One character gives one channel, its hexadecimal value times 16: F80 is 15 * 16 = 240, 8 *
    // 16 = 128 and 0. Letters past F, such as U and N, come out as 255.
    struct Case {
        const char* name;
        uint32_t colour;
    } colours[] = {{"SF80", kit::bgra(240, 128, 0)}, {"SUN1", kit::bgra(255, 255, 16)}, {"SABC", kit::bgra(160, 176, 192)}};
    for (const Case& c : colours) {   // four or five characters after "S": a colour even when a picture has that name
        setBackground(e(), c.name, 0);
        compose();
        EXPECT_EQ(pixel(400, 300), rgb(c.colour)) << c.name;
    }
    setBackground(e(), "#ROOM", 0);
    compose();
    EXPECT_EQ(pixel(105, 55), rgb(kYellow));   // part at (100, 50)
    EXPECT_EQ(pixel(99, 49), rgb(kBackground));
    EXPECT_EQ(pixel(0, 0), rgb(kYellow));      // part at (-5, -5), clipped
    EXPECT_EQ(pixel(5, 5), rgb(kBackground));
    setBackground(e(), "#NOWHERE", 0);
    EXPECT_TRUE(reported("GRA:#NOWHERE がない"));
    compose();
    EXPECT_EQ(pixel(105, 55), rgb(kBackground));   // the part list was cleared before the look-up
    EXPECT_EQ(pixel(400, 300), rgb(kBackground));  // the base picture stays
    setBackground(e(), "NOPICTURE", 0);
    EXPECT_TRUE(reported("GRA:NOPICTURE がない"));
    compose();
    EXPECT_EQ(pixel(400, 300), 0u);            // a missing plain picture leaves no background
    EXPECT_FALSE(reported("描画エラー"));
}

// With centres at 150, 400 and 650 and a width of 300, the sprites cover columns 0 to 299, 250 to
// 549 and 500 to 799. Column 275 therefore lies where red and green overlap and column 525 where
// green and blue do. The sprite drawn last shows there, which makes these two columns reveal the
// drawing order.
TEST_F(Layers, ThreeSpritesAreCentredAndDrawnInTheOrderOfTheirPattern) {
    setBackground(e(), "BG1", 0);
    spr({"RED", "GREEN", "BLUE"});
    ASSERT_EQ(e().layers.spriteCount, 3);
    EXPECT_EQ(e().layers.sprites[0].x + 150, 150);   // centres 150, 400, 650; 300 wide
    EXPECT_EQ(e().layers.sprites[1].x + 150, 400);
    EXPECT_EQ(e().layers.sprites[2].x + 150, 650);
    compose();
    EXPECT_EQ(pixel(10, 599), rgb(kRed));
    EXPECT_EQ(pixel(275, 500), rgb(kGreen));    // pattern 0: order 0 2 1, the middle one in front
    EXPECT_EQ(pixel(525, 500), rgb(kGreen));
    EXPECT_EQ(pixel(790, 400), rgb(kBlue));     // anchored at the bottom: rows 400 to 599
    EXPECT_EQ(pixel(790, 399), rgb(kBackground));
    S(script::kSpriteOrderPattern) = 3;                // order 2 1 0
    compose();
    EXPECT_EQ(pixel(275, 500), rgb(kRed));
    EXPECT_EQ(pixel(525, 500), rgb(kGreen));
    S(script::kSpriteOrderPattern) = 7;                // plain order 0 1 2
    compose();
    EXPECT_EQ(pixel(525, 500), rgb(kBlue));

    // Three names again, so the places stay as they were. Column 400 belongs to the middle sprite
    // alone and shows the background once that one is emptied.
    spr({"-", "<none>", "blue"});               // "-" keeps, an empty name empties
    compose();
    EXPECT_EQ(e().layers.spriteNames[0], "RED");
    EXPECT_EQ(pixel(150, 500), rgb(kRed));
    EXPECT_EQ(pixel(400, 500), rgb(kBackground));
    EXPECT_EQ(pixel(650, 500), rgb(kBlue));
}

TEST_F(Layers, CompositeSpriteHasItsPartsAtTheirOffsets) {
    S(script::kSpriteDefaultOpacityFirst) = 255;
    spr({"#CHARA"});
    const SpritePosition& p = e().layers.sprites[0];
    EXPECT_EQ(p.partsCount, 4);   // body, part, empty line, face
    compose();
    EXPECT_EQ(pixel(p.x + 10, p.y + 20), rgb(kYellow));
    EXPECT_EQ(pixel(p.x + 30, p.y + 40), rgb(kit::bgra(1, 2, 3)));
    EXPECT_EQ(pixel(p.x + 9, p.y + 19), rgb(kRed));
    // Sprite opacities are held in 256ths, so 128 * 256 means 128 of 255. This test sets no
    // background, hence the sprite fades towards black.
    S(script::kSpriteOpacityFirst) = 128 * 256;
    compose();
    EXPECT_EQ(pixel(p.x, p.y), rgb(kit::bgra(100, 0, 0)));   // opacity 128 over black
}

// The two commands get the same arguments and differ only in what becomes of the sprites. Pixel
// (400, 500) is where the single sprite stood.
TEST_F(Layers, BackgroundCommandsRemoveOrKeepSprites) {
    spr({"RED"});
    run(script::kOpBgKeep, {0, 1}, {"", "BG1"});
    EXPECT_EQ(e().layers.spriteCount, 1);
    run(script::kOpBg, {0, 1}, {"", "BG1"});
    EXPECT_EQ(e().layers.spriteCount, 0);
    compose();
    EXPECT_EQ(pixel(400, 500), rgb(kBackground));
}

TEST_F(Layers, ObjectKeysAgainstTheOverlayPlace) {
    setBackground(e(), "SF80", 0);
    for (int key = 1; key <= 3; ++key) {
        setObject(e(), key, "OBJ", key * 100, 10);
        // An object has eight script variables in a row: the first is its key against the overlay,
        // then come x, y and opacity. Here the objects get the keys 1, 2 and 3.
        S(script::kObjectFirst + 8 * key) = key;
    }
    // A fourth digit after S is the opacity: 8 * 16 = 128, the same value the veiled colour below
    // is blended with.
    setOverlay(e(), "S0F08", 0);   // green, half transparent
    uint32_t plain = rgb(kit::bgra(100, 0, 100));
    uint32_t veiled = rgb(kit::blendPixel(kit::bgra(100, 0, 100), kit::bgra(0, 240, 0, 128), {}));
    // Place 1 puts the overlay behind the three objects, place 0 between key 1 and key 2, and
    // place 2 in front of them.
    struct Case {
        int place;
        uint32_t key1, key2, key3;
    } cases[] = {{1, plain, plain, plain}, {0, veiled, plain, plain}, {2, veiled, veiled, veiled}};
    for (const Case& c : cases) {
        S(script::kOverlayPictureOrder) = c.place;
        compose();
        EXPECT_EQ(pixel(110, 20), c.key1) << c.place;
        EXPECT_EQ(pixel(210, 20), c.key2) << c.place;
        EXPECT_EQ(pixel(310, 20), c.key3) << c.place;
    }
    S(script::kObjectFirst + 8 * 2 + 3) = 0;   // object opacity 0
    compose();
    // The overlay is still at place 2 from the last case, so the veiled background shows here and
    // not a plain colour.
    EXPECT_NE(pixel(210, 20), plain);
    setOverlay(e(), "OFF", 0);
    compose();
    EXPECT_EQ(pixel(110, 20), plain);
    EXPECT_EQ(pixel(500, 300), rgb(kit::bgra(240, 128, 0)));
    // Object 3 goes although only 255 is given, and its key returns to 0.
    run(script::kOpObjDel, {255});
    compose();
    EXPECT_EQ(pixel(310, 20), rgb(kit::bgra(240, 128, 0)));
    EXPECT_EQ(S(script::kObjectFirst + 8 * 3), 0);
}

// Follows the background mode through its values: 1 is a zoom waiting for a background, 2 a zoom
// in force, 3 a zoom that ends with the next background, and 0 none. At normal size the white
// square covers columns 395 to 404. Doubled around 400 it covers 390 to 409, so 391 and 409 are
// white while 389 and 411 are black.
TEST_F(Layers, ZoomedBackgroundShowsItsCentreAtTwiceTheSize) {
    zoomBackground(e(), 2000, 0, 400, 300);   // before any background: only recorded
    EXPECT_EQ(S(script::kBgMode), 1);
    setBackground(e(), "TARGET", 0);
    EXPECT_EQ(S(script::kBgMode), 2);
    compose();
    EXPECT_EQ(pixel(400, 300), 0xFFFFFFu);
    EXPECT_EQ(pixel(391, 291), 0xFFFFFFu);   // the 10-pixel square is 20 pixels wide
    EXPECT_EQ(pixel(409, 309), 0xFFFFFFu);
    EXPECT_EQ(pixel(389, 300), 0u);
    EXPECT_EQ(pixel(411, 300), 0u);
    zoomBackground(e(), 1000, 160, 400, 300);   // a pan of 10 frames at 60 Hz
    EXPECT_EQ(S(script::kBgPanSteps), 10);
    // Each compose takes one step of the pan, so ten of them use up the steps and bring the zoom,
    // held in 256ths, exactly to its target.
    for (int i = 0; i < 10; ++i) compose();
    EXPECT_EQ(S(script::kBgPanSteps), 0);
    EXPECT_EQ(S(script::kBgZoom), 1000 * 256);
    EXPECT_EQ(pixel(395, 300), 0xFFFFFFu);
    EXPECT_EQ(pixel(394, 300), 0u);
    zoomBackground(e(), 0, 0, 0, 0);   // ends at the next background command
    EXPECT_EQ(S(script::kBgMode), 3);
    setBackground(e(), "BG1", 0);
    EXPECT_EQ(S(script::kBgMode), 0);
    compose();
    EXPECT_EQ(pixel(400, 300), rgb(kBackground));
}

// A move presents its frames itself before it returns, so the growth of presentCount is its
// length. The lengths fit 16 ms a frame, rounded down: 1000 / 16 gives 62. Skip mode takes a
// quarter of that, 15. Mode 0 brings a sprite in to offset 0 and full opacity, while mode 1 takes
// it out to the given offset and opacity 0.
TEST_F(Layers, MovesRunNestedFramesOrFinishAtOnce) {
    spr({"RED"});
    int32_t presents = e().kit.presentCount;
    moveSprite(e(), 0, 0, 0, -300, 0);   // time 0: in place with full opacity at once
    EXPECT_EQ(e().kit.presentCount, presents);
    EXPECT_EQ(S(script::kSpriteOffsetXFirst), 0);
    EXPECT_EQ(S(script::kSpriteOpacityFirst), 255 * 256);
    moveSprite(e(), 1, 0, 1000, 100, 0);   // leaving: 62 frames
    EXPECT_EQ(e().kit.presentCount - presents, 62);
    EXPECT_EQ(S(script::kSpriteOffsetXFirst), 100 * 256);
    EXPECT_EQ(S(script::kSpriteOpacityFirst), 0);
    e().quickButtons.skipMode = true;      // skip mode: 15 frames
    presents = e().kit.presentCount;
    moveSprite(e(), 0, 0, 1000, -300, 0);
    EXPECT_EQ(e().kit.presentCount - presents, 15);
    EXPECT_EQ(S(script::kSpriteOpacityFirst), 255 * 256);
    setObject(e(), 4, "OBJ", 10, 10);
    presents = e().kit.presentCount;
    // Skip mode is still on, so 640 ms is 640 / 64 = 10 frames. Unlike sprite offsets, object
    // positions are held in whole pixels.
    moveObject(e(), 2, 4, 640, 110, 30);
    EXPECT_EQ(e().kit.presentCount - presents, 10);
    EXPECT_EQ(S(script::kObjectFirst + 8 * 4 + 1), 110);
    EXPECT_EQ(S(script::kObjectFirst + 8 * 4 + 2), 30);
}

TEST_F(Layers, FreePlacedCharacterZoomsAroundItsCentre) {
    e().settings.spriteAnchorMode = 1;   // anchored at the top
    spr({"BLUE"});
    placeCharacter(e(), 0, "red", 400, 300);
    // A count of -1 marks free-placed characters in place of a numbered set.
    EXPECT_EQ(e().layers.spriteCount, -1);
    EXPECT_EQ(S(script::kSpriteXFirst), 400);
    compose();
    EXPECT_EQ(pixel(250, 300), rgb(kRed));   // 300 x 200 from (250, 300)
    EXPECT_EQ(pixel(549, 499), rgb(kRed));
    EXPECT_EQ(pixel(650, 500), 0u);          // the set's sprite is gone
    // The 50 is a percentage: 300 x 200 becomes 150 x 100, which around (400, 400) covers columns
    // 325 to 474 and rows 350 to 449.
    run(script::kOpZoomSpr, {0, 50, 0});
    compose();
    EXPECT_EQ(pixel(325, 350), rgb(kRed));   // half size around the centre (400, 400)
    EXPECT_EQ(pixel(474, 449), rgb(kRed));
    EXPECT_EQ(pixel(324, 350), 0u);
    EXPECT_EQ(pixel(475, 449), 0u);
    run(script::kOpTransSpr, {0, 0});
    compose();
    EXPECT_EQ(pixel(400, 400), 0u);
    placeCharacter(e(), 20, "GREEN", 100, 0);   // beyond the layout tables
    EXPECT_EQ(e().layers.sprites[20].requestX, 100);
    EXPECT_EQ(S(script::kSpriteXFirst + 14), 700);   // slot 20 wrote nothing into the tables
    // Passing 255 also removes the character in slot 20, which stood at the pixel checked next.
    removeCharacter(e(), 255);
    compose();
    EXPECT_EQ(pixel(100, 100), 0u);
}

// A chapter's CALL rewrites the layout tables, which also hold the first
// characters' places; a save's picture must not move them, and the next
// scene (BG, or its alias GRA) takes them away like a numbered set.
TEST_F(Layers, FreePlacedCharactersStayThroughACallAndLeaveWithTheScene) {
    e().settings.spriteAnchorMode = 1;
    placeCharacter(e(), 0, "RED", 200, 100);
    placeCharacter(e(), 1, "GREEN", 600, 100);
    engine::rederiveLayoutValues(e());   // what CALL does
    // Proves that the tables really were rewritten. The characters keep their places because they
    // are drawn from their own centreX, not from the table.
    EXPECT_NE(S(script::kSpriteXFirst), 200);
    graphics::composeIntoImage(e());     // an automatic save's picture
    graphics::releaseComposedImage(e());
    EXPECT_EQ(e().layers.sprites[0].centreX, 200);
    EXPECT_EQ(e().layers.sprites[1].centreX, 600);
    compose();
    EXPECT_EQ(pixel(200, 200), rgb(kRed));
    EXPECT_EQ(pixel(600, 200), rgb(kGreen));
    run(script::kOpBg, {0, 1}, {"", "BG1"});
    EXPECT_EQ(e().layers.spriteCount, 0);
    compose();
    EXPECT_EQ(pixel(200, 200), rgb(kBackground));
    EXPECT_EQ(pixel(600, 200), rgb(kBackground));
}

// Mostly passes by reaching its end: the calls get broken names, extreme numbers and odd slots,
// and composing must survive what they leave behind.
TEST_F(Layers, BadInputNeverCrashes) {
    setBackground(e(), "BG1", 0);
    // The explicit length keeps the zero byte inside the name; without it the string would stop
    // after the first byte.
    std::string odd("\xff\x00\x81\x5c/..", 7);
    std::string longName(5000, 'A');
    for (const std::string& name : {odd, longName, std::string("#"), std::string("S"), std::string("-")}) {
        setBackground(e(), name, 0);
        setOverlay(e(), name, 0);
        setObject(e(), 0, name, 0, 0);
        placeCharacter(e(), 0, name, 0, 0);
        spr({name, name, name, name, name, name});
    }
    for (int32_t v : {INT32_MIN, -32768, -1, 32767, INT32_MAX}) {
        setObject(e(), 1, "OBJ", v, v);
        placeCharacter(e(), 2, "RED", v, v);
        placeSprite(e(), 0, v, v);
        // The mask brings the percentage into 0 to 32767: -1 becomes 32767 and INT32_MIN becomes
        // 0.
        run(script::kOpZoomSpr, {2, v & 0x7FFF, 0});
        zoomBackground(e(), v, 0, v, v);
        compose();
    }
    for (int32_t slot : {-1, 32, 40, 200, 254, 255, 1000}) {
        setObject(e(), slot, "OBJ", 0, 0);
        placeCharacter(e(), slot, "RED", 0, 0);
        removeCharacter(e(), slot);
        moveObject(e(), 0, slot, 100, 0, 0);
        moveSprite(e(), 0, slot, 100, 0, 0);
        run(script::kOpTransSpr, {slot, 1});
    }
    S(script::kSpriteOrderPattern) = -5;
    spr({"RED", "GREEN", "BLUE", "RED", "GREEN", "BLUE"});   // six names: a set has at most five
    EXPECT_LE(e().layers.spriteCount, kSetPositions);
    compose();
    // With an area offset of 100, a position of INT32_MAX no longer fits 32 bits once the offset
    // is added. The values are written straight into the variables, so setObject and moveSprite
    // never see them.
    e().screenMode.gameAreaOffsetX = e().screenMode.gameAreaOffsetY = 100;   // positions written by scripts
    S(script::kObjectFirst + 8 * 1) = 2;
    S(script::kObjectFirst + 8 * 1 + 1) = INT32_MAX;
    S(script::kSpriteOffsetXFirst) = INT32_MAX;
    S(script::kSpriteOffsetYFirst) = INT32_MIN;
    compose();
    S(script::kObjectFirst + 8 * 5) = 2;
    S(script::kObjectFirst + 8 * 5 + 1) = INT32_MIN;
    moveObject(e(), 2, 5, 64, INT32_MAX, 0);
    moveSprite(e(), 2, 0, 64, INT32_MIN, INT32_MAX);
    S(script::kBgMode) = 2;   // a zoom state written by a script, with no canvas
    S(script::kBgCanvasWidth) = INT32_MAX;
    S(script::kBgZoom) = INT32_MIN;
    compose();
    SUCCEED();
}

// The first loss, with no rebuild registered, proves that the scene really disappears. At the
// second loss the pictures are already gone, so an equal frame can only come from what the engine
// remembers of the scene.
TEST_F(Layers, RebuildAfterLosingTheDrawablesGivesTheSameFrame) {
    setBackground(e(), "#ROOM", 0);
    spr({"#CHARA", "GREEN"});
    setObject(e(), 3, "OBJ", 50, 60);
    setOverlay(e(), "S0F08", 0);
    compose();
    std::vector<uint32_t> before = kit::kitBackBuffer(e().kit).pixels;
    kit::kitLoseDrawables(e().kit);   // the kit calls the registered rebuild
    compose();
    EXPECT_NE(kit::kitBackBuffer(e().kit).pixels, before);   // nothing registered yet: the scene is gone
    registerSurfaceRestore(e());
    kit::kitLoseDrawables(e().kit);
    compose();
    EXPECT_EQ(kit::kitBackBuffer(e().kit).pixels, before);
    run(script::kOpMemClear, {});   // clears the picture caches and the screen
    compose();
    EXPECT_EQ(pixel(400, 300), 0u);
}

// Composes into an image whose handle is left in composedImage. The second call comes without a
// release in between and must still give a valid image of the new background: S123 is 16, 32, 48.
TEST_F(Layers, ComposedImageForThumbnails) {
    setBackground(e(), "BG1", 0);
    setObject(e(), 0, "OBJ", 10, 10);
    S(script::kObjectFirst) = 1;
    spr({"RED"});
    composeIntoImage(e());
    int32_t image = e().composer.composedImage;
    ASSERT_GE(image, 0);
    EXPECT_EQ(kit::getPixel(e().kit.images, image, 0, 0), kBackground);
    EXPECT_EQ(kit::getPixel(e().kit.images, image, 20, 20), kit::bgra(99, 0, 99));   // opaque gives one level less
    EXPECT_EQ(kit::getPixel(e().kit.images, image, 400, 500), kit::bgra(199, 0, 0, 255));
    setBackground(e(), "S123", 0);
    composeIntoImage(e());
    EXPECT_NE(e().composer.composedImage, -1);
    EXPECT_EQ(kit::getPixel(e().kit.images, e().composer.composedImage, 0, 0), kit::bgra(16, 32, 48));
    EXPECT_EQ(kit::liveImageCount(e().kit.images) > 0, true);
}

}  // namespace
