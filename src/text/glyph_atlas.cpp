/*
 * Gives each CP932 code a fixed slot in one large block of glyphs and fills that block by
 * rendering the message font on several threads. setAtlasFont has to run first, because the cell
 * size it fixes decides every byte offset. The block is then either rendered by renderAtlas or
 * mapped from the cache file; atlasGlyphs hides which, and glyphAt and makeKanaPictures read
 * through it. Glyphs of other sizes bypass the block: renderSizedGlyph draws them one at a time
 * into a scratch cell shared by all calls.
 */
#include "text/glyph_atlas.h"

#include <algorithm>
#include <thread>

#include "kit/text_encoding.h"
#include "text/glyph_raster.h"
#include "text/parallel_work.h"

namespace text {

namespace {

constexpr int32_t kOneByteSlots = 192;   // 0x20..0xDF
constexpr int32_t kTrailsPerLead = 191;  // 0x40..0xFE
constexpr uint16_t kDiamond = 0x819F;    // "◆", the mark the heart replaces
constexpr int32_t kScreenDpi = 96;       // the canvas's logical pixels per inch
constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kMaxRenderThreads = 8; // more gains nothing: the file write dominates
constexpr int32_t kCodesPerChunk = 64;   // small enough to balance kanji against empty rows

size_t planeBytes(int32_t width, int32_t height) { return static_cast<size_t>(width) * height; }

// A raster for one thread: its own face at the em size of `size`, or none when the font cannot be used.
kit::FontFaceHandle openRasterFace(const GlyphAtlas& atlas, int32_t size, bool sized, GlyphRaster& r) {
    r.font = &atlas.font;
    r.size = size;
    r.sized = sized;
    r.face = nullptr;
    kit::FontFaceHandle face = kit::openFontFace(atlas.fontFile);
    // The raster only borrows the face, so the caller must keep the returned handle alive as long
    // as it uses r. If the size cannot be set, r.face stays null and rasterGlyph leaves its cells
    // blank.
    if (face && kit::setFontFaceSize(*face, canvasEmPixels(size), atlas.font.bold)) {
        r.face = face.get();
        r.ascent = kit::fontAscent(*face);
    }
    return face;
}

}  // namespace

// The slot is row times 191 plus column after the one-byte codes: 0x829F has lead 130 and trail
// 159, so 192 + 1 x 191 + 95 = 478. The highest code, 0xFDFE, gives 24066, which stays below
// kGlyphSlots. Trail 0x7F has a slot although renderedCodes skips it, so it reads as an empty
// glyph.
int32_t glyphSlot(uint32_t code) {
    if (code < 0x100) return code >= 0x20 && code <= 0xDF ? static_cast<int32_t>(code) - 32 : -1;
    if (code < 0x8140 || code > 0xFDFF) return -1;
    int32_t lead = static_cast<int32_t>(code >> 8), trail = static_cast<int32_t>(code & 0xFF);
    if (trail < 0x40 || trail == 0xFF) return -1;
    return kOneByteSlots + (lead - 129) * kTrailsPerLead + (trail - 64);
}

// Size 20 gives 20 points, then (20 x 96 + 36) / 72 = 27 pixels; adding half the divisor rounds
// 26.67 up instead of cutting it to 26.
int32_t canvasEmPixels(int32_t size) {
    if (size <= 0) return 0;
    int32_t points = size * 96 / kScreenDpi;
    return (points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch;   // rounded, as the canvas does
}

// Only a new face name drops the font file and the open sized face, since size and weight are set
// again at each render. No glyph is touched here, so the caller must load or render the atlas
// afterwards.
void setAtlasFont(GlyphAtlas& atlas, const FontChoice& font) {
    if (font.faceName != atlas.font.faceName) {
        atlas.fontFileResolved = false;
        atlas.sizedFace.reset();
    }
    atlas.font = font;
    atlas.font.size = std::clamp(font.size, kMinFontSize, kMaxFontSize);
    atlas.cellWidth = atlas.font.size + 12;
    atlas.cellHeight = atlas.font.size + 22;
    atlas.glyphBytes = atlas.cellWidth * atlas.cellHeight * 2;
}

const kit::FontFile& atlasFontFile(GlyphAtlas& atlas) {
    if (!atlas.fontFileResolved) {
        atlas.fontFile = {};
        kit::findFontFile(atlas.font.faceName, atlas.fontFile);   // none: every glyph stays empty
        // Set even when the search found nothing, so a missing font is not looked for again until
        // the face name changes.
        atlas.fontFileResolved = true;
    }
    return atlas.fontFile;
}

const std::vector<std::string>& japaneseFaceList(GlyphAtlas& atlas) {
    if (!atlas.facesListed) {
        atlas.installedFaces = kit::listJapaneseFaces();
        atlas.facesListed = true;
    }
    return atlas.installedFaces;
}

// Rendered glyphs win over the mapped file. Before setAtlasFont the whole size is 0 and the result
// is empty; glyphs rendered for another cell size fail the size test.
AtlasBytes atlasGlyphs(const GlyphAtlas& atlas) {
    const size_t whole = static_cast<size_t>(atlas.glyphBytes) * kGlyphSlots;
    if (whole == 0) return {};
    if (atlas.glyphs.size() == whole) return {atlas.glyphs.data(), whole};
    if (atlas.cacheFile.size() > whole)   // the glyphs end the file
        return {atlas.cacheFile.data() + atlas.cacheFile.size() - whole, whole};
    return {};
}

// The pointer leads into the atlas memory or the mapping, so it must not be kept across a new
// render or load.
const uint8_t* glyphAt(const GlyphAtlas& atlas, uint32_t code) {
    int32_t slot = glyphSlot(code);
    AtlasBytes bytes = atlasGlyphs(atlas);
    if (slot < 0 || !bytes.data) return nullptr;
    return bytes.data + static_cast<size_t>(slot) * atlas.glyphBytes;
}

// Yields 95 + 63 one-byte codes and 55 leads x 190 trails, 10608 in all. Each one has a slot,
// which is why renderAtlas indexes with glyphSlot without testing for -1.
std::vector<uint16_t> renderedCodes() {
    std::vector<uint16_t> codes;
    for (uint16_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
    for (uint16_t c = 0xA1; c <= 0xDF; ++c) codes.push_back(c);
    for (uint16_t lead = 0x81; lead <= 0xF7; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (uint16_t trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) codes.push_back(uint16_t(lead << 8 | trail));
    }
    return codes;
}

int32_t renderThreadCount() {
    // hardware_concurrency may return 0 when the count is unknown; the lower bound turns that into
    // one thread.
    return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, kMaxRenderThreads);
}

void renderAtlas(GlyphAtlas& atlas, int32_t threads) {
    atlasFontFile(atlas);   // found before the workers start: they only read it
    std::vector<uint16_t> codes = renderedCodes();
    std::vector<char32_t> points(codes.size());
    kit::cp932CodesToUnicode(codes.data(), codes.size(), points.data());
    // Zeroed first, so slots that no rendered code reaches stay transparent.
    atlas.glyphs.assign(static_cast<size_t>(atlas.glyphBytes) * kGlyphSlots, 0);
    atlas.cacheFile.close();
    atlas.fromCache = false;
    ChunkQueue queue;
    queue.count = static_cast<int32_t>(codes.size());
    queue.chunk = kCodesPerChunk;
    const int32_t width = atlas.cellWidth, height = atlas.cellHeight;
    // Each worker owns its face, raster and scratch plane, and the codes are distinct, so the
    // workers write to separate slots and need no lock. Only the queue is shared.
    runWorkers(std::max(threads, 1), [&] {
        GlyphRaster raster;
        kit::FontFaceHandle face = openRasterFace(atlas, atlas.font.size, false, raster);
        std::vector<uint8_t> scratch(planeBytes(width, height));
        int32_t first, last;
        while (queue.take(first, last)) {
            for (int32_t i = first; i < last; ++i) {
                uint8_t* glyph = atlas.glyphs.data() + static_cast<size_t>(glyphSlot(codes[i])) * atlas.glyphBytes;
                GlyphCell cell{glyph, glyph + planeBytes(width, height), scratch.data(), width, height};
                rasterGlyph(raster, points[i], atlas.font.heartMark && codes[i] == kDiamond, cell);
            }
        }
    });
}

// Returns true with a blank cell when the code has no slot or the font cannot be used; false means
// only a size out of range. The next call overwrites the cell, so use it before rendering another
// glyph.
bool renderSizedGlyph(GlyphAtlas& atlas, uint32_t code, int32_t size) {
    if (size < 1 || size > kMaxFontSize) return false;
    atlas.scratchWidth = size + 12;
    atlas.scratchHeight = size + 20;
    size_t plane = planeBytes(atlas.scratchWidth, atlas.scratchHeight);
    atlas.scratchGlyph.assign(plane * 2, 0);
    if (glyphSlot(code) < 0) return true;   // nothing to draw: an empty cell
    GlyphRaster raster;
    raster.font = &atlas.font;
    raster.size = size;
    raster.sized = true;
    if (!atlas.sizedFace) atlas.sizedFace = kit::openFontFace(atlasFontFile(atlas));
    // The face stays open between calls, so its size must be set each time.
    if (atlas.sizedFace && kit::setFontFaceSize(*atlas.sizedFace, canvasEmPixels(size), atlas.font.bold)) {
        raster.face = atlas.sizedFace.get();
        raster.ascent = kit::fontAscent(*atlas.sizedFace);
    }
    std::vector<uint8_t> scratch(plane);
    GlyphCell cell{atlas.scratchGlyph.data(), atlas.scratchGlyph.data() + plane, scratch.data(), atlas.scratchWidth,
                   atlas.scratchHeight};
    rasterGlyph(raster, kit::cp932CodeToUnicode(uint16_t(code)), atlas.font.heartMark && code == kDiamond, cell);
    return true;
}

// Needs a whole atlas: without a glyph the new picture is left as created. Grey 0x80 with alpha
// 0x40 becomes the pixel 0x40808080.
void makeKanaPictures(GlyphAtlas& atlas, kit::ImageTable& images) {
    size_t plane = planeBytes(atlas.cellWidth, atlas.cellHeight);
    for (int32_t i = 0; i < kKanaPictures; ++i) {
        kit::deleteImage(images, atlas.kanaImages[i]);
        atlas.kanaImages[i] = kit::createImage(images, atlas.cellWidth, atlas.cellHeight, true);
        kit::Image* image = kit::imageAt(images, atlas.kanaImages[i]);
        const uint8_t* glyph = glyphAt(atlas, kFirstKana + uint32_t(i));
        if (!image || !glyph) continue;
        for (size_t p = 0; p < plane; ++p)
            image->pixels[p] = uint32_t(glyph[p]) * 0x010101u | uint32_t(glyph[plane + p]) << 24;
    }
}

}  // namespace text
