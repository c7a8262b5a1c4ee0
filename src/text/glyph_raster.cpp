#include "text/glyph_raster.h"

#include <algorithm>
#include <cstring>

#include "text/heart_mark.h"

namespace text {

namespace {

constexpr int32_t kLevelsFull = 64;      // the top of the 65-level scale
constexpr int32_t kBoxTop = 6;           // rows above the ascent line in a cell
constexpr int32_t kPlainShift = 4;       // plain output lands this many rows down
constexpr int32_t kHeartTop = 4;         // the heart's box starts this many rows down
constexpr int32_t kHeartTenths = kHeartSide * 10;
constexpr int32_t kFirstGain = 512;      // the first pass doubles the blurred glyph
constexpr int32_t kHaloGain = 384;       // later passes spread it at 1.5x

// Where a box of shades lands in the cell.
struct Box {
    const uint8_t* shades = nullptr;
    int32_t width = 0, height = 0;
    int32_t originX = 0;   // cell column of the box's left column
    int32_t top = 0;       // cell row of the box's top row
};

void clearCell(GlyphCell cell) {
    size_t plane = static_cast<size_t>(cell.width) * cell.height;
    std::memset(cell.grey, 0, plane);
    std::memset(cell.alpha, 0, plane);
    std::memset(cell.scratch, 0, plane);
}

// Copies a box into the grey plane: level v becomes v x 4, and the full level 255.
// A box larger than the cell (a huge glyph, a far bearing) is cut at the cell's edges.
bool copyBox(const Box& box, GlyphCell cell) {
    bool ink = false;
    for (int32_t y = 0; y < box.height; ++y) {
        int32_t row = box.top + y;
        if (row < 0 || row >= cell.height) continue;
        const uint8_t* src = box.shades + static_cast<size_t>(y) * box.width;
        uint8_t* dst = cell.grey + static_cast<size_t>(row) * cell.width;
        for (int32_t x = 0; x < box.width; ++x) {
            int32_t col = box.originX + x;
            if (col < 0 || col >= cell.width || src[x] == 0) continue;
            dst[col] = src[x] >= kLevelsFull ? 255 : uint8_t(src[x] * 4);
            ink = true;
        }
    }
    return ink;
}

// Fills the box with the heart, scaled with a two-neighbour blend in tenths of source pixels.
void fillHeart(std::vector<uint8_t>& out, int32_t width, int32_t height) {
    out.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < height; ++y) {
        int32_t sy = y * kHeartTenths / height, fy = sy % 10;
        for (int32_t x = 0; x < width; ++x) {
            int32_t sx = x * kHeartTenths / width, fx = sx % 10;
            int32_t value = heartPixel(sx / 10, sy / 10) * (20 - fx - fy) + fx * heartPixel(sx / 10 + 1, sy / 10) +
                            fy * heartPixel(sx / 10, sy / 10 + 1);
            out[size_t(y) * width + x] = uint8_t(value / 20);
        }
    }
}

// Plain mode: the cell as a canvas shows the character drawn at (0, 0) in white on black.
void drawOnCanvas(GlyphRaster& r, char32_t codePoint, GlyphCell cell) {
    r.canvas.assign(static_cast<size_t>(cell.width) * cell.height, 0);
    if (!kit::renderGlyph(*r.face, codePoint, kit::GlyphShades::Grey256, r.bitmap)) return;
    const kit::GlyphBitmap& g = r.bitmap;
    for (int32_t y = 0; y < g.height; ++y) {
        int32_t row = r.ascent - g.top + y;
        if (row < 0 || row >= cell.height) continue;
        for (int32_t x = 0; x < g.width; ++x) {
            int32_t col = g.left + x;
            if (col >= 0 && col < cell.width) r.canvas[size_t(row) * cell.width + col] = g.pixels[size_t(y) * g.width + x];
        }
    }
}

// The box of a glyph outline; false when the glyph stays empty.
bool outlineBox(GlyphRaster& r, char32_t codePoint, Box& box) {
    if (!kit::renderGlyph(*r.face, codePoint, kit::GlyphShades::Levels65, r.bitmap)) return false;
    const kit::GlyphBitmap& g = r.bitmap;
    int32_t pitch = (g.width + 3) & ~3;
    if (g.width <= 0 || g.height <= 0 || pitch * g.height > kGlyphWorkBytes) return false;
    box = {g.pixels.data(), g.width, g.height, g.left, r.ascent - g.top - r.font->yAdjust + kBoxTop};
    return true;
}

}  // namespace

void smoothingPass(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height, int32_t gain) {
    smoothingPassIn(src, dst, width, height, gain, {1, 1, width - 1, height - 1});
}

void smoothingPassIn(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height, int32_t gain, InkBox box) {
    int32_t left = std::max(box.left, 1), right = std::min(box.right, width - 1);
    int32_t top = std::max(box.top, 1), bottom = std::min(box.bottom, height - 1);
    // With a gain of k x 128 the weighted sum (at most 2040) times k fits 16 bits, and
    // (sum x gain) >> 11 is (sum x k) >> 4: the same bytes in lanes the compiler can widen.
    bool narrow = gain % 128 == 0 && gain / 128 <= 32;
    const uint16_t k = uint16_t(gain / 128);
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* up = src + static_cast<size_t>(y - 1) * width;
        const uint8_t* mid = up + width;
        const uint8_t* down = mid + width;
        uint8_t* out = dst + static_cast<size_t>(y) * width;
        if (narrow) {
            for (int32_t x = left; x < right; ++x) {
                uint16_t sum = uint16_t((up[x - 1] >> 1) + up[x] + (up[x + 1] >> 1) + mid[x - 1] + 2 * mid[x] +
                                        mid[x + 1] + (down[x - 1] >> 1) + down[x] + (down[x + 1] >> 1));
                uint16_t scaled = uint16_t(uint16_t(sum * k) >> 4);
                out[x] = uint8_t(scaled > 255 ? 255 : scaled);
            }
            continue;
        }
        for (int32_t x = left; x < right; ++x) {
            int32_t sum = up[x - 1] / 2 + up[x] + up[x + 1] / 2 + mid[x - 1] + 2 * mid[x] + mid[x + 1] +
                          down[x - 1] / 2 + down[x] + down[x + 1] / 2;
            sum *= gain;
            out[x] = sum >= 0x80000 ? 255 : uint8_t(sum >> 11);
        }
    }
}

void buildHalo(GlyphCell c, InkBox ink) {
    // Each pass spreads the ink by one pixel; outside the grown box every sum is 0.
    auto grown = [&](int32_t by) { return InkBox{ink.left - by, ink.top - by, ink.right + by, ink.bottom + by}; };
    smoothingPassIn(c.grey, c.scratch, c.width, c.height, kFirstGain, grown(1));
    smoothingPassIn(c.scratch, c.alpha, c.width, c.height, kHaloGain, grown(2));
    smoothingPassIn(c.alpha, c.scratch, c.width, c.height, kHaloGain, grown(3));
    smoothingPassIn(c.scratch, c.alpha, c.width, c.height, kHaloGain, grown(4));
}

void buildHalo(GlyphCell c) { buildHalo(c, {0, 0, c.width, c.height}); }

void rasterGlyph(GlyphRaster& r, char32_t codePoint, bool heart, GlyphCell cell) {
    clearCell(cell);
    if (!r.face || !r.font) return;
    Box box;
    if (r.font->primitive) {
        drawOnCanvas(r, codePoint, cell);
        box = {r.canvas.data(), cell.width, cell.height, 0, kPlainShift};
    } else if (!outlineBox(r, codePoint, box)) {
        return;   // no outline: the glyph stays transparent
    }
    // The Meiryo face sits low in its line; its glyphs move up by a third of the size.
    if (r.font->faceName == kMeiryoFace) box.top -= r.sized ? r.size / 3 - 2 : r.size / 3;
    std::vector<uint8_t> heartBox;
    if (heart) {
        fillHeart(heartBox, box.width, box.height);
        box.shades = heartBox.data();
        box.top = kHeartTop;
    }
    InkBox ink{box.originX, box.top, box.originX + box.width, box.top + box.height};
    if (copyBox(box, cell)) buildHalo(cell, ink);
}

}  // namespace text
