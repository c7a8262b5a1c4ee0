// The encoder of the engine's compressed pictures; declared in data/picture_codec.h
// beside the decoder.
#include <algorithm>
#include <array>
#include <cstring>

#include "data/picture_codec.h"
#include "data/picture_format.h"
#include "kit/byte_order.h"

namespace data {

using kit::writeU16;
using kit::writeU32;

namespace {

constexpr int kHashBits = 16;             // hash table of 3-byte prefixes
constexpr int kChainDepth = 64;           // candidates tried per position: speed against ratio
constexpr int kMaxMatch = 4096;           // the longest back-reference the format has
// The window length is a power of two, so pos & kWindowMask is pos modulo 16384, and positions
// 16384 apart share one slot.
constexpr int kWindowMask = kLzLongMaxDistance - 1;
constexpr int kLazyLength = 32;           // longer matches are taken at once

// Writes LZ decisions: one control bit each, eight to a control byte, highest bit first.
struct LzWriter {
    std::vector<uint8_t>& out;
    // Kept as an index because out grows between decisions and may move its storage.
    size_t controlAt = 0;
    // Starts as full, so the first decision opens a control byte.
    int bitsUsed = 8;

    // Must be called before the item's own bytes are pushed: every ninth decision appends a fresh
    // control byte, which has to stand ahead of the bytes it describes.
    void decision(bool tagged) {
        if (bitsUsed == 8) {
            controlAt = out.size();
            out.push_back(0);
            bitsUsed = 0;
        }
        if (tagged) out[controlAt] |= uint8_t(0x80 >> bitsUsed);
        ++bitsUsed;
    }
};

// Splits pending literals into tagged runs of 9 to 40 bytes and writes the rest one by one, each
// with its own control bit. 45 bytes become one run of 40 and five single literals; a count of 0
// writes nothing.
void emitLiterals(LzWriter& w, const uint8_t* bytes, size_t count) {
    while (count >= size_t(kLzLiteralRunMin)) {
        size_t run = count < size_t(kLzLiteralRunMax) ? count : size_t(kLzLiteralRunMax);
        w.decision(true);
        // The low bits 3 mark a run, a value the short back-reference cannot produce because its
        // length field stops at 2. A run of 9 gives 0x03 and a run of 40 gives 0x7F, so the top
        // bit stays clear.
        w.out.push_back(uint8_t(((run - kLzLiteralRunMin) << 2) | 3));
        w.out.insert(w.out.end(), bytes, bytes + run);
        bytes += run;
        count -= run;
    }
    for (size_t i = 0; i < count; ++i) {
        w.decision(false);
        w.out.push_back(bytes[i]);
    }
}

// The length a long back-reference can say exactly: up to 255, or 256, 1024, 4096.
int longLength(int len) {
    if (len >= 4096) return 4096;
    if (len >= 1024) return 1024;
    if (len >= 256) return 256;
    return len;
}

// Writes one back-reference and returns the length it covers.
int emitMatch(LzWriter& w, int dist, int len) {
    // The forms are tried from one byte to three, so the first that fits is the cheapest. Distance
    // 5 with length 3 gives 0x11; distance 100 with length 10 gives 0x86 0x37; distance 2000 with
    // length 300 is cut to 256 and gives 0xC7 0xCF 0xFD.
    w.decision(true);
    int d = dist - 1;
    if (dist <= kLzShortMaxDistance && len <= kLzShortMaxLength) {
        w.out.push_back(uint8_t((d << 2) | (len - kLzShortMinLength)));
        return len;
    }
    if (dist <= kLzMediumMaxDistance && len <= kLzMediumMaxLength) {
        w.out.push_back(uint8_t(0x80 | (d >> 4)));
        w.out.push_back(uint8_t(((d & 15) << 4) | (len - kLzMediumMinLength)));
        return len;
    }
    len = longLength(len);
    uint8_t c = len == 4096 ? 0xFF : len == 1024 ? 0xFE : len == 256 ? 0xFD : uint8_t(len - kLzLongMinLength);
    w.out.push_back(uint8_t(0xC0 | (d >> 8)));
    w.out.push_back(uint8_t(d & 0xFF));
    w.out.push_back(c);
    return len;
}

// Reads three bytes, so the caller must make sure they exist. Different prefixes can share a hash,
// which is why candidates are still compared byte by byte.
inline uint32_t hash3(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

// The ranges may overlap: with a one byte before b, a stretch of equal bytes matches itself. The
// limit keeps b, the later range, inside the input.
inline int matchLength(const uint8_t* a, const uint8_t* b, int limit) {
    int n = 0;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// Hash chains over the last 16384 positions.
struct MatchFinder {
    // The newest position for each hash, or -1 when there is none.
    std::vector<int32_t> head = std::vector<int32_t>(size_t(1) << kHashBits, -1);
    // For each position in the window, the next older one with the same hash; following it from
    // head walks back through the input.
    std::vector<int32_t> previous = std::vector<int32_t>(size_t(kLzLongMaxDistance), -1);

    // Positions must come in rising order, once each, so that a chain runs from newer to older.
    // The last two positions of the input have no 3-byte prefix and are left out.
    void insert(const uint8_t* in, size_t size, size_t pos) {
        if (pos + 3 > size) return;
        uint32_t h = hash3(in + pos);
        previous[pos & kWindowMask] = head[h];
        head[h] = int32_t(pos);
    }

    // The back-reference that saves the most bytes at pos, and how many it saves (0: none).
    int best(const uint8_t* in, size_t size, size_t pos, int& bestDist, int& bestLen) const {
        int limit = int(size - pos < size_t(kMaxMatch) ? size - pos : size_t(kMaxMatch));
        int bestGain = 0;
        bestDist = 0;
        bestLen = 0;
        // Every form that can carry this distance, with the longest length it can say.
        auto consider = [&](int dist, int len) {
            // The comparison is strict, so on a tie the candidate seen first stays. At distance 20
            // a match of 10 saves 3, 8 or 7 bytes in the three forms and the medium one wins; a
            // match of 20 saves 3, 16 or 17 and the long one wins.
            auto form = [&](int usable, int cost) {
                if (usable - cost > bestGain) {
                    bestGain = usable - cost;
                    bestDist = dist;
                    bestLen = usable;
                }
            };
            if (dist <= kLzShortMaxDistance && len >= kLzShortMinLength) form(std::min(len, kLzShortMaxLength), 1);
            if (dist <= kLzMediumMaxDistance && len >= kLzMediumMinLength) form(std::min(len, kLzMediumMaxLength), 2);
            if (len >= kLzLongMinLength) form(longLength(len), 3);
        };
        // Near distances first: the one-byte form reaches 32 back.
        for (int dist = 1; dist <= kLzShortMaxDistance && size_t(dist) <= pos; ++dist) {
            consider(dist, matchLength(in + pos - dist, in + pos, limit));
            if (bestLen == kMaxMatch) return bestGain;
        }
        if (pos + 3 <= size) {
            // Beyond the near distances only positions with the same 3-byte hash are tried, newest
            // first. Distances grow along the chain, so the first one outside the window ends the
            // walk.
            int32_t candidate = head[hash3(in + pos)];
            for (int depth = 0; depth < kChainDepth && candidate >= 0; ++depth) {
                size_t dist = pos - size_t(candidate);
                if (dist == 0 || dist > size_t(kLzLongMaxDistance)) break;
                // Nearer candidates were already measured by the loop above; they are only stepped
                // over, though they still use up depth.
                if (dist > size_t(kLzShortMaxDistance)) {
                    int len = matchLength(in + candidate, in + pos, limit);
                    consider(int(dist), len);
                    if (bestLen == kMaxMatch) break;
                }
                int32_t next = previous[size_t(candidate) & kWindowMask];
                if (next >= candidate) break;   // the slot was reused by a newer position
                candidate = next;
            }
        }
        return bestGain;
    }
};

}  // namespace

// Walks the input greedily with lazy matching. Bytes without a match are not written at once: they
// wait between literalStart and pos until a match or the end flushes them, which lets them form
// long literal runs. Empty input gives a single zero control byte.
void encodeLzStage(const uint8_t* in, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(size / 2 + 64);
    LzWriter w{out};
    MatchFinder finder;
    size_t pos = 0, literalStart = 0, inserted = 0;
    // The shared counter enters every position once and in order, including those inside a match
    // and those the lazy search has already entered.
    auto insertUpTo = [&](size_t end) {
        for (; inserted < end; ++inserted) finder.insert(in, size, inserted);
    };
    while (pos < size) {
        int dist = 0, len = 0;
        int gain = finder.best(in, size, pos, dist, len);
        // Lazy matching: a short match gives way when the next position has a
        // better one, at the price of one literal.
        while (gain > 0 && len < kLazyLength && pos + 1 < size) {
            insertUpTo(pos + 1);
            int nextDist = 0, nextLen = 0;
            int nextGain = finder.best(in, size, pos + 1, nextDist, nextLen);
            // With a gain of 3 here, the next position must save at least 5 to win. The loop then
            // repeats from there, so a match can slide forward several times.
            if (nextGain <= gain + 1) break;
            // literalStart stays behind, so the byte stepped over goes out as a literal before the
            // match.
            ++pos;
            dist = nextDist;
            len = nextLen;
            gain = nextGain;
        }
        if (gain > 0) {
            emitLiterals(w, in + literalStart, pos - literalStart);
            len = emitMatch(w, dist, len);
            pos += size_t(len);
            insertUpTo(pos);
            literalStart = pos;
        } else {
            insertUpTo(pos + 1);
            ++pos;
        }
    }
    emitLiterals(w, in + literalStart, pos - literalStart);
    // A decoder that reads the next control byte right after the eighth
    // decision finds one here instead of reading past the data.
    if (w.bitsUsed == 8) out.push_back(0);
}

// At each position tries repeating units of 1 to 4 bytes and takes the one covering the most
// input. Everything between runs is gathered and flushed as literals.
void encodeRunLengthStage(const uint8_t* in, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(size / 2 + 64);
    size_t pos = 0, literalStart = 0;
    auto flushLiterals = [&](size_t end) {
        while (literalStart < end) {
            size_t n = end - literalStart < size_t(kRunLiteralMax) ? end - literalStart : size_t(kRunLiteralMax);
            // Pieces hold at most 128 bytes, so n - 1 stays below 0x80 and cannot be read as a
            // run. 300 literals go out as 128, 128 and 44.
            out.push_back(uint8_t(n - 1));
            out.insert(out.end(), in + literalStart, in + literalStart + n);
            literalStart += n;
        }
    };
    while (pos < size) {
        size_t bestCovered = 0, bestUnit = 0, bestCount = 0;
        for (size_t unit = 1; unit <= size_t(kRunUnitMax) && pos + unit <= size; ++unit) {
            size_t count = 1;
            while (count < size_t(kRunCountMax) && pos + (count + 1) * unit <= size &&
                   std::memcmp(in + pos, in + pos + count * unit, unit) == 0)
                ++count;
            size_t covered = count * unit;
            // On equal cover the smaller unit stays: eight equal bytes are stored as 8 x 1, not 4
            // x 2.
            if (count >= 2 && covered > bestCovered) {
                bestCovered = covered;
                bestUnit = unit;
                bestCount = count;
            }
        }
        // A run costs 2 + unit bytes; shorter stretches stay literal.
        if (bestCovered >= bestUnit + 4) {
            flushLiterals(pos);
            // The count less one fits 13 bits, five in the control byte and eight in the next. A
            // 4-byte unit repeated 300 times gives c = 299, written as 0xE1 0x2B.
            size_t c = bestCount - 1;
            out.push_back(uint8_t(0x80 | ((bestUnit - 1) << 5) | (c >> 8)));
            out.push_back(uint8_t(c & 0xFF));
            out.insert(out.end(), in + pos, in + pos + bestUnit);
            pos += bestCovered;
            literalStart = pos;
        } else {
            ++pos;
        }
    }
    flushLiterals(pos);
}

void applyDeltaStage(uint8_t* bytes, size_t size) {
    // Runs from the end so that bytes[i - 4] still holds its original value when it is subtracted.
    // Lane values 10, 12, 15 become 10, 2, 3; the first four bytes stay, and differences wrap
    // modulo 256.
    for (size_t i = size; i-- > 4;) bytes[i] = uint8_t(bytes[i] - bytes[i - 4]);
}

// Applies the chosen stages in the order delta, run-length, LZ, the reverse of how they are
// undone. On failure out is left empty.
bool encodePictureWith(const kit::Image& image, PictureStages stages, std::vector<uint8_t>& out) {
    out.clear();
    if (image.palette || image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF)
        return false;
    size_t raw = size_t(image.width) * size_t(image.height) * kPictureBytesPerPixel;
    if (image.pixels.size() * 4 != raw) return false;
    std::vector<uint8_t> bytes(raw);
    std::memcpy(bytes.data(), image.pixels.data(), raw);
    if (stages.delta) applyDeltaStage(bytes.data(), bytes.size());
    if (stages.runLength) {
        std::vector<uint8_t> runs;
        encodeRunLengthStage(bytes.data(), bytes.size(), runs);
        // From here bytes is the input of the LZ stage, and its size is what the header stores as
        // that stage's output length.
        bytes.swap(runs);
    }
    std::vector<uint8_t> lz;
    encodeLzStage(bytes.data(), bytes.size(), lz);
    // The bound keeps header and data together within a signed 32-bit length.
    if (lz.size() > 0x7FFFFFFF - kPictureHeaderSize) return false;
    out.assign(kPictureHeaderSize, 0);
    out[kPictureFlagsOffset] = uint8_t((stages.runLength ? kPictureRunLength : 0) | (stages.delta ? kPictureDelta : 0));
    out[kPictureBytesPerPixelOffset] = kPictureBytesPerPixel;
    writeU32(out.data() + kPictureDataLengthOffset, uint32_t(lz.size()));
    writeU32(out.data() + kPictureLzLengthOffset, stages.runLength ? uint32_t(bytes.size()) : 0);
    writeU16(out.data() + kPictureWidthOffset, uint16_t(image.width));
    writeU16(out.data() + kPictureHeightOffset, uint16_t(image.height));
    out.insert(out.end(), lz.begin(), lz.end());
    return true;
}

// Encodes the picture with all four combinations of the two optional stages and keeps the
// smallest; on a tie the earlier combination stays.
bool encodePicture(const kit::Image& image, std::vector<uint8_t>& out) {
    out.clear();
    std::vector<uint8_t> candidate;
    for (int choice = 0; choice < 4; ++choice) {
        PictureStages stages{(choice & 1) != 0, (choice & 2) != 0};
        if (!encodePictureWith(image, stages, candidate)) return false;
        if (out.empty() || candidate.size() < out.size()) out.swap(candidate);
    }
    return true;
}

}  // namespace data
