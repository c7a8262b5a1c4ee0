// Feeds arbitrary bytes to the compressed picture decoder and to each stage.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/picture_codec.h"
#include "data/picture_format.h"
#include "kit/byte_order.h"

// Pictures bigger than this are legal but take seconds each under ASan; the
// size checks in front of the allocation are the same for every size.
constexpr size_t kMaxFuzzPixels = 2048 * 2048;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::Image image;
    size_t pixels = size >= data::kPictureHeaderSize ? size_t(kit::readU16(data + data::kPictureWidthOffset)) *
                                                           size_t(kit::readU16(data + data::kPictureHeightOffset))
                                                     : 0;
    if (pixels <= kMaxFuzzPixels && data::decodePicture(data, size, image)) {
        if (image.pixels.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
    }
    if (size >= 2) {
        // The stages alone, with a target taken from the first two bytes.
        size_t target = (size_t(data[0]) << 8 | data[1]) + 1;
        std::vector<uint8_t> out;
        if (data::decodeLzStage(data + 2, size - 2, target, out) && out.size() != target) __builtin_trap();
        if (data::decodeRunLengthStage(data + 2, size - 2, target, out) && out.size() != target) __builtin_trap();
    }
    return 0;
}
