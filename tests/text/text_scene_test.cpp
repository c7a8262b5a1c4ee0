// A test scene: captions in the Mincho and Gothic faces drawn through the atlas
// operations onto a picture, written as PNG for a person to look at.
#include <gtest/gtest.h>

#include "debug/small_text.h"
#include "kit/png_io.h"
#include "kit/text_encoding.h"
#include "text/atlas_fixture.h"
#include "text/glyph_draw.h"

namespace {

using testing_support::makeAtlas;
using testing_support::minchoAtlas;

std::string sjis(const char* utf8) { return kit::utf8ToCp932(utf8); }

// Lays a text layer (colour = grey AND colour, alpha = halo) over a picture, as a blended draw does.
void blendOver(const kit::Image& layer, kit::Image& picture) {
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        uint32_t src = layer.pixels[i], dst = picture.pixels[i];
        uint32_t a = src >> 24, out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
            out |= ((s * a + d * (255 - a)) / 255) << shift;
        }
        picture.pixels[i] = out;
    }
}

kit::Image background(int32_t width, int32_t height) {
    kit::Image image = kit::makeImage(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.row(y)[x] = kit::bgra(uint8_t(120 + y * 100 / height), uint8_t(150 + x * 80 / width), 220);
    kit::fillBox(image, 20, 330, 780, 580, kit::bgra(236, 232, 222));   // a light panel: the halo shows as a shadow
    return image;
}

TEST(TextScene, JapaneseCaptionsInMinchoAndGothic) {
    const text::GlyphAtlas& mincho = minchoAtlas();
    auto gothic = makeAtlas(text::kGothicFace, 24, 2, false, true);   // with the heart in place of "◆"
    debug::SmallTextAtlas small;
    debug::buildSmallTextAtlas(small);

    kit::Image layer = kit::makeImage(800, 600);
    const int32_t pitch = 28;
    text::drawString(mincho, sjis("明朝：吾輩は猫である。名前はまだ無い。"), pitch, 0xFFFFFFFF, 30, 30, layer);
    text::drawString(mincho, sjis("ABC abc 0123 ｱｲｳｴｵ 「漢字」…"), pitch, 0xFFFFFF00, 30, 80, layer);
    text::drawString(*gothic, sjis("ゴシック：どこで生れたかとんと見当がつかぬ。"), pitch, 0xFFFFFFFF, 30, 150, layer);
    text::drawString(*gothic, sjis("ハートマーク◆と記号★♪"), pitch, 0xFFFFC0C0, 30, 200, layer);
    text::drawSizedString(*gothic, sjis("るび　ルビ"), 12, 20, 0xFFFFFFFF, 30, 262, layer);
    text::drawString(mincho, sjis("振仮名の行"), pitch, 0xFFFFFFFF, 30, 272, layer);
    text::drawCentredString(mincho, sjis("中央に[CF00]赤い[CFFF]見出し"), pitch, 0xFFFFFFFF, 350, layer);
    text::drawString(mincho, sjis("明朝の文字は明るい地でも縁取りで読める。"), pitch, 0xFFFFFFFF, 40, 420, layer);
    text::drawString(*gothic, sjis("ゴシックの文字も同じ縁取りを持つ。"), pitch, 0xFFFFFFFF, 40, 480, layer);

    kit::Image picture = background(800, 600);
    blendOver(layer, picture);
    debug::drawSmallText(small, sjis("セーブ 01  2024/01/01 12:34  小さな文字"), 40, 550, picture, 0xFF202020, 700);
    debug::drawTextOfSize(small, sjis("自由な大きさ 20"), 480, 545, picture, 0xFF800000, 20);

    const std::string path = std::string(ORBE_BINARY_DIR) + "/text-scene.png";
    ASSERT_TRUE(kit::writePngFile(picture, path));

    // On the light panel the halo darkens the ground around white strokes.
    kit::Image ground = background(800, 600);
    int darker = 0, white = 0;
    for (int32_t y = 420; y < 470; ++y) {
        for (int32_t x = 40; x < 760; ++x) {
            uint32_t p = picture.row(y)[x];
            darker += kit::pixelGreen(p) + 40 < kit::pixelGreen(ground.row(y)[x]);
            white += p == 0xFFFFFFFF;
        }
    }
    EXPECT_GT(white, 500);
    EXPECT_GT(darker, white);
}

}  // namespace
