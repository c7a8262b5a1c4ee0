// AVX2 mask and composite kernels: the SSE2 scheme with eight pixels a step.
// Every function carries the avx2 target, so the rest of the build stays at
// the baseline and this set is used only when the processor reports AVX2.
// One of the kernel sets behind kit/mask_kernels.h.
#include "kit/mask_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
// Lets a single function use AVX2 instructions while the build stays at the baseline. A new helper
// that calls the 256-bit intrinsics needs it too, or the compiler rejects the call.
#define ORBE_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>

namespace kit {

namespace {

// Constants and parameters spread over registers once per row, so that the pixel loops only read
// them. The 128-bit members serve the coverage step, which takes eight mask values at a time; the
// 256-bit ones serve the blends.
struct Lanes {
    __m256i zero, c127, c8081, c255, opacity, opaque, lowBytes, alphaLow, alphaHigh, coverLow, coverHigh;
    __m128i zero128, shift, border, scale;
};

ORBE_AVX2 Lanes lanesFor(const MaskParams& p) {
    Lanes k;
    k.zero = _mm256_setzero_si256();
    k.c127 = _mm256_set1_epi16(127);
    k.c8081 = _mm256_set1_epi16(static_cast<int16_t>(0x8081));
    k.c255 = _mm256_set1_epi16(255);
    k.opacity = _mm256_set1_epi16(static_cast<int16_t>(p.opacity));
    k.opaque = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    k.lowBytes = _mm256_set1_epi32(0x00FFFFFF);
    const int8_t z = -128;   // a shuffle index that gives zero
    // Each pixel's alpha byte into the low byte of its four 16-bit lanes, for the
    // pixels that unpacklo (0, 1 | 4, 5) and unpackhi (2, 3 | 6, 7) hand out.
    k.alphaLow = _mm256_setr_epi8(3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z, 3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7,
                                  z, 7, z);
    k.alphaHigh = _mm256_setr_epi8(11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z, 11, z, 11, z, 11, z, 11, z,
                                   15, z, 15, z, 15, z, 15, z);
    // Coverage bytes 0..7 (in both halves) spread to the lanes of pixels 0, 1 | 4, 5 and 2, 3 | 6, 7,
    // the order in which unpacklo and unpackhi hand out the pixels.
    k.coverLow = _mm256_setr_epi8(0, z, 0, z, 0, z, 0, z, 1, z, 1, z, 1, z, 1, z, 4, z, 4, z, 4, z, 4, z, 5, z, 5, z,
                                  5, z, 5, z);
    k.coverHigh = _mm256_setr_epi8(2, z, 2, z, 2, z, 2, z, 3, z, 3, z, 3, z, 3, z, 6, z, 6, z, 6, z, 6, z, 7, z, 7, z,
                                   7, z, 7, z);
    k.zero128 = _mm_setzero_si128();
    k.shift = _mm_set1_epi16(static_cast<int16_t>(p.shift));
    k.border = _mm_set1_epi16(static_cast<int16_t>(p.border));
    // A scale above 32767 turns negative in the cast without harm, as coverage() keeps only the
    // low 16 bits of the product, the same for signed and unsigned factors. Shift and border go
    // through signed compares and have to fit in int16_t.
    k.scale = _mm_set1_epi16(static_cast<int16_t>(p.scale));
    return k;
}

// The largest blend sum is 255 * 255 = 65025, and 65152 with the 127 added, so it still fits an
// unsigned 16-bit lane. The shift by 23 is split: mulhi drops 16 bits, the last shift 7.
ORBE_AVX2 inline __m256i div255(__m256i x, const Lanes& k) {
    // round(x / 255) as ((x + 127) * 0x8081) >> 23, exact for every sum a blend makes.
    return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(x, k.c127), k.c8081), 7);
}

// Coverage of eight mask values in 16-bit lanes.
ORBE_AVX2 inline __m128i coverage(__m128i m, const Lanes& k) {
    // The compares are signed so that a mask value below shift clamps to 0 rather than wrapping
    // round. With shift 100, border 16 and scale 4080, a mask value of 108 gives 8 * 4080 >> 8 =
    // 127 and one of 116 or more gives 65280 >> 8 = 255. The product must stay below 65536, since
    // the lane drops the rest.
    __m128i d = _mm_min_epi16(_mm_max_epi16(_mm_sub_epi16(m, k.shift), k.zero128), k.border);
    return _mm_srli_epi16(_mm_mullo_epi16(d, k.scale), 8);
}

// Blends four pixels: the coverage a is first reduced by source alpha and opacity, as the flags
// ask, then s and d are mixed by a and 255 - a. The alpha channel goes through the same mix as the
// colours.
template <bool SourceAlpha, bool FullOpacity>
ORBE_AVX2 inline __m256i maskedHalf(__m256i s, __m256i d, __m256i a, __m256i alpha, const Lanes& k) {
    if (SourceAlpha) {
        // Opacity goes into alpha before coverage does, and each step rounds, so the order shows
        // in the result: alpha 100, opacity 128 and coverage 2 give 50, then 0, while coverage
        // times alpha first would give 1, then 1.
        if (!FullOpacity) alpha = div255(_mm256_mullo_epi16(alpha, k.opacity), k);
        a = div255(_mm256_mullo_epi16(a, alpha), k);
    } else if (!FullOpacity) {
        a = div255(_mm256_mullo_epi16(a, k.opacity), k);
    }
    return div255(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(k.c255, a))), k);
}

// Eight pixels; cov holds their coverage in its low eight bytes.
template <bool SourceAlpha, bool FullOpacity>
ORBE_AVX2 inline void maskedGroup(uint32_t* dst, const uint32_t* src, __m128i cov, const Lanes& k) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    // Without source alpha the source counts as opaque; its alpha byte becomes 255, so the mix
    // pulls the destination's alpha towards 255.
    if (!SourceAlpha) s = _mm256_or_si256(s, k.opaque);
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    // The byte shuffle picks only within its own 128-bit half, so both halves need all eight
    // coverage bytes for the upper one to reach bytes 4 to 7.
    __m256i c = _mm256_broadcastsi128_si256(cov);
    __m256i alphaLo = k.zero, alphaHi = k.zero;
    if (SourceAlpha) {
        alphaLo = _mm256_shuffle_epi8(s, k.alphaLow);
        alphaHi = _mm256_shuffle_epi8(s, k.alphaHigh);
    }
    __m256i lo = maskedHalf<SourceAlpha, FullOpacity>(_mm256_unpacklo_epi8(s, k.zero), _mm256_unpacklo_epi8(d, k.zero),
                                                      _mm256_shuffle_epi8(c, k.coverLow), alphaLo, k);
    __m256i hi = maskedHalf<SourceAlpha, FullOpacity>(_mm256_unpackhi_epi8(s, k.zero), _mm256_unpackhi_epi8(d, k.zero),
                                                      _mm256_shuffle_epi8(c, k.coverHigh), alphaHi, k);
    // Unpacking and packing both work within halves, so they cancel out: 0 1 | 4 5 and 2 3 | 6 7
    // pack to 0 1 2 3 | 4 5 6 7 with no permute.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_packus_epi16(lo, hi));
}

template <bool SourceAlpha, bool FullOpacity>
ORBE_AVX2 void maskedRowT(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int32_t n, const MaskParams& p) {
    const Lanes k = lanesFor(p);
    const __m128i all = _mm_set1_epi8(static_cast<char>(0xFF));
    constexpr bool kCopyWhenShown = !SourceAlpha && FullOpacity;
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        __m128i cov = _mm_packus_epi16(coverage(_mm_unpacklo_epi8(m, k.zero128), k),
                                       coverage(_mm_unpackhi_epi8(m, k.zero128), k));
        // Zero coverage would blend each pixel back to itself, as d * 255 divides back to d, so
        // skipping the sixteen changes nothing.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(cov, k.zero128)) == 0xFFFF) continue;
        // At coverage 255 the blend returns the source exactly, so a copy with alpha set to 255
        // gives the same pixels. This holds only without source alpha and at full opacity;
        // otherwise a would still be reduced.
        if (kCopyWhenShown && _mm_movemask_epi8(_mm_cmpeq_epi8(cov, all)) == 0xFFFF) {
            for (int g = 0; g < 2; ++g) {
                __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8 * g));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8 * g), _mm256_or_si256(s, k.opaque));
            }
            continue;
        }
        maskedGroup<SourceAlpha, FullOpacity>(dst + i, src + i, cov, k);
        // maskedGroup reads the low eight coverage bytes, so those of pixels 8 to 15 are moved
        // down.
        maskedGroup<SourceAlpha, FullOpacity>(dst + i + 8, src + i + 8, _mm_srli_si128(cov, 8), k);
    }
    // Up to 15 pixels are left: a row of 37 takes two steps of sixteen and five single pixels.
    for (; i < n; ++i) dst[i] = maskedPixel(dst[i], src[i], mask[i], p);
}

ORBE_AVX2 void avx2MaskedRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int32_t n, const MaskParams& p) {
    if (n <= 0) return;
    // At opacity 255 the extra multiply and div255 would return their input, so the full variants
    // leave them out without changing a pixel.
    bool full = p.opacity == 255;
    if (p.useSourceAlpha) {
        if (full) maskedRowT<true, true>(dst, src, mask, n, p);
        else maskedRowT<true, false>(dst, src, mask, n, p);
    } else {
        if (full) maskedRowT<false, true>(dst, src, mask, n, p);
        else maskedRowT<false, false>(dst, src, mask, n, p);
    }
}

// The sum is shifted by 8, a division by 256 and not the div255 of the masked draw: a destination
// byte of 200 under source alpha 0 becomes 51000 >> 8 = 199. Using div255 here would change the
// pixels.
ORBE_AVX2 inline __m256i compositeHalf(__m256i s, __m256i d, __m256i a, const Lanes& k) {
    __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(k.c255, a), d), _mm256_mullo_epi16(s, a));
    return _mm256_srli_epi16(sum, 8);
}

ORBE_AVX2 void avx2CompositeRow(uint32_t* dst, const uint32_t* src, int32_t n) {
    // Only the fixed constants and shuffle tables are used below, so the default parameters have
    // no effect on the result.
    const Lanes k = lanesFor(MaskParams{});
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i lo = compositeHalf(_mm256_unpacklo_epi8(s, k.zero), _mm256_unpacklo_epi8(d, k.zero),
                                   _mm256_shuffle_epi8(s, k.alphaLow), k);
        __m256i hi = compositeHalf(_mm256_unpackhi_epi8(s, k.zero), _mm256_unpackhi_epi8(d, k.zero),
                                   _mm256_shuffle_epi8(s, k.alphaHigh), k);
        __m256i out = _mm256_packus_epi16(lo, hi);
        // The blend ran over the alpha channel too; that result is dropped and the destination's
        // own alpha put back.
        out = _mm256_or_si256(_mm256_and_si256(out, k.lowBytes), _mm256_and_si256(d, k.opaque));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    for (; i < n; ++i) dst[i] = compositePixel(dst[i], src[i]);
}

ORBE_AVX2 void avx2GreyRow(uint32_t* dst, const uint32_t* src, int32_t n) {
    const __m256i byte = _mm256_set1_epi32(0xFF), third = _mm256_set1_epi32(21846);   // (sum * 21846) >> 16 = sum / 3
    const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i sum = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_and_si256(s, byte), _mm256_and_si256(_mm256_srli_epi32(s, 8), byte)),
            _mm256_and_si256(_mm256_srli_epi32(s, 16), byte));
        // Exact, rounded down, up to the largest sum of 3 * 255 = 765, which gives 255; a sum of
        // 61 gives 20.
        __m256i g = _mm256_mulhi_epu16(sum, third);   // the high halves of the lanes are zero and stay so
        __m256i out = _mm256_or_si256(_mm256_or_si256(g, _mm256_slli_epi32(g, 8)), _mm256_slli_epi32(g, 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(out, _mm256_and_si256(d, opaque)));
    }
    for (; i < n; ++i) dst[i] = greyPixel(dst[i], src[i]);
}

// The order has to follow the fields of MaskKernels. The composite and grey rows share one
// signature, so the compiler would not notice a swap.
constexpr MaskKernels kAvx2{"avx2", avx2MaskedRow, avx2CompositeRow, avx2GreyRow};

}  // namespace

// The processor is asked once, on the first call. On null, activeMaskKernels goes on to the SSE2
// set.
const MaskKernels* avx2MaskKernels() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has ? &kAvx2 : nullptr;
}

}  // namespace kit

#else

namespace kit {
// Keeps the symbol defined on other processors, so that activeMaskKernels needs no conditional
// code.
const MaskKernels* avx2MaskKernels() { return nullptr; }
}  // namespace kit

#endif
