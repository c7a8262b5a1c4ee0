/*
 * Follows a font from its CP932 name to drawn pixels: the name is resolved to a font file, the
 * file is opened as a face, a size is set and glyphs are rendered from it. Lookups are judged
 * mostly by what the found face can draw, since a fallback may have a different family name. The
 * results depend on the installed fonts, so a Mincho, a Gothic and the IPA Mincho face must be
 * present.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/font_face.h"
#include "kit/text_encoding.h"

namespace {

// CP932 spellings of the faces the engine names.
const std::string kMincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";                // ＭＳ 明朝
const std::string kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
const std::string kMeiryo = "\x83\x81\x83\x43\x83\x8A\x83\x49";                    // メイリオ

// The chain stops at the first failure, so a null handle is never dereferenced. The width is
// checked as well, because a render that succeeds with an empty bitmap would not show that the
// character was drawn.
bool rendersHiragana(const kit::FontFile& file) {
    kit::FontFaceHandle face = kit::openFontFace(file);
    kit::GlyphBitmap glyph;
    return face && kit::setFontFaceSize(*face, 24, false) &&
           kit::renderGlyph(*face, U'\u3042', kit::GlyphShades::Levels65, glyph) && glyph.width > 0;
}

TEST(FontFaces, EngineFaceNamesResolveToJapaneseFaces) {
    struct Case {
        std::string name;
        const char* familyPart;   // nullptr: any Japanese face
    };
    const Case cases[] = {
        {kMincho, "Mincho"},
        {kGothic, "Gothic"},
        {kMeiryo, nullptr},                // not installed here: a Japanese sans face
        {"No Such Face 12345", nullptr},   // unknown: never a Latin-only font
        {"", nullptr},
        {"DejaVu Sans", nullptr},          // installed but without Japanese glyphs
    };
    for (const Case& c : cases) {
        // The names are CP932 bytes, so they are converted to keep a failure message readable on a
        // UTF-8 terminal.
        SCOPED_TRACE(kit::cp932ToUtf8(c.name));
        kit::FontFile file;
        // Success is required even for the empty and unknown names: the lookup falls back to a
        // Japanese face instead of failing.
        ASSERT_TRUE(kit::findFontFile(c.name, file));
        EXPECT_FALSE(file.path.empty());
        if (c.familyPart) {
            EXPECT_NE(file.familyUtf8.find(c.familyPart), std::string::npos) << file.familyUtf8;
        }
        EXPECT_TRUE(rendersHiragana(file)) << file.path;
    }
}

TEST(FontFaces, JapaneseFaceListHoldsTheJapaneseNames) {
    std::vector<std::string> faces = kit::listJapaneseFaces();
    ASSERT_FALSE(faces.empty());
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
    EXPECT_NE(std::find(faces.begin(), faces.end(), std::string("IPA\x96\xBE\x92\xA9")), faces.end());  // IPA明朝
    for (const std::string& name : faces) {
        // A leading '@' is the Windows spelling for the vertical-writing variant of a face.
        EXPECT_NE(name[0], '@');
        // Where char is signed, a byte such as 0x96 is negative and would never compare as 0x80 or
        // more without the cast.
        bool wide = std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        EXPECT_TRUE(wide) << name;   // the Latin aliases of the same faces are not listed
        kit::FontFile file;
        EXPECT_TRUE(kit::findFontFile(name, file));
    }
}

TEST(FontFaces, GlyphsRenderInSixtyFiveLevelsOrFullGreyAndBold) {
    kit::FontFile file;
    ASSERT_TRUE(kit::findFontFile(kGothic, file));
    kit::FontFaceHandle face = kit::openFontFace(file);
    ASSERT_TRUE(face);
    EXPECT_FALSE(kit::setFontFaceSize(*face, 0, false));
    ASSERT_TRUE(kit::setFontFaceSize(*face, 32, false));
    EXPECT_GT(kit::fontAscent(*face), 20);
    EXPECT_LE(kit::fontAscent(*face), 32);
    kit::GlyphBitmap levels, grey, bold;
    ASSERT_TRUE(kit::renderGlyph(*face, U'\u6F22', kit::GlyphShades::Levels65, levels));   // 漢
    ASSERT_TRUE(kit::renderGlyph(*face, U'\u6F22', kit::GlyphShades::Grey256, grey));
    // Levels65 runs from 0 to 64 and Grey256 from 0 to 255, so a solid stroke must reach the top
    // of each range.
    EXPECT_EQ(*std::max_element(levels.pixels.begin(), levels.pixels.end()), 64);
    EXPECT_EQ(*std::max_element(grey.pixels.begin(), grey.pixels.end()), 255);
    ASSERT_EQ(levels.pixels.size(), grey.pixels.size());
    for (size_t i = 0; i < grey.pixels.size(); ++i) ASSERT_EQ(levels.pixels[i], kit::coverageToLevel65(grey.pixels[i]));
    EXPECT_GT(levels.width, 20);
    EXPECT_GT(levels.top, 20);   // the box's top sits well above the baseline
    // Same size, now bold: the setting belongs to the face, so the grey bitmap had to be rendered
    // before this call.
    ASSERT_TRUE(kit::setFontFaceSize(*face, 32, true));
    ASSERT_TRUE(kit::renderGlyph(*face, U'\u6F22', kit::GlyphShades::Grey256, bold));
    auto ink = [](const kit::GlyphBitmap& g) {
        long sum = 0;
        for (uint8_t v : g.pixels) sum += v;
        return sum;
    };
    // Bold must have over a tenth more ink: if grey sums to 1000, bold needs at least 1101.
    EXPECT_GT(ink(bold), ink(grey) * 11 / 10);
    // The bitmap passed in still holds the kanji, so the next check shows that a failed render
    // empties it.
    EXPECT_FALSE(kit::renderGlyph(*face, U'\U0010FFFD', kit::GlyphShades::Grey256, grey));   // no glyph
    EXPECT_TRUE(grey.pixels.empty());
}

TEST(FontFaces, Cp932CodesConvertToUnicode) {
    // An expected 0 means the code has no character: 0x80 and 0xA0 stand alone unassigned, and
    // 0x8100 has an invalid second byte.
    const std::pair<uint16_t, char32_t> cases[] = {
        {0x41, U'A'},      {0xB1, U'\uFF71'}, {0x8140, U'\u3000'}, {0x829F, U'\u3041'}, {0x819F, U'\u25C6'},
        {0x889F, U'\u4E9C'}, {0x85A0, 0},      {0xA0, 0},           {0x80, 0},           {0x8100, 0},
    };
    std::vector<uint16_t> codes;
    for (const auto& c : cases) codes.push_back(c.first);
    // Filled with 1 so that a code without a character passes only if the conversion really writes
    // 0.
    std::vector<char32_t> out(codes.size(), 1);
    kit::cp932CodesToUnicode(codes.data(), codes.size(), out.data());
    for (size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(out[i], cases[i].second) << std::hex << codes[i];
        EXPECT_EQ(kit::cp932CodeToUnicode(codes[i]), cases[i].second) << std::hex << codes[i];
    }
}

// The menu bar draws what its Japanese face lacks (the GBK labels' Simplified
// characters) from any installed face that has the character.
TEST(FontFaces, AFaceIsFoundByACharacterItMustHave) {
    kit::FontFile japanese, other;
    // An empty name accepts any Japanese face, so failure here means there is none and the test is
    // skipped.
    if (!kit::findFontFile("", japanese)) GTEST_SKIP() << "no Japanese font installed";
    ASSERT_TRUE(kit::findFontFileForCharacter(U'A', other));
    auto face = kit::openFontFace(other);
    ASSERT_TRUE(face);
    ASSERT_TRUE(kit::setFontFaceSize(*face, 16, false));
    kit::GlyphBitmap glyph;
    EXPECT_TRUE(kit::renderGlyph(*face, U'A', kit::GlyphShades::Grey256, glyph));
    EXPECT_FALSE(kit::findFontFileForCharacter(U'\U0010FFFD', other));   // nothing has it
}

}  // namespace
