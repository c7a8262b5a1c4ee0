// Byte layout of the engine's compressed picture format, shared by the decoder
// and orbe-tool's encoder. Little-endian.
//
//   0  2 bytes  unused
//   2  flags    kPictureRunLength: a run-length stage follows the LZ stage;
//               kPictureDelta: a byte-lane delta stage follows that
//   3  byte     bytes per pixel (4)
//   4  int32    length of the compressed data
//   8  int32    length of the LZ stage's output when kPictureRunLength is set
//  12  uint16   width
//  14  uint16   height
//  16  ...      compressed data
//
// LZ stage: a control byte gives eight decisions, highest bit first. 0: one
// literal byte. 1: a byte w follows:
//   w < 0x80, (w & 3) == 3   (w >> 2) + 9 literal bytes (9..40)
//   w < 0x80, otherwise      back-reference, distance (w >> 2) + 1 (1..32), length (w & 3) + 2 (2..4)
//   0x80 <= w < 0xC0, b      distance ((w & 0x3F) << 4) + (b >> 4) + 1 (1..1024), length (b & 15) + 3 (3..18)
//   w >= 0xC0, b, c          distance ((w & 0x3F) << 8) + b + 1 (1..16384),
//                            length c + 3, or 256 / 1024 / 4096 for c = 0xFD / 0xFE / 0xFF
// Run-length stage, control byte c: c < 0x80: (c & 0x7F) + 1 literal bytes;
// else count ((c & 0x1F) << 8) + next + 1 of a unit of ((c >> 5) & 3) + 1 bytes.
// Delta stage: each of the four byte lanes adds its previous restored byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace data {

constexpr size_t kPictureHeaderSize = 16;
constexpr size_t kPictureFlagsOffset = 2;
constexpr size_t kPictureBytesPerPixelOffset = 3;
constexpr size_t kPictureDataLengthOffset = 4;
constexpr size_t kPictureLzLengthOffset = 8;
constexpr size_t kPictureWidthOffset = 12;
constexpr size_t kPictureHeightOffset = 14;

constexpr uint8_t kPictureRunLength = 0x40;
constexpr uint8_t kPictureDelta = 0x80;
constexpr uint8_t kPictureBytesPerPixel = 4;   // the only depth pictures are stored in

// LZ stage limits.
constexpr int kLzShortMaxDistance = 32;
constexpr int kLzShortMinLength = 2;
constexpr int kLzShortMaxLength = 4;
constexpr int kLzMediumMaxDistance = 1024;
constexpr int kLzMediumMinLength = 3;
constexpr int kLzMediumMaxLength = 18;
constexpr int kLzLongMaxDistance = 16384;
constexpr int kLzLongMinLength = 3;
constexpr int kLzLongMaxPlainLength = 0xFC + 3;   // c = 0 .. 0xFC
constexpr int kLzLiteralRunMin = 9;
constexpr int kLzLiteralRunMax = 40;
constexpr size_t kLzMaxOutput = 4096;            // the longest back-reference, written in 3 bytes

// Run-length stage limits.
constexpr int kRunLiteralMax = 128;
constexpr int kRunCountMax = 8192;
constexpr int kRunUnitMax = 4;

}  // namespace data
