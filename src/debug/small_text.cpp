/*
 * Draws CP932 text into 32-bit pictures in two ways, both ending in drawInk. A builder thread
 * renders one fixed cell per character code for drawSmallText to copy from, while drawTextOfSize
 * renders each character afresh into a reused canvas, with the font file the builder found. Both
 * join the builder before they read the atlas, because it fills cells and fontFile without a lock.
 * When no font is found the cells stay zero and nothing is drawn.
 */
#include "debug/small_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/definition_text.h"
#include "kit/text_encoding.h"
#include "text/glyph_atlas.h"
#include "text/parallel_work.h"

namespace debug {

namespace {

using data::characterAt;

constexpr int32_t kAtlasPoints = 12;         // the canvas font size of the fixed atlas: 16 pixels at 96 dpi
constexpr int32_t kCodesPerChunk = 64;
constexpr size_t kCellBytes = size_t(kSmallGlyph) * kSmallGlyph;

// The Shift-JIS codes the atlas holds, in cell order.
std::vector<uint16_t> smallTextCodes() {
    // This gives 95 + 63 + 47 leads x 188 trails = 8994 codes. Each needs a cell in smallTextCell,
    // because renderCells uses that result as an index without a check. Codes 127 to 160 and trail
    // 127 have cells but are not listed, so those cells stay blank.
    std::vector<uint16_t> codes;
    for (uint16_t c = 32; c <= 126; ++c) codes.push_back(c);
    for (uint16_t c = 161; c <= 223; ++c) codes.push_back(c);
    for (uint16_t lead = 129; lead <= 239; ++lead) {
        if (lead > 159 && lead < 224) continue;
        for (uint16_t trail = 64; trail <= 252; ++trail)
            if (trail != 127) codes.push_back(uint16_t(lead << 8 | trail));
    }
    return codes;
}

// Draws a character as a canvas does at (0, 0): the box placed from the pen at the line's top-left.
void drawOnCanvas(kit::FontFace& face, char32_t point, int32_t ascent, uint8_t* canvas, int32_t width, int32_t height,
                  kit::GlyphBitmap& bitmap) {
    // Clearing comes before the early return, so a character without a glyph leaves a blank canvas
    // and not the previous character.
    std::memset(canvas, 0, size_t(width) * height);
    if (!point || !kit::renderGlyph(face, point, kit::GlyphShades::Grey256, bitmap)) return;
    for (int32_t y = 0; y < bitmap.height; ++y) {
        // bitmap.top counts upwards from the baseline: with ascent 14 and top 11 the first bitmap
        // row lands on canvas row 3. Pixels outside the canvas are dropped, which keeps a large
        // glyph from spilling into the next atlas cell.
        int32_t row = ascent - bitmap.top + y;
        if (row < 0 || row >= height) continue;
        for (int32_t x = 0; x < bitmap.width; ++x) {
            int32_t col = bitmap.left + x;
            if (col >= 0 && col < width) canvas[size_t(row) * width + col] = bitmap.pixels[size_t(y) * bitmap.width + x];
        }
    }
}

// Ink v (non-zero) sets the pixel to v in all four bytes ANDed with the colour; clipped to the target.
void drawInk(const uint8_t* ink, int32_t width, int32_t height, int32_t x, int32_t y, uint32_t colour,
             kit::Image& target) {
    if (target.palette || target.pixels.size() != size_t(target.width) * size_t(std::max(target.height, 0))) return;
    // For x = -3 left becomes 3, so dst[col] starts at picture column 0. A mask wholly outside the
    // picture gives an empty range.
    int32_t left = std::max(0, -x), right = std::min(width, target.width - x);
    int32_t top = std::max(0, -y), bottom = std::min(height, target.height - y);
    for (int32_t row = top; row < bottom; ++row) {
        const uint8_t* src = ink + size_t(row) * width;
        uint32_t* dst = target.row(y + row) + x;
        for (int32_t col = left; col < right; ++col)
            if (src[col]) dst[col] = (src[col] * 0x01010101u) & colour;
    }
}

void renderCells(SmallTextAtlas& atlas);

}  // namespace

int32_t smallTextCell(uint32_t code) {
    if (code < 0x100) return code >= 32 && code < 224 ? int32_t(code) - 32 : -1;
    int32_t lead = int32_t(code >> 8), trail = int32_t(code & 0xFF);
    if (code > 0xFFFF || trail < 0x40 || trail > 0xFC) return -1;
    // 0x8140 gives 129 x 189 + 64 - 24445 = 0, the first two-byte cell. The other constant puts
    // 0xE040 at 5859 = 31 x 189, directly after the cells of the first lead range.
    if (lead >= 0x81 && lead <= 0x9F) return kSmallOneByteCells + lead * 189 + trail - 24445;
    if (lead >= 0xE0 && lead <= 0xEF) return kSmallOneByteCells + lead * 189 + trail - 36541;
    return -1;
}

void buildSmallTextAtlas(SmallTextAtlas& atlas) {
    startSmallTextAtlas(atlas);
    finishSmallTextAtlas(atlas);
}

void startSmallTextAtlas(SmallTextAtlas& atlas) {
    // An earlier build has to be joined first: its workers would still be writing into cells, and
    // assigning to a joinable std::thread terminates the program.
    finishSmallTextAtlas(atlas);
    atlas.cells.assign(kCellBytes * kSmallCells, 0);
    atlas.face.reset();
    atlas.fontFile = {};
    atlas.stopBuilding = false;
    atlas.builder = std::thread(renderCells, std::ref(atlas));
}

void finishSmallTextAtlas(SmallTextAtlas& atlas) {
    if (atlas.builder.joinable()) atlas.builder.join();
}

namespace {

// The builder thread: the font look-up too, as the font system's first call takes a while.
void renderCells(SmallTextAtlas& atlas) {
    if (!kit::findFontFile(text::kGothicFace, atlas.fontFile)) return;
    std::vector<uint16_t> codes = smallTextCodes();
    std::vector<char32_t> points(codes.size());
    kit::cp932CodesToUnicode(codes.data(), codes.size(), points.data());
    text::ChunkQueue queue;
    queue.count = int32_t(codes.size());
    queue.chunk = kCodesPerChunk;
    text::runWorkers(text::renderThreadCount(), [&] {
        // Each worker has its own face and bitmap, since setting the size changes one and
        // rendering fills the other. The cells need no lock because different codes have different
        // cells.
        kit::FontFaceHandle face = kit::openFontFace(atlas.fontFile);
        if (!face || !kit::setFontFaceSize(*face, text::canvasEmPixels(kAtlasPoints), false)) return;
        int32_t ascent = kit::fontAscent(*face);
        kit::GlyphBitmap bitmap;
        int32_t first, last;
        // The flag is tested between chunks, so a worker finishes at most 64 characters after it
        // is set. Relaxed order is enough, as the flag carries no other data.
        while (!atlas.stopBuilding.load(std::memory_order_relaxed) && queue.take(first, last)) {
            for (int32_t i = first; i < last; ++i) {
                uint8_t* cell = atlas.cells.data() + size_t(smallTextCell(codes[size_t(i)])) * kCellBytes;
                drawOnCanvas(*face, points[size_t(i)], ascent, cell, kSmallGlyph, kSmallGlyph, bitmap);
            }
        }
    });
}

}  // namespace

void drawSmallText(SmallTextAtlas& atlas, const std::string& text, int32_t x, int32_t y, kit::Image& target,
                   uint32_t colour, int32_t maxWidth) {
    finishSmallTextAtlas(atlas);
    // A maxWidth of 80 allows 8 bytes; below 24 the limit is zero or negative and nothing is
    // drawn.
    int32_t limit = std::min<int64_t>(int64_t(text.size()), maxWidth / kSmallAdvance - 2);
    if (atlas.cells.size() != kCellBytes * kSmallCells) return;
    int32_t position = 0;
    uint32_t code = 0;
    for (size_t i = 0; i < text.size();) {
        int32_t bytes = characterAt(text, i, code);
        // A two-byte character that would cross the limit is left out whole, and the text ends
        // there.
        if (bytes == 0 || position + bytes > limit) break;
        int32_t cell = code < 32 ? -1 : smallTextCell(code);
        if (cell >= 0)
            drawInk(atlas.cells.data() + size_t(cell) * kCellBytes, kSmallGlyph, kSmallGlyph,
                    x + kSmallAdvance * position, y, colour, target);
        // The position also moves past a character without a cell, which leaves a gap of its
        // width.
        position += bytes;
        i += size_t(bytes);
    }
}

void drawTextOfSize(SmallTextAtlas& atlas, const std::string& text, int32_t x, int32_t y, kit::Image& target,
                    uint32_t colour, int32_t size) {
    if (size < 1 || size > kMaxTextSize) return;
    finishSmallTextAtlas(atlas);
    if (!atlas.face && !atlas.fontFile.path.empty()) atlas.face = kit::openFontFace(atlas.fontFile);
    // The face is kept between calls, so the size is set each time; the last call may have used
    // another.
    if (!atlas.face || !kit::setFontFaceSize(*atlas.face, text::canvasEmPixels(size), false)) return;
    int32_t ascent = kit::fontAscent(*atlas.face);
    int32_t width = size + 12, height = size + 20;
    atlas.canvas.resize(size_t(width) * height);
    kit::GlyphBitmap bitmap;
    int32_t position = 0;
    uint32_t code = 0;
    for (size_t i = 0; i < text.size();) {
        int32_t bytes = characterAt(text, i, code);
        if (bytes == 0) break;
        if (code >= 32) {
            // The offset comes from the whole position, so rounding does not add up: from x = 0 at
            // size 10, byte positions 1, 2 and 3 start at 7, 13 and 20.
            int32_t left = int32_t(std::lround(x + size * position * 2.0 / 3.0));
            drawOnCanvas(*atlas.face, kit::cp932CodeToUnicode(uint16_t(code)), ascent, atlas.canvas.data(), width,
                         height, bitmap);
            drawInk(atlas.canvas.data(), width, height, left, y, colour, target);
        }
        position += bytes;
        i += size_t(bytes);
    }
}

}  // namespace debug
