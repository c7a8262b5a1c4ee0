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
#include "data/picture_decoder_paths.h"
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
// copies below read whole 16-byte pieces: up to 48 bytes from where a
// literal run's bytes start. It writes at most 8 x 4096 bytes, and the
// copies may write up to 15 bytes past a decision. With this much on both
// sides a group needs no check per byte.
constexpr size_t kFastInput = 1 + 8 * (1 + size_t(kLzLiteralRunMax)) + 64;
constexpr size_t kFastOutput = 8 * kLzMaxOutput + 64;

// How far apart copies of a reference's first 16 bytes are stored when its
// distance d is below 16: the largest multiple of d up to 16.
constexpr std::array<uint8_t, 16> kRepeatSteps = [] {
    std::array<uint8_t, 16> steps{};
    for (unsigned d = 1; d < 16; ++d) steps[d] = uint8_t(16 - 16 % d);
    return steps;
}();

// A back-reference closer than 16 bytes where both ends have room to spare:
// its first 16 bytes in pieces no longer than the distance, each read from
// bytes already final; then, since the bytes repeat every dist, those 16
// bytes again at every multiple of the step (writing up to 15 bytes past).
inline void copyRepeatFast(uint8_t* dst, size_t dist, size_t len) {
    const uint8_t* src = dst - dist;
    if (dist >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + 8, src + 8, 8);
    } else if (dist >= 4) {
        for (size_t i = 0; i < 16; i += 4) std::memcpy(dst + i, src + i, 4);
    } else if (dist == 1) {
        std::memset(dst, *src, 16);
    } else {
        for (size_t i = 0; i < 16; ++i) dst[i] = src[i];
    }
    if (len <= 16) return;
    uint8_t pattern[16];
    std::memcpy(pattern, dst, 16);
    size_t step = kRepeatSteps[dist];
    for (size_t at = step; at < len; at += step) std::memcpy(dst + at, pattern, 16);
}

// The length of a long back-reference from its third byte.
constexpr std::array<uint16_t, 256> kLongLengths = [] {
    std::array<uint16_t, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = uint16_t(c == 0xFF ? 4096 : c == 0xFE ? 1024 : c == 0xFD ? 256 : c + kLzLongMinLength);
    return table;
}();

// One LZ decision, looked up by its tag bit and the byte at the input
// position: a literal, a literal run, or a short, medium or long reference.
// The distance and length take the bits of the one or two bytes that follow
// through a shift and a mask, so every decision is worked out with the same
// loads and no branch on its kind. Literals and literal runs copy from the
// input and have distance 0; their bytes start advance - len bytes on.
struct LzStep {
    uint16_t dist;       // the distance's part from the first byte, plus one
    uint8_t distMask;    // the bits of the following bytes added to it
    uint8_t distShift;
    uint8_t lenShift;    // which byte indexes the length row
    uint8_t lenRow;      // kLzLengthRows row: none, medium or long
    uint8_t advance;     // input bytes the decision takes
    uint8_t len;         // the length's part from the first byte
};
static_assert(sizeof(LzStep) == 8, "one scaled load per decision");

constexpr std::array<LzStep, 512> kLzSteps = [] {
    std::array<LzStep, 512> steps{};
    for (unsigned w = 0; w < 256; ++w) {
        steps[w] = LzStep{0, 0, 0, 0, 0, 1, 1};   // untagged: the byte itself
        LzStep& s = steps[256 + w];
        if (w < 0x80 && (w & 3) == 3) {
            uint8_t len = uint8_t((w >> 2) + kLzLiteralRunMin);
            s = LzStep{0, 0, 0, 0, 0, uint8_t(1 + len), len};
        } else if (w < 0x80) {
            s = LzStep{uint16_t((w >> 2) + 1), 0, 0, 0, 0, 1, uint8_t((w & 3) + kLzShortMinLength)};
        } else if (w < 0xC0) {
            s = LzStep{uint16_t(((w & 0x3F) << 4) + 1), 0x0F, 12, 8, 1, 2, 0};
        } else {
            s = LzStep{uint16_t(((w & 0x3F) << 8) + 1), 0xFF, 8, 16, 2, 3, 0};
        }
    }
    return steps;
}();

// Each step's advance alone, so that the chain from one decision's input
// position to the next is just a byte load, a table load and an add.
constexpr std::array<uint8_t, 512> kLzAdvances = [] {
    std::array<uint8_t, 512> advances{};
    for (size_t i = 0; i < advances.size(); ++i) advances[i] = kLzSteps[i].advance;
    return advances;
}();

// Lengths taken from a following byte: row 1 the medium form's low nibble,
// row 2 the long form's third byte; row 0 adds nothing.
constexpr std::array<std::array<uint16_t, 256>, 3> kLzLengthRows = [] {
    std::array<std::array<uint16_t, 256>, 3> rows{};
    for (unsigned b = 0; b < 256; ++b) {
        rows[1][b] = uint16_t((b & 0x0F) + kLzMediumMinLength);
        rows[2][b] = kLongLengths[b];
    }
    return rows;
}();

// Whole control groups while both the input and the output have room for
// the largest group; returns false on a reference before the output's start.
// The careful loop below takes over near either end. Photographs give a mix
// of literals and short, medium and long references that no branch predicts,
// so each decision is read through kLzSteps and copied as a 16-byte piece
// from either the input or the output, chosen by a mask; only references
// closer than their own length and copies longer than 16 bytes take
// another way.
bool decodeLzGroups(const uint8_t* in, size_t inSize, uint8_t* o, size_t target, size_t& ip, size_t& op) {
    // Pointers rather than offsets, so that reading the next decision's
    // first byte needs no address arithmetic after the previous advance.
    const uint8_t* at = in + ip;
    uint8_t* to = o + op;
    const uint8_t* fastInputEnd = inSize >= kFastInput ? in + (inSize - kFastInput) : in;
    uint8_t* fastOutputEnd = target >= kFastOutput ? o + (target - kFastOutput) : o;
    bool ok = true;
    while (at < fastInputEnd && to < fastOutputEnd) {
        unsigned control = *at++;
#pragma GCC unroll 8
        for (int k = 7; k >= 0; --k) {
            size_t tagged = ((control >> k) & 1) << 8;
            const LzStep* steps = kLzSteps.data() + tagged;
            const uint8_t* advances = kLzAdvances.data() + tagged;
#if defined(__GNUC__)
            // Keeps the table's tagged half in a register of its own: left to
            // itself the compiler adds the tag to the byte read, an add more
            // on the chain from one decision to the next.
            asm("" : "+r"(advances));
#endif
            unsigned w = *at;
            uint32_t v;
            std::memcpy(&v, at, 4);
            const LzStep& s = steps[w];
            size_t len = s.len + kLzLengthRows[s.lenRow][(v >> s.lenShift) & 0xFF];
            size_t dist = s.dist + ((v >> s.distShift) & s.distMask);
            if (dist > size_t(to - o)) {   // reaches before the start of the output
                ok = false;
                break;
            }
            uint8_t* dst = to;
            // Chosen by a mask, not a branch: literals and references
            // alternate unpredictably. Worked out as addresses, since the
            // input reading is out of range for a reference and the output
            // one for a literal.
            uintptr_t fromInput = 0 - uintptr_t(dist == 0);
            const uint8_t* src = reinterpret_cast<const uint8_t*>(
                ((reinterpret_cast<uintptr_t>(at) + s.advance - len) & fromInput) |
                ((reinterpret_cast<uintptr_t>(dst) - dist) & ~fromInput));
            at += advances[w];
            to += len;
            // A reference closer than its own length reads bytes it writes
            // itself; 16-byte pieces may do so from the second piece on, once
            // the first is in place. Distance 0 is the input.
            if (dist - 1 < std::min<size_t>(len, 16) - 1) {
                copyRepeatFast(dst, dist, len);
                continue;
            }
            // Almost every decision is 16 bytes or fewer: one piece, and a
            // loop that the branch predictor learns is nearly always skipped.
            // The first piece of a reference closer than 16 bytes overlaps
            // what it writes (a load and a store all the same).
            std::memmove(dst, src, 16);
            for (size_t i = 16; i < len; i += 16) std::memcpy(dst + i, src + i, 16);
        }
        if (!ok) break;
    }
    ip = size_t(at - in);
    op = size_t(to - o);
    return ok;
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

// A run-length code reads at most 1 + 128 bytes, and the copies below read
// whole 16-byte pieces of a literal run and 4 bytes of a unit; it writes at
// most 8192 x 4 bytes, and the copies may write up to 15 bytes past.
constexpr size_t kRunFastInput = 1 + size_t(kRunLiteralMax) + 16;
constexpr size_t kRunFastOutput = size_t(kRunCountMax) * kRunUnitMax + 64;
// Runs longer than this are copied by doubling rather than in 16-byte pieces.
constexpr size_t kRunPieceLimit = 4096;

// Run-length codes while both the input and the output have room for the
// largest; the careful loop below takes over near either end. Interface
// pictures alternate short literal runs and short runs of one byte, so
// both are copied in fixed pieces rather than by a call sized per code.
void decodeRunLengthCodes(const uint8_t* in, size_t inSize, uint8_t* o, size_t target, size_t& ip, size_t& op) {
    while (inSize - ip >= kRunFastInput && target - op >= kRunFastOutput) {
        unsigned c = in[ip++];
        uint8_t* dst = o + op;
        if (c < 0x80) {
            size_t n = (c & 0x7F) + 1;
            for (size_t i = 0; i < n; i += 16) std::memcpy(dst + i, in + ip + i, 16);
            ip += n;
            op += n;
            continue;
        }
        size_t count = ((c & 0x1F) << 8) + in[ip++] + 1;
        size_t unit = ((c >> 5) & 3) + 1;
        size_t total = count * unit;
        if (total > kRunPieceLimit) {
            // long runs, as in flat pictures: copies of everything written so
            // far, each twice as long, at the library's speed
            std::memcpy(dst, in + ip, unit);
            for (size_t done = unit; done < total; done += std::min(done, total - done))
                std::memcpy(dst + done, dst, std::min(done, total - done));
        } else {
            std::memcpy(dst, in + ip, 4);   // the unit, and bytes that the repeats overwrite
            // the unit again and again: the same as a reference unit bytes back
            if (count > 1) copyRepeatFast(dst + unit, unit, total - unit);
        }
        ip += unit;
        op += total;
    }
}

// The run-length stage into a buffer of exactly target bytes.
bool decodeRunLengthInto(const uint8_t* in, size_t inSize, uint8_t* o, size_t target) {
    size_t op = 0, ip = 0;
    decodeRunLengthCodes(in, inSize, o, target, ip, op);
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

#if defined(__SSE2__)
// Restores whole vectors of four pixels, 16 at a time where it can, after
// the restored pixel at previous (none at the start); returns the pixels done.
// Each vector's own running sum takes two shifted adds; what the vectors
// before it add is their last pixels, summed aside, so that the only chain
// from one block to the next is a single add.
size_t undoDeltaSse2(uint8_t* bytes, size_t pixels, const uint8_t* previous) {
    __m128i carry = _mm_setzero_si128();
    if (previous) {
        uint32_t p;
        std::memcpy(&p, previous, 4);
        carry = _mm_set1_epi32(int(p));
    }
    auto runningSum = [](__m128i x) {
        x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
        return _mm_add_epi8(x, _mm_slli_si128(x, 8));
    };
    auto last = [](__m128i x) { return _mm_shuffle_epi32(x, 0xFF); };
    __m128i* v = reinterpret_cast<__m128i*>(bytes);
    size_t done = 0;
    for (; pixels - done >= 16; done += 16, v += 4) {
        __m128i x0 = runningSum(_mm_loadu_si128(v)), x1 = runningSum(_mm_loadu_si128(v + 1));
        __m128i x2 = runningSum(_mm_loadu_si128(v + 2)), x3 = runningSum(_mm_loadu_si128(v + 3));
        __m128i s1 = last(x0), s2 = _mm_add_epi8(s1, last(x1)), s3 = _mm_add_epi8(s2, last(x2));
        __m128i s4 = _mm_add_epi8(s3, last(x3));
        _mm_storeu_si128(v, _mm_add_epi8(x0, carry));
        _mm_storeu_si128(v + 1, _mm_add_epi8(_mm_add_epi8(x1, s1), carry));
        _mm_storeu_si128(v + 2, _mm_add_epi8(_mm_add_epi8(x2, s2), carry));
        _mm_storeu_si128(v + 3, _mm_add_epi8(_mm_add_epi8(x3, s3), carry));
        carry = _mm_add_epi8(carry, s4);
    }
    for (; pixels - done >= 4; done += 4, ++v) {
        __m128i x = _mm_add_epi8(runningSum(_mm_loadu_si128(v)), carry);
        _mm_storeu_si128(v, x);
        carry = last(x);
    }
    return done;
}
#endif

}  // namespace

bool decodeLzStage(const uint8_t* in, size_t inSize, size_t target, std::vector<uint8_t>& out) {
    out.assign(target, 0);
    return decodeLzInto(in, inSize, out.data(), target);
}

bool decodeRunLengthStage(const uint8_t* in, size_t inSize, size_t target, std::vector<uint8_t>& out) {
    out.assign(target, 0);
    return decodeRunLengthInto(in, inSize, out.data(), target);
}

namespace {

// The delta stage: the AVX2 loop first when asked and present, then the
// baseline vectors, then words for the pixels after them.
void undoDelta(uint8_t* bytes, size_t size, bool avx2) {
    // Four lanes at once: a byte-wise add of whole pixels with no carry between bytes.
    size_t pixels = size / 4;
    if (pixels > 1) {
        // Each loop restores whole blocks from where the one before stopped,
        // reading the last restored pixel.
        size_t first = avx2 ? undoDeltaAvx2(bytes, pixels) : 0;
#if defined(__SSE2__)
        first += undoDeltaSse2(bytes + first * 4, pixels - first, first > 0 ? bytes + first * 4 - 4 : nullptr);
#endif
        if (first == 0) first = 1;
        uint32_t previous;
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

}  // namespace

void undoDeltaStage(uint8_t* bytes, size_t size) { undoDelta(bytes, size, true); }

void undoDeltaStageBaseline(uint8_t* bytes, size_t size) { undoDelta(bytes, size, false); }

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
