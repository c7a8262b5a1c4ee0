// SSE2 mask and composite kernels. The masked draw works out the coverage of
// sixteen mask values at a time in 16-bit lanes; sixteen pixels that are all
// shown wholly become a copy and sixteen that are all hidden are skipped, so
// a rule transition pays the blend only along its soft edge.
// One of the kernel sets behind kit/mask_kernels.h.
#include "kit/mask_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

namespace kit {

namespace {

// Built once per row by lanesFor and passed by reference to each step, so nothing is spread again
// inside the loops.
struct Lanes {
    __m128i zero, c127, c8081, c255, shift, border, scale, opacity, opaque, lowBytes;
};

Lanes lanesFor(const MaskParams& p) {
    Lanes k;
    k.zero = _mm_setzero_si128();
    k.c127 = _mm_set1_epi16(127);
    k.c8081 = _mm_set1_epi16(static_cast<int16_t>(0x8081));
    k.c255 = _mm_set1_epi16(255);
    k.shift = _mm_set1_epi16(static_cast<int16_t>(p.shift));
    k.border = _mm_set1_epi16(static_cast<int16_t>(p.border));
    // Shift and border are compared as signed values later and must fit in int16_t; scale is only
    // multiplied, with the low 16 bits kept, so its sign does not matter.
    k.scale = _mm_set1_epi16(static_cast<int16_t>(p.scale));
    k.opacity = _mm_set1_epi16(static_cast<int16_t>(p.opacity));
    k.opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    k.lowBytes = _mm_set1_epi32(0x00FFFFFF);
    return k;
}

// x has to stay at or below 65408, or adding 127 would wrap the lane; a blend sum reaches 65025 at
// most. As an example, 128 gives 255 * 0x8081 >> 23 = 1, while 127 gives 0.
inline __m128i div255(__m128i x, const Lanes& k) {
    // round(x / 255) as ((x + 127) * 0x8081) >> 23, exact for every sum a blend makes.
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(x, k.c127), k.c8081), 7);
}

// Coverage of eight mask values in 16-bit lanes.
inline __m128i coverage(__m128i m, const Lanes& k) {
    // Takes shift off the mask value, clamps to 0..border and scales the rest. With shift 50,
    // border 32 and scale 2040, a mask value of 66 gives 16 * 2040 >> 8 = 127, and 82 or more
    // gives 255. border * scale has to stay below 65536, as only the low 16 bits are kept.
    __m128i d = _mm_min_epi16(_mm_max_epi16(_mm_sub_epi16(m, k.shift), k.zero), k.border);
    return _mm_srli_epi16(_mm_mullo_epi16(d, k.scale), 8);
}

// Two pixels in 16-bit lanes with their coverage in every lane of the pixel.
template <bool SourceAlpha, bool FullOpacity>
inline __m128i maskedHalf(__m128i s, __m128i d, __m128i a, const Lanes& k) {
    if (SourceAlpha) {
        // Lane 3 of each pixel is its alpha; the two shuffles copy it over the four lanes of the
        // low and of the high pixel.
        __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        // Alpha takes in opacity, rounded, before it meets coverage. Another order can round
        // differently and would part from the AVX2 set, which does the same steps.
        if (!FullOpacity) alpha = div255(_mm_mullo_epi16(alpha, k.opacity), k);
        a = div255(_mm_mullo_epi16(a, alpha), k);
    } else if (!FullOpacity) {
        a = div255(_mm_mullo_epi16(a, k.opacity), k);
    }
    // The weights a and 255 - a add up to 255, so the sum cannot overflow its lane, and a = 0
    // returns d and a = 255 returns s exactly.
    return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(k.c255, a))), k);
}

// Four pixels; cov holds their coverage in its low four bytes.
template <bool SourceAlpha, bool FullOpacity>
inline void maskedGroup(uint32_t* dst, const uint32_t* src, __m128i cov, const Lanes& k) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    // Makes the source opaque, so that the alpha channel is mixed towards 255 along with the
    // colours.
    if (!SourceAlpha) s = _mm_or_si128(s, k.opaque);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // Doubling twice turns coverage bytes c0 c1 c2 c3 into four copies of each, one per channel;
    // unpacking with zero then gives lo pixels 0 and 1 and hi pixels 2 and 3.
    __m128i e = _mm_unpacklo_epi8(cov, cov);
    e = _mm_unpacklo_epi16(e, e);
    __m128i lo = maskedHalf<SourceAlpha, FullOpacity>(_mm_unpacklo_epi8(s, k.zero), _mm_unpacklo_epi8(d, k.zero),
                                                      _mm_unpacklo_epi8(e, k.zero), k);
    __m128i hi = maskedHalf<SourceAlpha, FullOpacity>(_mm_unpackhi_epi8(s, k.zero), _mm_unpackhi_epi8(d, k.zero),
                                                      _mm_unpackhi_epi8(e, k.zero), k);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}

// The flags are template arguments, so their tests are settled at compile time and each of the
// four variants runs only the multiplies it needs.
template <bool SourceAlpha, bool FullOpacity>
void maskedRowT(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int32_t n, const MaskParams& p) {
    const Lanes k = lanesFor(p);
    const __m128i all = _mm_set1_epi8(static_cast<char>(0xFF));
    constexpr bool kCopyWhenShown = !SourceAlpha && FullOpacity;
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        // The lanes hold at most 255 after coverage's shift, so packing to bytes loses nothing and
        // one compare can test all sixteen.
        __m128i cov = _mm_packus_epi16(coverage(_mm_unpacklo_epi8(m, k.zero), k),
                                       coverage(_mm_unpackhi_epi8(m, k.zero), k));
        // The destination is not even read here; coverage 0 would write back the same pixels.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(cov, k.zero)) == 0xFFFF) continue;
        // Copying is right only when nothing else reduces the coverage, hence the test for no
        // source alpha and full opacity.
        if (kCopyWhenShown && _mm_movemask_epi8(_mm_cmpeq_epi8(cov, all)) == 0xFFFF) {
            for (int g = 0; g < 4; ++g) {
                __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4 * g));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4 * g), _mm_or_si128(s, k.opaque));
            }
            continue;
        }
        maskedGroup<SourceAlpha, FullOpacity>(dst + i, src + i, cov, k);
        // Each group reads the low four coverage bytes, so the register is shifted by 4, 8 and 12
        // bytes for the later groups.
        maskedGroup<SourceAlpha, FullOpacity>(dst + i + 4, src + i + 4, _mm_srli_si128(cov, 4), k);
        maskedGroup<SourceAlpha, FullOpacity>(dst + i + 8, src + i + 8, _mm_srli_si128(cov, 8), k);
        maskedGroup<SourceAlpha, FullOpacity>(dst + i + 12, src + i + 12, _mm_srli_si128(cov, 12), k);
    }
    // The last n % 16 pixels go through the scalar rule, so nothing is read or written past the
    // row.
    for (; i < n; ++i) dst[i] = maskedPixel(dst[i], src[i], mask[i], p);
}

void sse2MaskedRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int32_t n, const MaskParams& p) {
    // The loops would do nothing for an empty row either; this only saves building the lanes.
    if (n <= 0) return;
    // Multiplying by 255 and dividing by 255 changes nothing, so opacity 255 can take the variants
    // without that step.
    bool full = p.opacity == 255;
    if (p.useSourceAlpha) {
        if (full) maskedRowT<true, true>(dst, src, mask, n, p);
        else maskedRowT<true, false>(dst, src, mask, n, p);
    } else {
        if (full) maskedRowT<false, true>(dst, src, mask, n, p);
        else maskedRowT<false, false>(dst, src, mask, n, p);
    }
}

void sse2CompositeRow(uint32_t* dst, const uint32_t* src, int32_t n) {
    // The composite has no mask or opacity; only zero, c255, lowBytes and opaque are read, none of
    // which depends on the parameters.
    const Lanes k = lanesFor(MaskParams{});
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Blends two pixels by the source's alpha and divides by 256 with a shift, so source 255
        // at alpha 255 gives 65025 >> 8 = 254. The AVX2 set does the same, and the two have to
        // change together.
        auto half = [&](__m128i sh, __m128i dh) {
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
            __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k.c255, a), dh), _mm_mullo_epi16(sh, a));
            return _mm_srli_epi16(sum, 8);
        };
        __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, k.zero), _mm_unpacklo_epi8(d, k.zero)),
                                       half(_mm_unpackhi_epi8(s, k.zero), _mm_unpackhi_epi8(d, k.zero)));
        // Colours come from the blend, alpha from the destination as it was.
        out = _mm_or_si128(_mm_and_si128(out, k.lowBytes), _mm_and_si128(d, k.opaque));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    for (; i < n; ++i) dst[i] = compositePixel(dst[i], src[i]);
}

void sse2GreyRow(uint32_t* dst, const uint32_t* src, int32_t n) {
    const __m128i byte = _mm_set1_epi32(0xFF), third = _mm_set1_epi32(21846);   // (sum * 21846) >> 16 = sum / 3
    const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Adds the three colour bytes with equal weight, leaving source alpha out; the sum is at
        // most 765 and fits the low half of its 32-bit lane.
        __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(s, byte), _mm_and_si128(_mm_srli_epi32(s, 8), byte)),
                                    _mm_and_si128(_mm_srli_epi32(s, 16), byte));
        __m128i g = _mm_mulhi_epu16(sum, third);   // the high halves of the lanes are zero and stay so
        // Copies the grey value into all three colour bytes; the top byte stays zero, so the
        // destination's alpha can be ORed in.
        __m128i out = _mm_or_si128(_mm_or_si128(g, _mm_slli_epi32(g, 8)), _mm_slli_epi32(g, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(out, _mm_and_si128(d, opaque)));
    }
    for (; i < n; ++i) dst[i] = greyPixel(dst[i], src[i]);
}

// Positional: names and functions must keep the field order of MaskKernels.
constexpr MaskKernels kSse2{"sse2", sse2MaskedRow, sse2CompositeRow, sse2GreyRow};

}  // namespace

// Not null in any x86 build, so activeMaskKernels falls back to the portable set only where the
// other branch below is compiled.
const MaskKernels* sse2MaskKernels() { return &kSse2; }

}  // namespace kit

#else

namespace kit {
const MaskKernels* sse2MaskKernels() { return nullptr; }
}  // namespace kit

#endif
