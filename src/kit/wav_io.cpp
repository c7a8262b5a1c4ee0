/*
 * Reads WAV bytes into 16-bit samples and writes 16-bit PCM WAV. readWav walks the RIFF chunks,
 * keeps the format when it meets it and converts the first data chunk, so the format has to come
 * first. Writing goes the other way: wavHeader makes the fixed 44 bytes and writeWav appends the
 * samples.
 */
#include "kit/wav_io.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/byte_order.h"

namespace kit {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
    uint16_t tag = 0;
    int32_t channels = 0;
    int32_t rate = 0;
    int32_t bits = 0;
};

// Vets all that readWav later divides by or sizes with: after success, channels and bits / 8 are
// at least 1.
bool readFormat(const uint8_t* p, size_t size, WavFormat& f, std::string& error) {
    if (size < 16) {
        error = "fmt chunk too short";
        return false;
    }
    f.tag = readU16(p);
    f.channels = readU16(p + 2);
    f.rate = readI32(p + 4);
    f.bits = readU16(p + 14);
    // WAVE_FORMAT_EXTENSIBLE names its real format in the first two bytes of the sub-format.
    if (f.tag == kFormatExtensible && size >= 26) f.tag = readU16(p + 24);
    bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool real = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm && !real) {
        error = "unsupported sample format (PCM 8/16/24/32-bit or 32-bit float only)";
        return false;
    }
    if (f.channels < 1 || f.channels > kWavMaxChannels || f.rate <= 0) {
        error = "bad channel count or sample rate";
        return false;
    }
    return true;
}

// Integer samples keep their top 16 bits, which in little-endian data are the last two bytes; the
// lower ones are dropped without rounding.
int16_t toSample16(const uint8_t* p, const WavFormat& f) {
    switch (f.bits) {
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    case 8: return int16_t((int32_t(p[0]) - 128) << 8);
    case 16: return int16_t(readU16(p));
    case 24: return int16_t(readU16(p + 1));
    default: break;
    }
    if (f.tag == kFormatFloat) {
        float v;
        std::memcpy(&v, p, 4);
        if (!(v == v)) v = 0;   // NaN
        // Clamped first, as float data may exceed full scale. 1.0 gives 32767 and -1.0 gives
        // -32767.
        return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    return int16_t(readU16(p + 2));
}

}  // namespace

// On failure error is set and out is left as it was.
bool readWav(const uint8_t* bytes, size_t size, PcmAudio& out, std::string& error) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    WavFormat format;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = bytes + pos;
        uint32_t chunkSize = readU32(chunk + 4);
        size_t body = pos + 8;
        // The declared size is not taken on trust: reads stay within the bytes that are there. The
        // loop condition keeps size - body from going below zero.
        size_t available = std::min<size_t>(chunkSize, size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!readFormat(bytes + body, available, format, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the fmt chunk";
                return false;
            }
            // A data chunk cut short by a truncated file keeps the whole frames it has.
            size_t frameBytes = size_t(format.channels) * size_t(format.bits / 8);
            // Dividing down drops a partial frame: 1003 bytes of 16-bit stereo, 4 bytes a frame,
            // give 250 frames.
            size_t frames = available / frameBytes;
            out.rate = format.rate;
            out.channels = format.channels;
            out.samples.resize(frames * size_t(format.channels));
            size_t step = size_t(format.bits / 8);
            for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = toSample16(bytes + body + i * step, format);
            return true;
        }
        // A chunk that claims to run past the end leaves nothing to look for after it.
        if (chunkSize > size - body) break;
        // Chunks are padded to an even length, so a 5-byte body is followed by one pad byte and
        // the next chunk starts 14 bytes after this one.
        pos = body + chunkSize + (chunkSize & 1);
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return false;
}

// Needs only the data length, so a caller can make the header apart from the samples. The layout
// is always 16-bit PCM.
std::vector<uint8_t> wavHeader(int32_t rate, int32_t channels, uint32_t dataBytes) {
    std::vector<uint8_t> h(44, 0);
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    writeU32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    writeU32(h.data() + 16, 16);
    writeU16(h.data() + 20, kFormatPcm);
    writeU16(h.data() + 22, uint16_t(channels));
    writeU32(h.data() + 24, uint32_t(rate));
    // Bytes per second: 48000 Hz stereo gives 192000.
    writeU32(h.data() + 28, uint32_t(rate) * uint32_t(channels) * 2);
    writeU16(h.data() + 32, uint16_t(channels * 2));
    writeU16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    writeU32(h.data() + 40, dataBytes);
    return h;
}

std::vector<uint8_t> writeWav(const PcmAudio& audio) {
    uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
    std::vector<uint8_t> out = wavHeader(audio.rate, audio.channels, dataBytes);
    out.resize(44 + dataBytes);
    // Written sample by sample through writeU16, so the file's byte order does not depend on the
    // machine's.
    for (size_t i = 0; i < audio.samples.size(); ++i) writeU16(out.data() + 44 + 2 * i, uint16_t(audio.samples[i]));
    return out;
}

}  // namespace kit
