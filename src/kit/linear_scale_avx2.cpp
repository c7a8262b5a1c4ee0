// The smooth scaler's row steps with AVX2: four target pixels a step across,
// eight down, the same arithmetic as the baseline set to the bit. Every
// function carries the avx2 target, so the rest of the build stays at the
// baseline and this set is used only when the processor reports AVX2.
#include "kit/linear_scale_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#define ORBE_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>

namespace kit {

namespace {

constexpr uint64_t kLaneBytes = 0x00FF00FF00FF00FFull;

// Two targets' source pairs (8 bytes each) widened to 16-bit lanes.
ORBE_AVX2 inline __m256i pairsOf(const uint32_t* padded, int32_t left, int32_t right) {
    __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(padded + left));
    __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(padded + right));
    return _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(a, b));
}

// Picks, from 16 source bytes, target t's pixel pair in the low half (left
// and right byte of each channel side by side, widened to 16 bits) and
// target t + 1's in the high half, its pair d pixels further on.
alignas(32) constexpr uint8_t kPairPicks[3][32] = {
    {0, 128, 4, 128, 1, 128, 5, 128, 2, 128, 6, 128, 3, 128, 7, 128,
     0, 128, 4, 128, 1, 128, 5, 128, 2, 128, 6, 128, 3, 128, 7, 128},
    {0, 128, 4, 128, 1, 128, 5, 128, 2, 128, 6, 128, 3, 128, 7, 128,
     4, 128, 8, 128, 5, 128, 9, 128, 6, 128, 10, 128, 7, 128, 11, 128},
    {0, 128, 4, 128, 1, 128, 5, 128, 2, 128, 6, 128, 3, 128, 7, 128,
     8, 128, 12, 128, 9, 128, 13, 128, 10, 128, 14, 128, 11, 128, 15, 128},
};

// Targets t and t + 1 filtered, each channel in a 32-bit lane: one load of
// their source pixels, one pick, one multiply-and-add by the interleaved weights.
ORBE_AVX2 inline __m256i nearPair(const int32_t* columns, const uint16_t* pairs, const uint32_t* padded, int32_t t) {
    int32_t c = columns[t], d = columns[t + 1] - c;
    __m256i pixels = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + c)));
    __m256i picked = _mm256_shuffle_epi8(pixels, _mm256_load_si256(reinterpret_cast<const __m256i*>(kPairPicks[d])));
    __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 8 * size_t(t)));
    return _mm256_srli_epi32(_mm256_madd_epi16(picked, weights), 8);
}

ORBE_AVX2 void acrossAvx2(const LinearScaler& s, const uint32_t* padded, uint64_t* out) {
    const int32_t* columns = s.columns.data();
    const uint16_t* lanes = s.columnLanes.data();
    const int32_t width = s.targetW;
    int32_t t = 0;
    if (s.nearColumns) {
        const uint16_t* pairs = s.columnPairs.data();
        for (; t + 4 <= width; t += 4) {
            // Packed: targets t, t + 2 in the low half, t + 1, t + 3 in the high half; put in order.
            __m256i four = _mm256_packus_epi32(nearPair(columns, pairs, padded, t), nearPair(columns, pairs, padded, t + 2));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t), _mm256_permute4x64_epi64(four, 0xD8));
        }
    }
    for (; t + 4 <= width; t += 4) {
        // Each 128-bit half holds one target: its left pixel weighted, then its right one.
        __m256i a = _mm256_mullo_epi16(pairsOf(padded, columns[t], columns[t + 1]),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 8 * size_t(t))));
        __m256i b = _mm256_mullo_epi16(pairsOf(padded, columns[t + 2], columns[t + 3]),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 8 * size_t(t + 2))));
        // Left plus right: targets t, t + 2 in the low half and t + 1, t + 3 in the high half; put in order.
        __m256i sum = _mm256_add_epi16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b));
        sum = _mm256_permute4x64_epi64(_mm256_srli_epi16(sum, 8), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t), sum);
    }
    for (; t < width; ++t) {
        __m128i pair = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(padded + columns[t])));
        __m128i a = _mm_mullo_epi16(pair, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 8 * size_t(t))));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + t), _mm_srli_epi16(_mm_add_epi16(a, _mm_srli_si128(a, 8)), 8));
    }
}

// Four pixels of a target row in 16-bit lanes.
ORBE_AVX2 inline __m256i weighedDown(const uint64_t* upper, const uint64_t* lower, __m256i wu, __m256i wl) {
    __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper));
    __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(u, wu), _mm256_mullo_epi16(l, wl)), 8);
}

ORBE_AVX2 void downAvx2(const uint64_t* upper, const uint64_t* lower, uint32_t w, uint32_t* out, int32_t width) {
    const __m256i wu = _mm256_set1_epi16(static_cast<int16_t>(256 - w));
    const __m256i wl = _mm256_set1_epi16(static_cast<int16_t>(w));
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        // Packing works within halves (pixels 0 1 4 5 | 2 3 6 7): put them in order.
        __m256i packed = _mm256_packus_epi16(weighedDown(upper + x, lower + x, wu, wl),
                                             weighedDown(upper + x + 4, lower + x + 4, wu, wl));
        __m256i eight = _mm256_permute4x64_epi64(packed, 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), eight);
    }
    for (; x < width; ++x) {
        uint64_t v = ((upper[x] * (256 - w) + lower[x] * w) >> 8) & kLaneBytes;
        v = (v | (v >> 8)) & 0x0000FFFF0000FFFFull;
        out[x] = static_cast<uint32_t>(v | (v >> 16));
    }
}

constexpr LinearRowKernels kAvx2Rows{acrossAvx2, downAvx2};

}  // namespace

const LinearRowKernels* avx2LinearRows() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has ? &kAvx2Rows : nullptr;
}

}  // namespace kit

#else

namespace kit {
const LinearRowKernels* avx2LinearRows() { return nullptr; }
}  // namespace kit

#endif
