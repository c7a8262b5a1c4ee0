// AVX2 row kernels: eight pixels at a time, each channel widened to 16 bits.
// Every function carries the avx2 target, so the rest of the build stays at
// the baseline and this set is used only when the processor reports AVX2.
// One of the kernel sets behind kit/blend_kernels.h.
#include "kit/blend_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#define ORBE_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>

#include <cstring>

namespace kit {

namespace {

struct Lanes {
    __m256i alphaBytes;   // picks each pixel's alpha byte into all four of its bytes
    __m256i zero, c127, c8081, c255, tint, opacity, opaque;
};

ORBE_AVX2 inline __m256i div255(__m256i x, const Lanes& k) {
    // round(x / 255) as ((x + 127) * 0x8081) >> 23, exact for every sum a blend makes.
    return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(x, k.c127), k.c8081), 7);
}

// Two pixels in 16-bit lanes.
template <BlendMode Mode, bool Tinted, bool SourceAlpha, bool FullOpacity>
ORBE_AVX2 inline __m256i blendHalf(__m256i s, __m256i d, __m256i a, const Lanes& k) {
    if (Tinted) s = div255(_mm256_mullo_epi16(s, k.tint), k);
    if (Mode == BlendMode::None) return s;
    if (SourceAlpha) {
        if (!FullOpacity) a = div255(_mm256_mullo_epi16(a, k.opacity), k);
    } else {
        a = k.opacity;
    }
    if (Mode == BlendMode::Alpha)
        return div255(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(k.c255, a))), k);
    return _mm256_add_epi16(d, div255(_mm256_mullo_epi16(s, a), k));   // the pack saturates at 255
}

template <BlendMode Mode, bool Tinted, bool SourceAlpha, bool FullOpacity>
ORBE_AVX2 void blendRowT(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    Lanes k;
    k.zero = _mm256_setzero_si256();
    k.c127 = _mm256_set1_epi16(127);
    k.c8081 = _mm256_set1_epi16(static_cast<int16_t>(0x8081));
    k.c255 = _mm256_set1_epi16(255);
    k.tint = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int32_t>(p.tint | 0xFF000000u)), k.zero);
    k.opacity = _mm256_set1_epi16(static_cast<int16_t>(p.opacity));
    k.opaque = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    k.alphaBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7, 7, 11,
                                    11, 11, 11, 15, 15, 15, 15);
    // With plain alpha and nothing else, whole groups that are opaque or clear need no arithmetic.
    constexpr bool kSkipTrivial = Mode == BlendMode::Alpha && !Tinted && SourceAlpha && FullOpacity;
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (!SourceAlpha) s = _mm256_or_si256(s, k.opaque);
        if (kSkipTrivial) {
            __m256i alpha = _mm256_and_si256(s, k.opaque);
            int full = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, k.opaque));
            if (full == -1) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
                continue;
            }
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, k.zero)) == -1) continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // The tint leaves alpha as it is, so the alpha lanes come from the untinted source.
        __m256i a = _mm256_shuffle_epi8(s, k.alphaBytes);
        __m256i lo = blendHalf<Mode, Tinted, SourceAlpha, FullOpacity>(
            _mm256_unpacklo_epi8(s, k.zero), _mm256_unpacklo_epi8(d, k.zero), _mm256_unpacklo_epi8(a, k.zero), k);
        __m256i hi = blendHalf<Mode, Tinted, SourceAlpha, FullOpacity>(
            _mm256_unpackhi_epi8(s, k.zero), _mm256_unpackhi_epi8(d, k.zero), _mm256_unpackhi_epi8(a, k.zero), k);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) dst[i] = blendPixel(dst[i], src[i], p);
}

// The common case, an alpha draw without tint, keeps the pixels in place:
// blue and red sit in the low bytes of the 16-bit lanes, green and alpha are
// shifted down, and one shuffle gives every lane its pixel's alpha.
template <bool FullOpacity>
ORBE_AVX2 void alphaRow(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    Lanes k;
    k.zero = _mm256_setzero_si256();
    k.c127 = _mm256_set1_epi16(127);
    k.c8081 = _mm256_set1_epi16(static_cast<int16_t>(0x8081));
    k.c255 = _mm256_set1_epi16(255);
    k.opacity = _mm256_set1_epi16(static_cast<int16_t>(p.opacity));
    k.opaque = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    const int8_t z = -128;   // a shuffle index that gives zero
    k.alphaBytes = _mm256_setr_epi8(3, z, 3, z, 7, z, 7, z, 11, z, 11, z, 15, z, 15, z, 3, z, 3, z, 7, z, 7, z, 11, z, 11,
                                    z, 15, z, 15, z);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (FullOpacity) {
            __m256i alpha = _mm256_and_si256(s, k.opaque);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, k.opaque)) == -1) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
                continue;
            }
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, k.zero)) == -1) continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i a = _mm256_shuffle_epi8(s, k.alphaBytes);
        if (!FullOpacity) a = div255(_mm256_mullo_epi16(a, k.opacity), k);
        __m256i na = _mm256_sub_epi16(k.c255, a);
        __m256i even = div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, k.c255), a),
                                               _mm256_mullo_epi16(_mm256_and_si256(d, k.c255), na)),
                              k);
        __m256i odd = div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(s, 8), a),
                                              _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), na)),
                             k);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)));
    }
    for (; i < n; ++i) dst[i] = blendPixel(dst[i], src[i], p);
}

template <BlendMode Mode, bool Tinted>
ORBE_AVX2 void pickAlpha(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    if (!p.useSourceAlpha) blendRowT<Mode, Tinted, false, false>(dst, src, n, p);
    else if (p.opacity == 255) blendRowT<Mode, Tinted, true, true>(dst, src, n, p);
    else blendRowT<Mode, Tinted, true, false>(dst, src, n, p);
}

ORBE_AVX2 void avx2BlendRow(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    if (n <= 0) return;
    if (blendIsCopy(p)) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
    bool tinted = p.tint != 0xFFFFFFFFu;
    switch (p.mode) {
    case BlendMode::None:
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

constexpr BlendKernels kAvx2{"avx2", avx2BlendRow};

}  // namespace

const BlendKernels* avx2Kernels() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has ? &kAvx2 : nullptr;
}

}  // namespace kit

#else

namespace kit {
const BlendKernels* avx2Kernels() { return nullptr; }
}  // namespace kit

#endif
