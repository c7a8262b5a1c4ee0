// The streamed music decoder: header checks, the delta decoder, and a track
// reader that continues from the loop start with the stored predictors when
// it reaches the end of the coded data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/wady_format.h"
#include "kit/wav_io.h"

namespace data {

enum class WadyHeaderError { None, TooShort, BadMagic, BadChannels, BadRate, BadLength };

// Reads the header at the start of bytes (size bytes at hand). entryBytes is
// how many bytes the track's entry holds from its header on, so a length that
// promises more coded data than that is refused. The loop start is kept as
// stored; openWadyTrack decides whether it can be used.
WadyHeaderError readWadyHeader(const uint8_t* bytes, size_t size, uint64_t entryBytes, WadyHeader& out);
// Writes the 48-byte header (unread bytes zero).
void writeWadyHeader(const WadyHeader& header, uint8_t* out);

// One coded byte applied to a predictor.
inline int16_t wadyStep(int16_t predictor, uint8_t byte, int32_t scale) {
    if (byte >= kWadyAbsoluteFlag) return int16_t(uint16_t(uint32_t(byte) * uint32_t(kWadyAbsoluteUnit)));
    return int16_t(uint16_t(uint32_t(uint16_t(predictor)) + uint32_t(scale * kWadyDeltaTable[byte])));
}

// Decodes frames frames of interleaved coded bytes (frames * channels bytes)
// into 16-bit samples, carrying one predictor per channel.
void decodeWadySamples(const uint8_t* coded, size_t frames, int32_t channels, int32_t scale,
                       std::array<int16_t, 2>& predictors, int16_t* out);

// Reads size coded bytes at offset (from the start of the coded data) into
// out; returns how many it read.
using WadyRead = std::function<size_t(uint64_t offset, uint8_t* out, size_t size)>;

struct WadyTrack {
    WadyHeader header;
    WadyRead read;
    int32_t channels = 0;
    int32_t scale = 0;
    uint64_t dataEnd = 0;     // whole frames only
    uint64_t loopStart = 0;   // aligned to a frame
    bool loopValid = false;   // a loop start inside the data
    uint64_t position = 0;    // next coded byte
    std::array<int16_t, 2> predictors{};
    bool endPassed = false;   // the data end has been reached at least once
    bool readFailed = false;  // the source gave fewer bytes than the header promised
    std::vector<uint8_t> coded;   // one read's worth of coded bytes
};

// Prepares a track for reading from its start; false when the header has no
// whole frame of data.
bool openWadyTrack(WadyTrack& track, const WadyHeader& header, WadyRead read);
// Decodes the next frames. At the data end the track continues from the loop
// start with the stored predictors; without a usable loop start it gives
// silence. Once the end has been passed, silenceAfterEnd (play once) gives
// silence too. A failed read gives silence from there on.
void readWadyFrames(WadyTrack& track, int16_t* out, size_t frames, bool silenceAfterEnd);

// Decodes a whole track once, from its start to its data end (tools and tests).
bool decodeWadyOnce(const uint8_t* bytes, size_t size, kit::PcmAudio& out);

}  // namespace data
