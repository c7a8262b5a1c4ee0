// JPEG decoding (and encoding, for the tools and tests) of BGRA images.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/image.h"

namespace kit {

// Decodes JPEG bytes into a fully opaque BGRA image; false on malformed input
// or a picture larger than kMaxImageSide on a side.
bool decodeJpeg(const uint8_t* data, size_t size, Image& out);
// Encodes the colour of a BGRA image (alpha is dropped) at quality 1..100.
bool encodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out);

}  // namespace kit
