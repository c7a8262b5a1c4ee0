// The engine's compressed picture format: an LZ stage, optionally followed by
// a run-length stage and a byte-lane delta stage (layout in picture_format.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/image.h"

namespace data {

// Decodes a whole entry (header and data) into BGRA pixels. False on anything
// malformed: a short header or data, a depth other than 4 bytes, an empty or
// oversized picture, a back-reference before the start of the output, a stage
// that runs out of input before its output is complete.
bool decodePicture(const uint8_t* data, size_t size, kit::Image& out);

// The stages themselves, for tests and the encoder's checks. Each writes
// exactly target bytes (longer runs and back-references are cut) or fails.
bool decodeLzStage(const uint8_t* in, size_t inSize, size_t target, std::vector<uint8_t>& out);
bool decodeRunLengthStage(const uint8_t* in, size_t inSize, size_t target, std::vector<uint8_t>& out);
void undoDeltaStage(uint8_t* bytes, size_t size);

// Encoder stages (the inverse of the above).
void encodeLzStage(const uint8_t* in, size_t size, std::vector<uint8_t>& out);
void encodeRunLengthStage(const uint8_t* in, size_t size, std::vector<uint8_t>& out);
void applyDeltaStage(uint8_t* bytes, size_t size);

struct PictureStages {
    bool runLength = false;
    bool delta = false;
};
// Encodes an image with the given stages.
bool encodePictureWith(const kit::Image& image, PictureStages stages, std::vector<uint8_t>& out);
// Encodes an image with whichever combination of stages gives the smallest entry.
bool encodePicture(const kit::Image& image, std::vector<uint8_t>& out);

}  // namespace data
