// CPU-side images: 32-bit pixels in memory order blue, green, red, alpha
// (a little-endian uint32 reads 0xAARRGGBB), rows top to bottom, and 8-bit
// palette images for masks. Handles are int32; -1 means none.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

constexpr int32_t kNoHandle = -1;

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = true;
    bool palette = false;                 // 8-bit index image (masks)
    std::vector<uint32_t> pixels;         // BGRA pixels, width * height (empty for palette images)
    std::vector<uint8_t> indices;         // palette images: width * height indices
    std::array<uint32_t, 256> colors{};   // palette images: the palette

    uint32_t* row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// Packs and unpacks a BGRA pixel.
constexpr uint32_t bgra(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
constexpr uint8_t pixelRed(uint32_t p) { return uint8_t(p >> 16); }
constexpr uint8_t pixelGreen(uint32_t p) { return uint8_t(p >> 8); }
constexpr uint8_t pixelBlue(uint32_t p) { return uint8_t(p); }
constexpr uint8_t pixelAlpha(uint32_t p) { return uint8_t(p >> 24); }

// The largest picture side the kit accepts; guards allocations driven by file headers.
constexpr int32_t kMaxImageSide = 16384;

// The table of CPU-side images behind the handles.
struct ImageTable {
    std::vector<Image> slots;
    std::vector<uint8_t> used;
};

// Creates a width x height image filled with transparent black; -1 when the size is invalid.
int32_t createImage(ImageTable& table, int32_t width, int32_t height, bool hasAlpha = true);
// Creates an 8-bit palette image (all indices 0); -1 when the size is invalid.
int32_t createPaletteImage(ImageTable& table, int32_t width, int32_t height);
// Takes ownership of an image already built in memory; -1 when it is malformed.
int32_t adoptImage(ImageTable& table, Image&& image);
void deleteImage(ImageTable& table, int32_t handle);
bool imageValid(const ImageTable& table, int32_t handle);
Image* imageAt(ImageTable& table, int32_t handle);
const Image* imageAt(const ImageTable& table, int32_t handle);
// Width and height; false for an invalid handle (outputs untouched).
bool imageSize(const ImageTable& table, int32_t handle, int32_t& width, int32_t& height);
void fillImage(ImageTable& table, int32_t handle, uint32_t color);
// Copies src into a new image; -1 when src is invalid.
int32_t copyImage(ImageTable& table, int32_t src);
uint32_t getPixel(const ImageTable& table, int32_t handle, int32_t x, int32_t y);  // 0 outside
void setPixel(ImageTable& table, int32_t handle, int32_t x, int32_t y, uint32_t color);  // ignored outside
int32_t liveImageCount(const ImageTable& table);

// Fills the rectangle x1 <= x < x2, y1 <= y < y2, clipped to the image.
void fillBox(Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
// Makes an in-memory image of the given size, transparent black.
Image makeImage(int32_t width, int32_t height, bool hasAlpha = true);

}  // namespace kit
