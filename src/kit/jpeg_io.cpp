/*
 * Converts between JPEG bytes and BGRA images through libjpeg. Each direction installs an error
 * manager whose fatal handler jumps back into the same function, where the library's state is
 * released and false returned. The BGRA colour space lets rows go straight to and from the image's
 * own memory, one scanline at a time.
 */
#include "kit/jpeg_io.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kit {

namespace {

// libjpeg reports fatal errors through error_exit; we jump back instead of exiting.
struct ErrorJump {
    // Must stay the first member: libjpeg holds a pointer to it, which jumpOnError casts back to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return. The jump runs no destructors, so the setjmp branch has
// to free by hand what the function owns.
void jumpOnError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    std::longjmp(error->jump, 1);
}

// The library's default handler would print the message to standard error.
void ignoreMessage(j_common_ptr) {}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, Image& out) {
    if (!data || size < 2 || size > 0xFFFFFFFFu) return false;
    jpeg_decompress_struct info;
    ErrorJump error;
    // jpeg_std_error fills in every handler, so the two replacements have to come after it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    error.manager.output_message = ignoreMessage;
    // Everything the jump can skip over lives outside this frame's locals that change after setjmp.
    Image* image = new Image();
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        delete image;
        return false;
    }
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > uint32_t(kMaxImageSide) ||
        info.image_height > uint32_t(kMaxImageSide)) {
        jpeg_destroy_decompress(&info);
        delete image;
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;   // alpha bytes come out as 0xFF
    jpeg_start_decompress(&info);
    *image = makeImage(int32_t(info.output_width), int32_t(info.output_height), false);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the next
    // row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(image->row(int32_t(info.output_scanline)));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    for (uint32_t& p : image->pixels) p |= 0xFF000000u;
    out = std::move(*image);
    delete image;
    return true;
}

bool encodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out) {
    out.clear();
    if (image.palette || image.width <= 0 || image.height <= 0) return false;
    jpeg_compress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    error.manager.output_message = ignoreMessage;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    // The library allocates the output with malloc and hands back its address and length through
    // these two variables, so it is released with std::free once copied.
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    // The defaults depend on in_color_space and set a quality of their own, so this call belongs
    // after the input fields and before jpeg_set_quality.
    jpeg_set_defaults(&info);
    // Out-of-range quality is clamped: 0 becomes 1 and 250 becomes 100.
    jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(image.row(int32_t(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.assign(buffer, buffer + length);
    std::free(buffer);
    return true;
}

}  // namespace kit
