/*
 * Turns streamed WADY tracks into 16-bit samples. A header is checked first, openWadyTrack derives
 * frame-aligned limits from it and sizes the buffer, and readWadyFrames then pulls coded bytes
 * through the track's read callback and decodes them piece by piece. Position and predictors live
 * in WadyTrack between calls and belong together, because a delta byte builds on the sample before
 * it. A track must be opened successfully before frames are read, as the reader divides by its
 * channel count.
 */
#include "data/wady_decoder.h"

#include <algorithm>
#include <cstring>

#include "kit/byte_order.h"
#include "kit/wav_io.h"

namespace data {

using kit::readI32;
using kit::readU16;
using kit::readU32;
using kit::writeU16;
using kit::writeU32;

namespace {

// Widening to 64 bits keeps unsigned 32-bit values positive: FF FF FF FF reads as 4294967295,
// while FF FF in a signed two-byte field reads as -1.
int64_t readField(const uint8_t* p, const WadyField& f) {
    switch (f.width) {
    case 1: return p[f.offset];
    case 2: return f.isSigned ? int64_t(int16_t(readU16(p + f.offset))) : int64_t(readU16(p + f.offset));
    default: return f.isSigned ? int64_t(readI32(p + f.offset)) : int64_t(readU32(p + f.offset));
    }
}

void writeField(uint8_t* p, const WadyField& f, int64_t value) {
    switch (f.width) {
    case 1: p[f.offset] = uint8_t(value); break;
    case 2: writeU16(p + f.offset, uint16_t(value)); break;
    default: writeU32(p + f.offset, uint32_t(value)); break;
    }
}

// The coded bytes one read takes: a second of data, as the player refills.
size_t readChunkBytes(const WadyTrack& track) {
    // The floor of 1 keeps the buffer from being empty; with no room for a frame, readWadyFrames
    // would take 0 frames per round and never finish.
    return size_t(std::max<int64_t>(track.header.rate, 1)) * size_t(track.channels);
}

// Decodes count frames from the source at the track's position; a short read
// leaves silence and marks the track failed.
void decodeFromSource(WadyTrack& track, int16_t* out, size_t frames, bool silent) {
    size_t bytes = frames * size_t(track.channels);
    // Silent frames still move the position, so the track keeps reaching its end and looping, but
    // neither the source nor the predictors are touched.
    if (silent) {
        std::fill(out, out + bytes, int16_t(0));
        track.position += bytes;
        return;
    }
    size_t got = track.readFailed ? 0 : track.read(track.position, track.coded.data(), bytes);
    if (got < bytes) {
        track.readFailed = true;
        std::fill(track.coded.begin() + std::ptrdiff_t(got), track.coded.begin() + std::ptrdiff_t(bytes), uint8_t(0));
    }
    // A frame cut in the middle is dropped. If a stereo read of 8 bytes yields 5, two frames are
    // decoded and the other two become silence.
    size_t goodFrames = got / size_t(track.channels);
    decodeWadySamples(track.coded.data(), goodFrames, track.channels, track.scale, track.predictors, out);
    std::fill(out + goodFrames * size_t(track.channels), out + bytes, int16_t(0));
    track.position += bytes;
}

}  // namespace

WadyHeaderError readWadyHeader(const uint8_t* bytes, size_t size, uint64_t entryBytes, WadyHeader& out) {
    // The entryBytes test also keeps the subtraction in the length check below from wrapping
    // around.
    if (!bytes || size < kWadyHeaderSize || entryBytes < kWadyHeaderSize) return WadyHeaderError::TooShort;
    if (std::memcmp(bytes, kWadyMagic, sizeof kWadyMagic) != 0) return WadyHeaderError::BadMagic;
    WadyHeader h;
    // Fields go into a local header, so out stays unchanged unless every check passes.
    for (const WadyField& f : kWadyFields) h.*f.member = readField(bytes, f);
    if (h.channels < 1 || h.channels > kWadyMaxChannels) return WadyHeaderError::BadChannels;
    if (h.rate < kWadyMinRate || h.rate > kWadyMaxRate) return WadyHeaderError::BadRate;
    if (h.length < h.channels || uint64_t(h.length) > entryBytes - kWadyHeaderSize) return WadyHeaderError::BadLength;
    out = h;
    return WadyHeaderError::None;
}

void writeWadyHeader(const WadyHeader& header, uint8_t* out) {
    std::memset(out, 0, kWadyHeaderSize);
    std::memcpy(out, kWadyMagic, sizeof kWadyMagic);
    for (const WadyField& f : kWadyFields) writeField(out, f, header.*f.member);
}

// The predictors are written back at the end so that the next piece continues seamlessly. With
// scale 4 and predictor 0, the mono bytes 0x01, 0x41, 0x81 give 8 (plus 2 * 4), 0 (minus 2 * 4)
// and 512 (129 * 512 cut to 16 bits).
void decodeWadySamples(const uint8_t* coded, size_t frames, int32_t channels, int32_t scale,
                       std::array<int16_t, 2>& predictors, int16_t* out) {
    if (channels == 2) {
        int16_t left = predictors[0], right = predictors[1];
        for (size_t i = 0; i < frames; ++i) {
            left = wadyStep(left, coded[2 * i], scale);
            right = wadyStep(right, coded[2 * i + 1], scale);
            out[2 * i] = left;
            out[2 * i + 1] = right;
        }
        predictors = {left, right};
        return;
    }
    int16_t p = predictors[0];
    for (size_t i = 0; i < frames; ++i) out[i] = p = wadyStep(p, coded[i], scale);
    predictors[0] = p;
}

bool openWadyTrack(WadyTrack& track, const WadyHeader& header, WadyRead read) {
    // The reset puts position and predictors at zero, the state from which the first coded byte is
    // decoded.
    track = WadyTrack{};
    track.header = header;
    track.read = std::move(read);
    track.channels = int32_t(header.channels);
    track.scale = int32_t(header.scale);
    if (track.channels < 1 || track.channels > kWadyMaxChannels || header.length < header.channels) return false;
    // An incomplete last frame is left out: a stereo length of 7 gives a data end of 6.
    track.dataEnd = uint64_t(header.length) - uint64_t(header.length) % uint64_t(track.channels);
    // A loop start inside a frame would swap the channels: it starts at that frame.
    uint64_t loop = uint64_t(std::max<int64_t>(header.loopStart, 0));
    track.loopStart = loop - loop % uint64_t(track.channels);
    // The sign is tested on the header's value because the clamp above has already turned a
    // negative start into 0.
    track.loopValid = header.loopStart >= 0 && track.loopStart < track.dataEnd;
    track.coded.resize(readChunkBytes(track));
    return true;
}

void readWadyFrames(WadyTrack& track, int16_t* out, size_t frames, bool silenceAfterEnd) {
    size_t channels = size_t(track.channels);
    size_t chunkFrames = track.coded.size() / channels;
    while (frames > 0) {
        if (track.position >= track.dataEnd) {
            // Past the end without a loop to go to: silence for good.
            if (track.endPassed && !track.loopValid) {
                std::fill(out, out + frames * channels, int16_t(0));
                return;
            }
            track.endPassed = true;
            if (track.loopValid) {
                track.position = track.loopStart;
                // The deltas after the loop start were coded against the predictor at that point.
                // Going on with the value from the track's end would shift the output until the
                // next absolute byte.
                track.predictors = {int16_t(track.header.loopLeft), int16_t(track.header.loopRight)};
            }
            // Going round again lets one request cross the end several times. With 10 mono bytes
            // and a loop start of 4, a request for 12 frames takes bytes 0..9 and then 4..5. A
            // valid loop start lies before the data end, so each jump is followed by at least one
            // frame.
            continue;
        }
        size_t left = size_t((track.dataEnd - track.position) / channels);
        size_t take = std::min({frames, left, chunkFrames});
        decodeFromSource(track, out, take, track.endPassed && silenceAfterEnd);
        out += take * channels;
        frames -= take;
    }
}

bool decodeWadyOnce(const uint8_t* bytes, size_t size, kit::PcmAudio& out) {
    WadyHeader header;
    if (readWadyHeader(bytes, size, size, header) != WadyHeaderError::None) return false;
    const uint8_t* data = bytes + kWadyHeaderSize;
    WadyTrack track;
    // The callback refers to the local header and the caller's bytes, which both outlive the local
    // track.
    WadyRead read = [data, &header](uint64_t offset, uint8_t* to, size_t n) -> size_t {
        if (offset >= uint64_t(header.length)) return 0;
        size_t got = size_t(std::min<uint64_t>(n, uint64_t(header.length) - offset));
        std::memcpy(to, data + offset, got);
        return got;
    };
    if (!openWadyTrack(track, header, read)) return false;
    out.rate = int32_t(header.rate);
    out.channels = track.channels;
    out.samples.assign(size_t(track.dataEnd), 0);
    readWadyFrames(track, out.samples.data(), out.frames(), false);
    return true;
}

}  // namespace data
