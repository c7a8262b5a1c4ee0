// PNG encoding and decoding of BGRA images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/image.h"

namespace kit {

// Decodes PNG bytes into a BGRA image; false on any malformed input.
bool decodePng(const uint8_t* data, size_t size, Image& out);
// Encodes a BGRA image (alpha kept when hasAlpha) as PNG bytes.
bool encodePng(const Image& image, std::vector<uint8_t>& out);
bool writePngFile(const Image& image, const std::string& path);
bool readPngFile(const std::string& path, Image& out);

}  // namespace kit
