// The decoder of the engine's compressed pictures; declared in data/picture_codec.h
// beside the encoder.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/picture_codec.h"
#include "data/picture_format.h"
#include "kit/byte_order.h"

namespace data {

using kit::readI32;
using kit::readU16;

static_assert(std::endian::native == std::endian::little, "pixels are copied as little-endian BGRA words");

namespace {

// The run-length stage's input can be longer than its output only by the
// literal-run control bytes; anything much larger is not a picture.
size_t maxRunLengthInput(size_t raw) { return raw * 2 + 1024; }

// Copies a back-reference of len bytes from dist bytes back; the source may
// overlap the bytes written. room is how many bytes the buffer has from at on:
// short copies move a whole 16 bytes when there is room, since whatever lands
// past the reference is overwritten by what the stream writes next.
inline void copyBack(uint8_t* out, size_t at, size_t dist, size_t len, size_t room) {
    uint8_t* dst = out + at;
    const uint8_t* src = dst - dist;
    if (len <= 16 && dist >= 16 && room >= 16) {
        std::memcpy(dst, src, 16);
    } else if (dist >= len) {
        std::memcpy(dst, src, len);
    } else if (dist == 1) {
        std::memset(dst, *src, len);
    } else if (len <= 16) {
        for (size_t i = 0; i < len; ++i) dst[i] = src[i];
    } else {
        // The reference repeats a pattern of dist bytes: copy from its start in
        // growing pieces, each as long as everything already in place.
        size_t copied = 0;
        while (copied < len) {
            size_t n = std::min(copied + dist, len - copied);
            std::memcpy(dst + copied, src, n);
            copied += n;
        }
    }
}

constexpr size_t kMaxRunLengthGain = 5462;   // 8192 units of 4 bytes from 6 input bytes, rounded up

// A control byte's group reads at most 1 + 8 x (1 + 40) bytes, and the
// copies below may read 40 bytes for a literal run; it writes at most
// 8 x 4096 bytes, and the copies may write up to 15 bytes past a reference
// or 40 past a literal run. With this much on both sides a group needs no
// check per byte.
constexpr size_t kFastInput = 1 + 8 * (1 + size_t(kLzLiteralRunMax)) + 64;
constexpr size_t kFastOutput = 8 * kLzMaxOutput + 64;

// A back-reference where both ends have room to spare: whole chunks, each
// read from bytes already final (the chunk is no longer than the distance).
inline void copyBackFast(uint8_t* dst, size_t dist, size_t len) {
    const uint8_t* src = dst - dist;
    if (dist >= 16) {
        for (size_t i = 0; i < len; i += 16) std::memcpy(dst + i, src + i, 16);
    } else if (dist >= 8) {
        for (size_t i = 0; i < len; i += 8) std::memcpy(dst + i, src + i, 8);
    } else if (dist == 1) {
        std::memset(dst, *src, len);
    } else if (dist >= 4) {
        for (size_t i = 0; i < len; i += 4) std::memcpy(dst + i, src + i, 4);
    } else {
        for (size_t i = 0; i < len; ++i) dst[i] = src[i];
    }
}

// The length of a long back-reference from its third byte.
constexpr std::array<uint16_t, 256> kLongLengths = [] {
    std::array<uint16_t, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = uint16_t(c == 0xFF ? 4096 : c == 0xFE ? 1024 : c == 0xFD ? 256 : c + kLzLongMinLength);
    return table;
}();

// Whole control groups while both the input and the output have room for
// the largest group; returns false on a reference before the output's start.
// The careful loop below takes over near either end. Photographs give a mix
// of literals and short, medium and long references that no branch predicts,
// so each decision is worked out without branching on its kind: a streak of
// literals is copied at once, and a reference's distance, length and size are
// chosen among all three readings.
bool decodeLzGroups(const uint8_t* in, size_t inSize, uint8_t* o, size_t target, size_t& ip, size_t& op) {
    while (inSize - ip >= kFastInput && target - op >= kFastOutput) {
        unsigned control = in[ip++];
        int left = 8;
        for (;;) {
            int literals = std::min(left, std::countl_zero(uint8_t(control)));
            std::memcpy(o + op, in + ip, 8);
            op += size_t(literals);
            ip += size_t(literals);
            control = (control << literals) & 0xFF;
            left -= literals;
            if (left == 0) break;
            control = (control << 1) & 0xFF;
            --left;
            unsigned w = in[ip], b = in[ip + 1], c = in[ip + 2];
            if (w < 0x80 && (w & 3) == 3) {
                size_t len = (w >> 2) + kLzLiteralRunMin;
                std::memcpy(o + op, in + ip + 1, kLzLiteralRunMax);
                ip += 1 + len;
                op += len;
                if (left == 0) break;
                continue;
            }
            bool shortForm = w < 0x80, mediumForm = w < 0xC0;
            size_t dist = shortForm ? (w >> 2) + 1 : mediumForm ? ((w & 0x3F) << 4) + (b >> 4) + 1 : ((w & 0x3F) << 8) + b + 1;
            size_t len = shortForm ? (w & 3) + kLzShortMinLength
                                   : mediumForm ? (b & 0x0F) + kLzMediumMinLength : kLongLengths[c];
            ip += shortForm ? 1 : mediumForm ? 2 : 3;
            if (dist > op) return false;   // reaches before the start of the output
            uint8_t* dst = o + op;
            if (dist >= 16) {
                std::memcpy(dst, dst - dist, 16);
                std::memcpy(dst + 16, dst + 16 - dist, 16);
                for (size_t i = 32; i < len; i += 16) std::memcpy(dst + i, dst + i - dist, 16);
            } else {
                copyBackFast(dst, dist, len);
            }
            op += len;
            if (left == 0) break;
        }
    }
    return true;
}

// The LZ stage into a buffer of exactly target bytes.
bool decodeLzInto(const uint8_t* in, size_t inSize, uint8_t* o, size_t target) {
    size_t op = 0, ip = 0;
    if (!decodeLzGroups(in, inSize, o, target, ip, op)) return false;
    unsigned control = 0;
    int decisionsLeft = 0;
    while (op < target) {
        if (decisionsLeft == 0) {
            if (ip >= inSize) return false;
            control = in[ip++];
            decisionsLeft = 8;
        }
        bool tagged = (control & 0x80) != 0;
        control <<= 1;
        --decisionsLeft;
        if (ip >= inSize) return false;
        if (!tagged) {
            // A control byte of eight literals copies them at once.
            if (decisionsLeft == 7 && control == 0 && inSize - ip >= 8 && target - op >= 8) {
                std::memcpy(o + op, in + ip, 8);
                ip += 8;
                op += 8;
                decisionsLeft = 0;
                continue;
            }
            o[op++] = in[ip++];
            continue;
        }
        unsigned w = in[ip++];
        size_t dist, len;
        if (w < 0x80 && (w & 3) == 3) {
            len = (w >> 2) + kLzLiteralRunMin;
            if (len > target - op) len = target - op;
            if (len > inSize - ip) return false;
            if (inSize - ip >= size_t(kLzLiteralRunMax) && target - op >= size_t(kLzLiteralRunMax))
                std::memcpy(o + op, in + ip, kLzLiteralRunMax);   // a fixed-size copy; the surplus is overwritten later
            else
                std::memcpy(o + op, in + ip, len);
            ip += len;
            op += len;
            continue;
        }
        if (w < 0x80) {
            dist = (w >> 2) + 1;
            len = (w & 3) + kLzShortMinLength;
        } else if (w < 0xC0) {
            if (ip >= inSize) return false;
            unsigned b = in[ip++];
            dist = ((w & 0x3F) << 4) + (b >> 4) + 1;
            len = (b & 0x0F) + kLzMediumMinLength;
        } else {
            if (inSize - ip < 2) return false;
            unsigned b = in[ip++];
            unsigned c = in[ip++];
            dist = ((w & 0x3F) << 8) + b + 1;
            len = c == 0xFF ? 4096 : c == 0xFE ? 1024 : c == 0xFD ? 256 : c + kLzLongMinLength;
        }
        if (dist > op) return false;   // reaches before the start of the output
        if (len > target - op) len = target - op;
        copyBack(o, op, dist, len, target - op);
        op += len;
    }
    return true;
}

// The run-length stage into a buffer of exactly target bytes.
bool decodeRunLengthInto(const uint8_t* in, size_t inSize, uint8_t* o, size_t target) {
    size_t op = 0, ip = 0;
    while (op < target) {
        if (ip >= inSize) return false;
        unsigned c = in[ip++];
        if (c < 0x80) {
            size_t n = (c & 0x7F) + 1;
            if (n > target - op) n = target - op;
            if (n > inSize - ip) return false;
            std::memcpy(o + op, in + ip, n);
            ip += n;
            op += n;
            continue;
        }
        if (ip >= inSize) return false;
        size_t count = ((c & 0x1F) << 8) + in[ip++] + 1;
        size_t unit = ((c >> 5) & 3) + 1;
        if (unit > inSize - ip) return false;
        // A run that would pass the end is cut to the whole units that fit.
        if (count * unit > target - op) count = (target - op) / unit;
        const uint8_t* value = in + ip;
        ip += unit;
        if (unit == 1) {
            std::memset(o + op, *value, count);
            op += count;
        } else if (count > 0) {
            // the first unit, then copies of everything written so far
            size_t total = count * unit;
            std::memcpy(o + op, value, unit);
            size_t done = unit;
            while (done < total) {
                size_t n = std::min(done, total - done);
                std::memcpy(o + op + done, o + op, n);
                done += n;
            }
            op += total;
        }
    }
    return true;
}

}  // namespace

bool decodeLzStage(const uint8_t* in, size_t inSize, size_t target, std::vector<uint8_t>& out) {
    out.assign(target, 0);
    return decodeLzInto(in, inSize, out.data(), target);
}

bool decodeRunLengthStage(const uint8_t* in, size_t inSize, size_t target, std::vector<uint8_t>& out) {
    out.assign(target, 0);
    return decodeRunLengthInto(in, inSize, out.data(), target);
}

void undoDeltaStage(uint8_t* bytes, size_t size) {
    // Four lanes at once: a byte-wise add of whole pixels with no carry between bytes.
    size_t pixels = size / 4;
    if (pixels > 1) {
        uint32_t previous;
        size_t first = 1;
#if defined(__SSE2__)
        // Four pixels at a time: each vector's running sum in two shifted
        // adds, plus the last pixel of the vector before.
        __m128i carry = _mm_setzero_si128();
        size_t blocks = pixels / 4;
        for (size_t k = 0; k < blocks; ++k) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
            x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
            x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
            x = _mm_add_epi8(x, carry);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 16 * k), x);
            carry = _mm_shuffle_epi32(x, 0xFF);
        }
        if (blocks > 0) first = blocks * 4;
#endif
        std::memcpy(&previous, bytes + (first - 1) * 4, 4);
        for (size_t i = first; i < pixels; ++i) {
            uint32_t current;
            std::memcpy(&current, bytes + i * 4, 4);
            uint32_t low = (current & 0x7F7F7F7Fu) + (previous & 0x7F7F7F7Fu);
            previous = low ^ ((current ^ previous) & 0x80808080u);
            std::memcpy(bytes + i * 4, &previous, 4);
        }
    }
    for (size_t i = pixels * 4 > 4 ? pixels * 4 : 4; i < size; ++i) bytes[i] = uint8_t(bytes[i] + bytes[i - 4]);
}

bool decodePicture(const uint8_t* data, size_t size, kit::Image& out) {
    if (size < kPictureHeaderSize) return false;
    uint8_t flags = data[kPictureFlagsOffset];
    if (data[kPictureBytesPerPixelOffset] != kPictureBytesPerPixel) return false;
    int32_t dataLength = readI32(data + kPictureDataLengthOffset);
    int32_t width = readU16(data + kPictureWidthOffset);
    int32_t height = readU16(data + kPictureHeightOffset);
    if (width <= 0 || height <= 0 || width > kit::kMaxImageSide || height > kit::kMaxImageSide) return false;
    if (dataLength < 0 || size_t(dataLength) > size - kPictureHeaderSize) return false;
    size_t raw = size_t(width) * size_t(height) * kPictureBytesPerPixel;
    size_t lzTarget = raw;
    if (flags & kPictureRunLength) {
        int32_t lzLength = readI32(data + kPictureLzLengthOffset);
        if (lzLength <= 0 || size_t(lzLength) > maxRunLengthInput(raw)) return false;
        lzTarget = size_t(lzLength);
    }
    // The most an LZ stream can give is 4096 bytes for every three of its
    // bytes: a header promising more is refused before anything is allocated.
    if (lzTarget > size_t(dataLength) * kLzMaxOutput / 3 + kLzMaxOutput) return false;
    out = kit::makeImage(width, height, true);
    if (out.pixels.size() * 4 != raw) return false;
    uint8_t* pixels = reinterpret_cast<uint8_t*>(out.pixels.data());
    if (!(flags & kPictureRunLength)) {
        if (!decodeLzInto(data + kPictureHeaderSize, size_t(dataLength), pixels, raw)) return false;
    } else {
        // The run-length stage gives at most 32768 bytes for 6 input bytes.
        if (raw / kMaxRunLengthGain > lzTarget) return false;
        std::vector<uint8_t> lz;
        if (!decodeLzStage(data + kPictureHeaderSize, size_t(dataLength), lzTarget, lz)) return false;
        if (!decodeRunLengthInto(lz.data(), lz.size(), pixels, raw)) return false;
    }
    if (flags & kPictureDelta) undoDeltaStage(pixels, raw);
    return true;
}

}  // namespace data
