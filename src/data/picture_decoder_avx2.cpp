// AVX2 loops of the picture decoder (declared in picture_decoder_paths.h).
// Every function carries the avx2 target, so the rest of the build stays at
// the baseline and these run only when the processor reports AVX2.
#include "data/picture_decoder_paths.h"

#if defined(__x86_64__) || defined(__i386__)
#define ORBE_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>

namespace data {

namespace {

// The running sum of eight pixels, byte lane by byte lane: within each
// 128-bit half in two shifted adds, then the low half's last pixel added to
// the high half.
ORBE_AVX2 inline __m256i runningSum(__m256i x) {
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 4));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 8));
    __m256i lows = _mm256_shuffle_epi32(x, 0xFF);
    return _mm256_add_epi8(x, _mm256_permute2x128_si256(lows, lows, 0x08));
}

// The last pixel of eight in every place.
ORBE_AVX2 inline __m256i lastPixel(__m256i x) {
    return _mm256_permute4x64_epi64(_mm256_shuffle_epi32(x, 0xFF), 0xFF);
}

// Blocks of 32 pixels, then of 8: what the vectors before add is their last
// pixels, summed aside, so the only chain between blocks is one add.
ORBE_AVX2 size_t undoDelta(uint8_t* bytes, size_t pixels) {
    __m256i carry = _mm256_setzero_si256();
    __m256i* v = reinterpret_cast<__m256i*>(bytes);
    size_t done = 0;
    for (; pixels - done >= 32; done += 32, v += 4) {
        __m256i x0 = runningSum(_mm256_loadu_si256(v)), x1 = runningSum(_mm256_loadu_si256(v + 1));
        __m256i x2 = runningSum(_mm256_loadu_si256(v + 2)), x3 = runningSum(_mm256_loadu_si256(v + 3));
        __m256i s1 = lastPixel(x0), s2 = _mm256_add_epi8(s1, lastPixel(x1));
        __m256i s3 = _mm256_add_epi8(s2, lastPixel(x2)), s4 = _mm256_add_epi8(s3, lastPixel(x3));
        _mm256_storeu_si256(v, _mm256_add_epi8(x0, carry));
        _mm256_storeu_si256(v + 1, _mm256_add_epi8(_mm256_add_epi8(x1, s1), carry));
        _mm256_storeu_si256(v + 2, _mm256_add_epi8(_mm256_add_epi8(x2, s2), carry));
        _mm256_storeu_si256(v + 3, _mm256_add_epi8(_mm256_add_epi8(x3, s3), carry));
        carry = _mm256_add_epi8(carry, s4);
    }
    for (; pixels - done >= 8; done += 8, ++v) {
        __m256i x = _mm256_add_epi8(runningSum(_mm256_loadu_si256(v)), carry);
        _mm256_storeu_si256(v, x);
        carry = lastPixel(x);
    }
    return done;
}

}  // namespace

bool pictureDecoderHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

size_t undoDeltaAvx2(uint8_t* bytes, size_t pixels) { return pictureDecoderHasAvx2() ? undoDelta(bytes, pixels) : 0; }

}  // namespace data

#else

namespace data {
bool pictureDecoderHasAvx2() { return false; }
size_t undoDeltaAvx2(uint8_t*, size_t) { return 0; }
}  // namespace data

#endif
