/*
 * Keeps CPU-side images in a table and uses slot numbers as handles. Creating, adopting and
 * copying all check the size or source first and then end in store, which fills a free slot or
 * grows the table. Functions that take a handle look it up through imageValid, so a bad one gives
 * a null, zero, false or no effect. A freed slot number is handed out again, so a handle kept
 * after deleteImage may later name another picture.
 */
#include "kit/image.h"

#include <algorithm>

namespace kit {

namespace {

bool sizeOk(int32_t width, int32_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// Takes the lowest free slot: with 0 and 2 in use, the new image gets 1. The two vectors grow
// together so that one index serves both. Growing slots can move the images, so a pointer from
// imageAt must not be kept across a call that stores one.
int32_t store(ImageTable& table, Image&& image) {
    for (size_t i = 0; i < table.used.size(); ++i) {
        if (!table.used[i]) {
            table.slots[i] = std::move(image);
            table.used[i] = 1;
            return static_cast<int32_t>(i);
        }
    }
    table.slots.push_back(std::move(image));
    table.used.push_back(1);
    return static_cast<int32_t>(table.slots.size() - 1);
}

}  // namespace

Image makeImage(int32_t width, int32_t height, bool hasAlpha) {
    Image image;
    // The empty image is the failure result; callers recognise it by its empty pixels.
    if (!sizeOk(width, height)) return image;
    image.width = width;
    image.height = height;
    image.hasAlpha = hasAlpha;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    return image;
}

int32_t createImage(ImageTable& table, int32_t width, int32_t height, bool hasAlpha) {
    if (!sizeOk(width, height)) return kNoHandle;
    return store(table, makeImage(width, height, hasAlpha));
}

int32_t createPaletteImage(ImageTable& table, int32_t width, int32_t height) {
    if (!sizeOk(width, height)) return kNoHandle;
    Image image;
    image.width = width;
    image.height = height;
    image.palette = true;
    image.hasAlpha = false;
    image.indices.assign(static_cast<size_t>(width) * height, 0);
    return store(table, std::move(image));
}

int32_t adoptImage(ImageTable& table, Image&& image) {
    if (!sizeOk(image.width, image.height)) return kNoHandle;
    size_t count = static_cast<size_t>(image.width) * image.height;
    // Pixel access computes offsets from width and height alone, so a buffer of another length
    // would be indexed past its end.
    if (image.palette ? image.indices.size() != count : image.pixels.size() != count) return kNoHandle;
    return store(table, std::move(image));
}

void deleteImage(ImageTable& table, int32_t handle) {
    if (!imageValid(table, handle)) return;
    // The slot stays in the table, emptied, so that higher handles keep their numbers.
    table.slots[handle] = Image{};
    table.used[handle] = 0;
}

bool imageValid(const ImageTable& table, int32_t handle) {
    return handle >= 0 && static_cast<size_t>(handle) < table.used.size() && table.used[handle];
}

Image* imageAt(ImageTable& table, int32_t handle) {
    return imageValid(table, handle) ? &table.slots[handle] : nullptr;
}

const Image* imageAt(const ImageTable& table, int32_t handle) {
    return imageValid(table, handle) ? &table.slots[handle] : nullptr;
}

bool imageSize(const ImageTable& table, int32_t handle, int32_t& width, int32_t& height) {
    const Image* image = imageAt(table, handle);
    if (!image) return false;
    width = image->width;
    height = image->height;
    return true;
}

void fillImage(ImageTable& table, int32_t handle, uint32_t color) {
    Image* image = imageAt(table, handle);
    if (!image) return;
    // A palette image keeps only the low byte of color: 0x1FF fills with index 255.
    if (image->palette)
        std::fill(image->indices.begin(), image->indices.end(), static_cast<uint8_t>(color));
    else
        std::fill(image->pixels.begin(), image->pixels.end(), color);
}

int32_t copyImage(ImageTable& table, int32_t src) {
    const Image* image = imageAt(table, src);
    if (!image) return kNoHandle;
    // Copied to a local first, because store may grow slots and move the source away from under
    // the pointer.
    Image copy = *image;
    return store(table, std::move(copy));
}

uint32_t getPixel(const ImageTable& table, int32_t handle, int32_t x, int32_t y) {
    const Image* image = imageAt(table, handle);
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return 0;
    size_t at = static_cast<size_t>(y) * image->width + x;
    // For a palette image the result is the index itself, not the colour that the palette gives
    // it.
    return image->palette ? image->indices[at] : image->pixels[at];
}

void setPixel(ImageTable& table, int32_t handle, int32_t x, int32_t y, uint32_t color) {
    Image* image = imageAt(table, handle);
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return;
    size_t at = static_cast<size_t>(y) * image->width + x;
    if (image->palette)
        image->indices[at] = static_cast<uint8_t>(color);
    else
        image->pixels[at] = color;
}

int32_t liveImageCount(const ImageTable& table) {
    return static_cast<int32_t>(std::count(table.used.begin(), table.used.end(), 1));
}

void fillBox(Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image.width);
    y2 = std::min(y2, image.height);
    // On an image 8 wide, x from -5 to 10 is clipped to 0 to 8 and fills columns 0 to 7. Palette
    // images have no pixels for row to point into.
    if (x1 >= x2 || y1 >= y2 || image.palette) return;
    for (int32_t y = y1; y < y2; ++y) std::fill(image.row(y) + x1, image.row(y) + x2, color);
}

}  // namespace kit
