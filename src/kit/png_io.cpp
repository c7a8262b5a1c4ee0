/*
 * Converts between PNG bytes and 32-bit BGRA images with libpng, reading from and writing to
 * memory; the file functions only add whole-file reading or writing around that. libpng reports
 * errors by jumping back to the setjmp point of the running call, where its structs are destroyed
 * and false is returned. The row conversions are set up before any row is processed, so libpng
 * works directly on the image's own rows.
 */
#include "kit/png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "kit/files.h"

namespace kit {

namespace {

struct ReadCursor {
    const uint8_t* data;
    size_t size;
    size_t at;
};

// png_error does not return; it jumps to the setjmp in decodePng, so the copy runs only when all
// the bytes are there. at never passes size, so the subtraction cannot wrap.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (length > cursor->size - cursor->at) png_error(png, "truncated");
    std::memcpy(out, cursor->data + cursor->at, length);
    cursor->at += length;
}

void writeToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but passing null would make libpng use its default, which treats
// the io pointer as a FILE.
void flushNothing(png_structp) {}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, Image& out) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Starts at 0 although the signature was already checked, because libpng reads those 8 bytes
    // again itself.
    ReadCursor cursor{data, size, 0};
    Image image;
    std::vector<png_bytep> rows;
    // The jump runs no destructors, so image and rows are declared above this point and are freed
    // by the normal return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, readFromMemory);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    // Checked before makeImage, so that a header's claimed size cannot ask for an unbounded
    // allocation.
    if (width == 0 || height == 0 || width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Transparency can also come from a tRNS chunk: a palette image has no alpha bit in its color
    // type, yet counts as having alpha when that chunk is present.
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // From here every format is brought to 8-bit BGRA, four bytes a pixel, which is what the
    // image's rows hold.
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Adds an opaque fourth byte only to pixels without alpha; those that have it keep their own.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow all the conversions above, as it fixes the row layout that png_read_image then
    // writes.
    png_read_update_info(png, info);
    image = makeImage(static_cast<int32_t>(width), static_cast<int32_t>(height), alpha);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(image.row(static_cast<int32_t>(y)));
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    // Assigned only after a complete decode, so a failure leaves the caller's image untouched.
    out = std::move(image);
    return true;
}

// Palette images and empty sizes are refused before out is touched; an error after that can leave
// part of the PNG in out.
bool encodePng(const Image& image, std::vector<uint8_t>& out) {
    if (image.width <= 0 || image.height <= 0 || image.palette) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    out.clear();
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, image.width, image.height, 8,
                 image.hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // Set after the header is written, so these change only how rows are read from memory. Without
    // alpha, the filler setting makes libpng skip each fourth byte: B G R X is stored as R G B.
    png_set_bgr(png);
    if (!image.hasAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int32_t y = 0; y < image.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(image.row(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Encodes fully in memory first, so a failed encode never reaches the file.
bool writePngFile(const Image& image, const std::string& path) {
    std::vector<uint8_t> bytes;
    return encodePng(image, bytes) && writeWholeFile(path, bytes);
}

bool readPngFile(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes;
    return readWholeFile(path, bytes) && decodePng(bytes.data(), bytes.size(), out);
}

}  // namespace kit
