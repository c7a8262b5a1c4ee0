// Small text: short labels (numbers, dates, captions of the system screens)
// drawn straight into CPU-side pictures. A fixed 16-pixel font comes from a
// prepared atlas; a free-size routine renders each character on demand. Both
// write white-on-black ink masks ANDed with a colour.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "kit/font_face.h"
#include "kit/image.h"

namespace debug {

constexpr int32_t kSmallGlyph = 16;                        // cells of 16 x 16 pixels
constexpr int32_t kSmallOneByteCells = 192;                // codes 32..223
constexpr int32_t kSmallTwoByteCells = 9072;               // leads 0x81-0x9F and 0xE0-0xEF, 189 trails each
constexpr int32_t kSmallCells = kSmallOneByteCells + kSmallTwoByteCells;
constexpr int32_t kSmallAdvance = 8;                       // pixels per byte
// The free-size routine draws on a 256 x 256 canvas: (size + 12) x (size + 20) must fit.
constexpr int32_t kMaxTextSize = 236;

struct SmallTextAtlas {
    std::vector<uint8_t> cells;      // kSmallGlyph² ink bytes per cell (0 background, 1-255 ink)
    kit::FontFile fontFile;          // "ＭＳ ゴシック" as installed
    kit::FontFaceHandle face;        // for the free-size routine
    std::vector<uint8_t> canvas;     // the free-size routine's cell
    // Start-up hands the rendering to this thread and goes on; the first
    // drawing waits for it. Nothing else touches the atlas meanwhile. An
    // engine that ends before the build is done does not wait for it: the
    // builder stops at its next chunk.
    std::thread builder;
    std::atomic<bool> stopBuilding{false};
    ~SmallTextAtlas() {
        stopBuilding = true;
        if (builder.joinable()) builder.join();
    }
};

// The cell of a character code (one byte below 0x100, else lead x 256 + trail); -1 when it has none.
int32_t smallTextCell(uint32_t code);
// Renders every cell with the Gothic face; both cores when they are there.
void buildSmallTextAtlas(SmallTextAtlas& atlas);
// The same in the background (start-up): the start does not wait for the
// rendering, the first drawing does (see finishSmallTextAtlas).
void startSmallTextAtlas(SmallTextAtlas& atlas);
// Waits until a background build has finished.
void finishSmallTextAtlas(SmallTextAtlas& atlas);
// Draws at most maxWidth / 8 - 2 bytes of text at (x, y), 8 pixels per byte. Ink v
// sets the pixel to (v in all four bytes) AND colour; ink 0 leaves it. Clipped to the target.
void drawSmallText(SmallTextAtlas& atlas, const std::string& text, int32_t x, int32_t y, kit::Image& target,
                   uint32_t colour, int32_t maxWidth);
// Renders each character at the given size (canvas points) and draws it at
// x + size x position x 2/3 (rounded, position in bytes), with the same rule.
void drawTextOfSize(SmallTextAtlas& atlas, const std::string& text, int32_t x, int32_t y, kit::Image& target,
                    uint32_t colour, int32_t size);

}  // namespace debug
