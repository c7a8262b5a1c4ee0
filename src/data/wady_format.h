// Byte layout of the engine's streamed music tracks ("WADY"), shared by the
// player's decoder and orbe-tool's encoder. Little-endian, 48-byte header:
//
//   0  4  magic "WADY"
//   4  1  not read by the player (written 0)
//   5  1  delta scale s
//   6  2  channels (1 or 2)
//   8  4  sample rate (frames per second)
//  12  4  length of the coded data in bytes
//  16  4  not read by the player (written 0)
//  20  4  end of the coded data, relative to the data (written = length)
//  24  4  loop start, in bytes from the start of the coded data
//  28  2  left (or mono) predictor at the loop start, signed
//  30  2  right predictor at the loop start, signed
//  32 16  not read by the player (written 0)
//  48     coded data: one byte per sample, channels interleaved (left, right)
//
// A coded byte b >= 0x80 sets the predictor to (b * 512) truncated to 16 bits;
// a byte b < 0x80 adds s * T[b] to it (16-bit wrap-around). The predictor is
// the output sample.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace data {

constexpr size_t kWadyHeaderSize = 48;
constexpr uint8_t kWadyMagic[4] = {'W', 'A', 'D', 'Y'};
constexpr uint8_t kWadyAbsoluteFlag = 0x80;   // bytes from here up set the predictor outright
constexpr int32_t kWadyAbsoluteUnit = 512;

struct WadyHeader {
    int64_t scale = 0;
    int64_t channels = 0;
    int64_t rate = 0;
    int64_t length = 0;       // coded bytes
    int64_t endOffset = 0;
    int64_t loopStart = 0;    // bytes into the coded data
    int64_t loopLeft = 0;
    int64_t loopRight = 0;
};

// The one description of the header: the reader and the writer both walk it.
struct WadyField {
    const char* name;
    uint8_t offset;
    uint8_t width;      // 1, 2 or 4 bytes
    bool isSigned;
    int64_t WadyHeader::*member;
};

inline constexpr WadyField kWadyFields[] = {
    {"scale", 5, 1, false, &WadyHeader::scale},
    {"channels", 6, 2, false, &WadyHeader::channels},
    {"rate", 8, 4, false, &WadyHeader::rate},
    {"length", 12, 4, false, &WadyHeader::length},
    {"end", 20, 4, false, &WadyHeader::endOffset},
    {"loop_start", 24, 4, false, &WadyHeader::loopStart},
    {"loop_left", 28, 2, true, &WadyHeader::loopLeft},
    {"loop_right", 30, 2, true, &WadyHeader::loopRight},
};

// Limits a track must keep to be played. The player keeps a ring of four
// one-second segments of 16-bit samples, so the rate bounds its memory.
constexpr int64_t kWadyMinRate = 1000;     // below this nothing is music; also rejects 0
constexpr int64_t kWadyMaxRate = 192000;   // the highest rate sound devices offer
constexpr int64_t kWadyMaxChannels = 2;

// The first 64 steps of the delta table; entries 64..127 are 0 and the negated steps.
inline constexpr std::array<int16_t, 64> kWadyDeltaSteps = {
    0,   2,   4,   6,   8,   10,  12,  15,  18,  21,  24,  28,  32,  36,  40,  44,
    49,  54,  59,  64,  70,  76,  82,  88,  95,  102, 109, 116, 124, 132, 140, 148,
    160, 170, 180, 190, 200, 210, 220, 230, 240, 255, 270, 285, 300, 320, 340, 360,
    380, 400, 425, 450, 475, 500, 525, 550, 580, 610, 650, 700, 750, 800, 900, 1000};

constexpr std::array<int16_t, 128> makeWadyDeltaTable() {
    std::array<int16_t, 128> table{};
    for (int i = 0; i < 64; ++i) table[size_t(i)] = kWadyDeltaSteps[size_t(i)];
    table[64] = 0;
    for (int i = 1; i < 64; ++i) table[size_t(64 + i)] = int16_t(-kWadyDeltaSteps[size_t(i)]);
    return table;
}
inline constexpr std::array<int16_t, 128> kWadyDeltaTable = makeWadyDeltaTable();

}  // namespace data
