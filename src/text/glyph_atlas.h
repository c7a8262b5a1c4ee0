// The glyph atlas: every character of the message font rendered once, each as
// a grey plane and a soft outline (alpha) plane, so that drawing text never
// calls the font system and only copies bytes. The atlas state stands alone:
// tests, tools and benchmarks build one without an Engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/definition_text.h"
#include "kit/font_face.h"
#include "kit/image.h"
#include "kit/large_buffer.h"
#include "kit/mapped_file.h"

namespace text {

// One slot per code the slot rule can address: 192 one-byte codes 0x20..0xDF,
// then 191 trails for every lead 0x81..0xFD, with room to spare.
constexpr int32_t kGlyphSlots = 24768;
constexpr int32_t kKanaPictures = 83;       // the hiragana 0x829F..0x82F1 share pictures
constexpr uint16_t kFirstKana = 0x829F;
// The message font size is a configuration byte plus FONT_ADJ; beyond 64 pixels
// the atlas alone would take over 300 MB (76 x 86 x 2 bytes for each slot).
constexpr int32_t kMinFontSize = 0;
constexpr int32_t kMaxFontSize = 64;
// The outline service refuses glyphs whose grey box needs more than this many bytes.
constexpr int32_t kGlyphWorkBytes = 65536;
// Codes of the message font as the engine writes them.
inline constexpr const char* kMinchoFace = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";          // "ＭＳ 明朝"
inline constexpr const char* kGothicFace = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";  // "ＭＳ ゴシック"
inline constexpr const char* kMeiryoFace = "\x83\x81\x83\x43\x83\x8A\x83\x49";              // "メイリオ"

// The font choice that the atlas is rendered with.
struct FontChoice {
    std::string faceName;     // CP932, as kept in the cache file's header
    int32_t size = 0;         // m, pixels: the configured font size plus FONT_ADJ
    bool bold = false;        // FONT_BOLD
    bool primitive = false;   // FONT_PRIMITIVE: plain text output instead of glyph outlines
    int32_t yAdjust = 0;      // FONT_Y_ADJ, pixels up
    bool heartMark = false;   // "◆" is drawn as the heart mark
};

struct GlyphAtlas {
    FontChoice font;
    // Asking the font system takes a while on its first call; a start with a
    // warm cache renders nothing, so the look-ups wait until something needs them.
    kit::FontFile fontFile;            // the installed font behind font.faceName
    bool fontFileResolved = false;
    std::vector<std::string> installedFaces;   // installed Japanese faces (CP932), for the configuration screen
    bool facesListed = false;
    int32_t cellWidth = 0;             // m + 12
    int32_t cellHeight = 0;            // m + 22
    int32_t glyphBytes = 0;            // cellWidth x cellHeight x 2: grey plane, then alpha plane
    // The glyphs (glyphBytes x kGlyphSlots) are either rendered into memory or
    // mapped from "_FONTSET.ORB", whose pages are then read only for the
    // characters a game shows; atlasGlyphs gives whichever is whole.
    kit::LargeBytes glyphs;            // rendered
    kit::MappedFile cacheFile;         // the cache file: a header, then the glyphs
    bool fromCache = false;            // this start found the atlas in "_FONTSET.ORB" (did not render it)
    std::string cacheFolder;           // where "_FONTSET.ORB" lives; empty: the game folder
    // Sized renders (ruby, captions) go through one scratch cell, reused.
    kit::FontFaceHandle sizedFace;
    int32_t scratchWidth = 0, scratchHeight = 0;   // (size + 12) x (size + 20)
    std::vector<uint8_t> scratchGlyph;             // grey plane, then alpha plane
    std::array<int32_t, kKanaPictures> kanaImages; // CPU-side kana pictures in the kit's image table
    GlyphAtlas() { kanaImages.fill(kit::kNoHandle); }
};

// The atlas slot of a character code (one byte below 0x100, else lead x 256 + trail); -1 when it has none.
int32_t glyphSlot(uint32_t code);
using data::isLeadByte;
// The em height in pixels of a canvas font set to a size of m pixels: the canvas
// takes points (m x 96 / 96 dpi) and draws them at 96 dpi.
int32_t canvasEmPixels(int32_t size);

// Takes the font choice and fixes the cell geometry (the size is kept within its limits).
void setAtlasFont(GlyphAtlas& atlas, const FontChoice& font);
// The installed font behind the chosen face, found on first use (empty path when there is none).
const kit::FontFile& atlasFontFile(GlyphAtlas& atlas);
// The installed Japanese faces, listed on first use.
const std::vector<std::string>& japaneseFaceList(GlyphAtlas& atlas);
// The atlas bytes, glyphBytes x kGlyphSlots of them, whether rendered or mapped;
// nullptr when the atlas is not whole.
struct AtlasBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
AtlasBytes atlasGlyphs(const GlyphAtlas& atlas);
// The glyph of a code: grey plane then alpha plane; nullptr for codes without a slot or an empty atlas.
const uint8_t* glyphAt(const GlyphAtlas& atlas, uint32_t code);
// The codes the atlas renders, in order: one-byte 0x20-0x7E and 0xA1-0xDF, then
// leads 0x81-0x9F and 0xE0-0xF7 with trails 0x40-0xFE except 0x7F.
std::vector<uint16_t> renderedCodes();
// The worker threads a whole-atlas render uses: every core, within a sane bound.
int32_t renderThreadCount();
// Renders every glyph into a new atlas with the given number of threads; the
// bytes are the same for any thread count.
void renderAtlas(GlyphAtlas& atlas, int32_t threads);
// Renders one glyph at a pixel size into the scratch cell; false for sizes outside the limits.
bool renderSizedGlyph(GlyphAtlas& atlas, uint32_t code, int32_t size);
// Makes the 83 kana pictures from the atlas (the old ones are deleted): colour
// bytes grey, alpha byte the halo.
void makeKanaPictures(GlyphAtlas& atlas, kit::ImageTable& images);

}  // namespace text
