// SSE2 row kernels: four pixels at a time, each channel widened to 16 bits.
// One of the kernel sets behind kit/blend_kernels.h.
#include "kit/blend_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstring>

namespace kit {

namespace {

// Constants broadcast across whole registers once per row, so the pixel loops load no scalars. The
// zero register widens bytes to 16-bit lanes and also serves as the comparison value for clear
// alpha.
struct Lanes {
    __m128i zero, c127, c8081, c255, tint, opacity, opaque;
};

// The sum x + 127 must stay within 16 bits. The largest input, 255 * 255 = 65025, gives 65152,
// which fits. The high half of the product is already a shift by 16, so 7 more make 23. For x =
// 127 the result is 0, for x = 128 it is 1, the same rounding as the scalar div255.
inline __m128i div255(__m128i x, const Lanes& k) {
    // round(x / 255) as ((x + 127) * 0x8081) >> 23, exact for every sum a blend makes.
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(x, k.c127), k.c8081), 7);
}

// Two pixels in 16-bit lanes.
template <BlendMode Mode, bool Tinted, bool SourceAlpha, bool FullOpacity>
inline __m128i blendHalf(__m128i s, __m128i d, const Lanes& k) {
    // Tinting comes before the alpha is read, as in blendPixel. The tint's alpha lane is 255, so
    // the source alpha passes through unchanged.
    if (Tinted) s = div255(_mm_mullo_epi16(s, k.tint), k);
    if (Mode == BlendMode::None) return s;
    __m128i a;
    if (SourceAlpha) {
        // Lane 3 of each half holds that pixel's alpha, and selector 0xFF copies it to all four
        // lanes of the half.
        a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        if (!FullOpacity) a = div255(_mm_mullo_epi16(a, k.opacity), k);
    } else {
        a = k.opacity;
    }
    // The two weights add up to 255, so the sum never exceeds 65025 and needs one rounding only.
    // With s = 200, d = 100 and a = 128 it is 25600 + 12700 = 38300, which gives 150.
    if (Mode == BlendMode::Alpha)
        return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(k.c255, a))), k);
    // A lane can reach 510 here, so the result must go through the unsigned saturating pack: 200 +
    // 100 = 300 is stored as 255.
    return _mm_add_epi16(d, div255(_mm_mullo_epi16(s, a), k));   // the pack saturates at 255
}

template <BlendMode Mode, bool Tinted, bool SourceAlpha, bool FullOpacity>
void blendRowT(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    Lanes k;
    k.zero = _mm_setzero_si128();
    k.c127 = _mm_set1_epi16(127);
    // The cast only keeps the bit pattern; the unsigned high multiply in div255 reads it as 32897
    // again.
    k.c8081 = _mm_set1_epi16(static_cast<int16_t>(0x8081));
    k.c255 = _mm_set1_epi16(255);
    k.tint = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(p.tint | 0xFF000000u)), k.zero);
    k.opacity = _mm_set1_epi16(static_cast<int16_t>(p.opacity));
    k.opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    // With plain alpha and nothing else, whole groups that are opaque or clear need no arithmetic.
    constexpr bool kSkipTrivial = Mode == BlendMode::Alpha && !Tinted && SourceAlpha && FullOpacity;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Setting the alpha byte also matters for the stored pixel: mode None writes it out as
        // 255.
        if (!SourceAlpha) s = _mm_or_si128(s, k.opaque);
        if (kSkipTrivial) {
            __m128i alpha = _mm_and_si128(s, k.opaque);
            int full = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, k.opaque));
            if (full == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
                continue;
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, k.zero)) == 0xFFFF) continue;
        }
        // The load is unaligned, so rows may start at any pixel. Unpacking low and high gives
        // pixels 0, 1 and 2, 3, and the pack below restores that order.
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = blendHalf<Mode, Tinted, SourceAlpha, FullOpacity>(_mm_unpacklo_epi8(s, k.zero),
                                                                       _mm_unpacklo_epi8(d, k.zero), k);
        __m128i hi = blendHalf<Mode, Tinted, SourceAlpha, FullOpacity>(_mm_unpackhi_epi8(s, k.zero),
                                                                       _mm_unpackhi_epi8(d, k.zero), k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    // Up to three pixels remain, for example two when n is 10. The scalar rule finishes them with
    // identical rounding, so no seam shows at the group boundary.
    for (; i < n; ++i) dst[i] = blendPixel(dst[i], src[i], p);
}

// The common case, an alpha draw without tint, keeps the pixels in place:
// blue and red sit in the low bytes of the 16-bit lanes, green and alpha are
// shifted down, and two shuffles give every lane its pixel's alpha.
template <bool FullOpacity>
void alphaRow(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    // The tint lane stays unset because nothing in this function reads it.
    Lanes k;
    k.zero = _mm_setzero_si128();
    k.c127 = _mm_set1_epi16(127);
    k.c8081 = _mm_set1_epi16(static_cast<int16_t>(0x8081));
    k.c255 = _mm_set1_epi16(255);
    k.opacity = _mm_set1_epi16(static_cast<int16_t>(p.opacity));
    k.opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Only at opacity 255 does the alpha byte equal the coverage. Coverage 255 then yields the
        // source exactly and coverage 0 leaves the target as it is, so neither case needs the
        // target loaded.
        if (FullOpacity) {
            __m128i alpha = _mm_and_si128(s, k.opaque);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, k.opaque)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
                continue;
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, k.zero)) == 0xFFFF) continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i so = _mm_srli_epi16(s, 8);
        // After the shift, lanes 1 and 3 of each half hold the alphas of its two pixels. The
        // selector spreads lane 1 over lanes 0 and 1, and lane 3 over lanes 2 and 3.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(so, _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
        if (!FullOpacity) a = div255(_mm_mullo_epi16(a, k.opacity), k);
        __m128i na = _mm_sub_epi16(k.c255, a);
        __m128i even = div255(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, k.c255), a),
                                            _mm_mullo_epi16(_mm_and_si128(d, k.c255), na)),
                              k);
        __m128i odd = div255(_mm_add_epi16(_mm_mullo_epi16(so, a), _mm_mullo_epi16(_mm_srli_epi16(d, 8), na)), k);
        // Both results are at most 255 per lane, so the shifted odd channels and the even ones
        // occupy separate bytes and a plain OR joins them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(even, _mm_slli_epi16(odd, 8)));
    }
    for (; i < n; ++i) dst[i] = blendPixel(dst[i], src[i], p);
}

// Turns the run-time settings into template arguments, so the row loop carries no branches on
// them. Without source alpha the coverage is the opacity itself, whatever its value, so one
// variant covers that case.
template <BlendMode Mode, bool Tinted>
void pickAlpha(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    if (!p.useSourceAlpha) blendRowT<Mode, Tinted, false, false>(dst, src, n, p);
    else if (p.opacity == 255) blendRowT<Mode, Tinted, true, true>(dst, src, n, p);
    else blendRowT<Mode, Tinted, true, false>(dst, src, n, p);
}

void sse2BlendRow(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    if (n <= 0) return;
    // A copy skips the arithmetic altogether. memcpy requires that the two rows do not overlap.
    if (blendIsCopy(p)) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
    bool tinted = p.tint != 0xFFFFFFFFu;
    switch (p.mode) {
    case BlendMode::None:
        // Mode None always takes the tinted variant: with a tint of all ones, each channel becomes
        // div255(c * 255) = c. The opacity argument has no effect, since blendHalf returns before
        // using it.
        if (p.useSourceAlpha) blendRowT<BlendMode::None, true, true, true>(dst, src, n, p);
        else blendRowT<BlendMode::None, true, false, true>(dst, src, n, p);
        break;
    case BlendMode::Alpha:
        if (!tinted && p.useSourceAlpha && p.opacity == 255) alphaRow<true>(dst, src, n, p);
        else if (!tinted && p.useSourceAlpha) alphaRow<false>(dst, src, n, p);
        else if (tinted) pickAlpha<BlendMode::Alpha, true>(dst, src, n, p);
        else pickAlpha<BlendMode::Alpha, false>(dst, src, n, p);
        break;
    case BlendMode::Add:
        if (tinted) pickAlpha<BlendMode::Add, true>(dst, src, n, p);
        else pickAlpha<BlendMode::Add, false>(dst, src, n, p);
        break;
    }
}

constexpr BlendKernels kSse2{"sse2", sse2BlendRow};

}  // namespace

// Never null in this branch, so activeKernels settles on this set whenever avx2Kernels returns
// null.
const BlendKernels* sse2Kernels() { return &kSse2; }

}  // namespace kit

#else

namespace kit {
// Null tells activeKernels to fall through to the portable set.
const BlendKernels* sse2Kernels() { return nullptr; }
}  // namespace kit

#endif
