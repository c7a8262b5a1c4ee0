#include "kit/linear_scale.h"

#include "kit/linear_scale_rows.h"

#include <emmintrin.h>

#include <algorithm>

namespace kit {

namespace {

constexpr uint32_t kOne = 256;   // weights are in 256ths

// Source positions and weights for each target position, with pixel centres aligned.
void makeTable(int32_t source, int32_t target, std::vector<int32_t>& index, std::vector<uint32_t>& weight) {
    index.resize(size_t(target));
    weight.resize(size_t(target));
    for (int32_t t = 0; t < target; ++t) {
        // (t + 0.5) * source / target - 0.5, in 256ths.
        int64_t pos = ((2 * int64_t(t) + 1) * source * kOne) / (2 * int64_t(target)) - kOne / 2;
        pos = std::clamp<int64_t>(pos, 0, int64_t(source - 1) * kOne);
        int32_t i = static_cast<int32_t>(pos / kOne);
        uint32_t w = static_cast<uint32_t>(pos % kOne);
        if (i >= source - 1) {   // the last pixel repeats
            i = source - 1;
            w = 0;
        }
        index[size_t(t)] = i;
        weight[size_t(t)] = w;
    }
}

constexpr uint64_t kLaneBytes = 0x00FF00FF00FF00FFull;

// Each target pixel from its source pixel and the right neighbour (one 8-byte
// load gives both), weighted and added in 16-bit lanes; two target pixels a step.
void acrossSse2(const LinearScaler& s, const uint32_t* padded, uint64_t* out) {
    const int32_t* columns = s.columns.data();
    const uint16_t* lanes = s.columnLanes.data();
    const int32_t width = s.targetW;
    const __m128i zero = _mm_setzero_si128();
    auto weighted = [&](int32_t t) {
        __m128i pair = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(padded + columns[t])), zero);
        return _mm_mullo_epi16(pair, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 8 * size_t(t))));
    };
    int32_t t = 0;
    for (; t + 2 <= width; t += 2) {
        __m128i a = weighted(t), b = weighted(t + 1);
        __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t), _mm_srli_epi16(sum, 8));
    }
    for (; t < width; ++t) {
        __m128i a = weighted(t);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + t), _mm_srli_epi16(_mm_add_epi16(a, _mm_srli_si128(a, 8)), 8));
    }
}

// One target row from two filtered rows: upper * (256 - w) + lower * w over 256, four pixels at a time.
void downSse2(const uint64_t* upper, const uint64_t* lower, uint32_t w, uint32_t* out, int32_t width) {
    const __m128i wu = _mm_set1_epi16(static_cast<int16_t>(kOne - w));
    const __m128i wl = _mm_set1_epi16(static_cast<int16_t>(w));
    int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        auto two = [&](int32_t at) {
            __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + at));
            __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at));
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(u, wu), _mm_mullo_epi16(l, wl)), 8);
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(two(x), two(x + 2)));
    }
    for (; x < width; ++x) {
        uint64_t v = ((upper[x] * (kOne - w) + lower[x] * w) >> 8) & kLaneBytes;
        v = (v | (v >> 8)) & 0x0000FFFF0000FFFFull;
        out[x] = static_cast<uint32_t>(v | (v >> 16));
    }
}

constexpr LinearRowKernels kSse2Rows{acrossSse2, downSse2};

const LinearRowKernels& bestRows() {
    static const LinearRowKernels* best = avx2LinearRows();
    return best ? *best : kSse2Rows;
}

void filterAcross(LinearScaler& s, const uint32_t* row, std::vector<uint64_t>& out) {
    const uint32_t* padded = row;
    if (s.spread.size() * 2 >= size_t(s.sourceW) + 4) {
        // The last pixel's right neighbour is itself, and row steps may read
        // 16 bytes from any column: the row is read from a copy 4 pixels longer.
        uint32_t* copy = reinterpret_cast<uint32_t*>(s.spread.data());
        std::copy(row, row + s.sourceW, copy);
        std::fill(copy + s.sourceW, copy + s.sourceW + 4, row[s.sourceW - 1]);
        padded = copy;
    }
    s.kernels->across(s, padded, out.data());
}

// The filtered copy of source row r, made now unless one of the two buffers holds it.
const std::vector<uint64_t>& filteredRow(LinearScaler& s, const uint32_t* source, int32_t stride, int32_t r,
                                         int32_t keep) {
    for (int k = 0; k < 2; ++k)
        if (s.filteredRow[k] == r) return s.filtered[k];
    int k = s.filteredRow[0] == keep ? 1 : 0;
    filterAcross(s, source + size_t(r) * size_t(stride), s.filtered[k]);
    s.filteredRow[k] = r;
    return s.filtered[k];
}

}  // namespace

const LinearRowKernels& baselineLinearRows() { return kSse2Rows; }

void scaleLinear(LinearScaler& s, const uint32_t* source, int32_t sw, int32_t sh, int32_t sourceStride,
                 uint32_t* target, int32_t tw, int32_t th, int32_t targetStride) {
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return;
    if (!s.kernels) s.kernels = &bestRows();
    if (s.sourceW != sw || s.sourceH != sh || s.targetW != tw || s.targetH != th) {
        s.sourceW = sw;
        s.sourceH = sh;
        s.targetW = tw;
        s.targetH = th;
        makeTable(sw, tw, s.columns, s.columnWeights);
        s.columnLanes.resize(8 * size_t(tw));
        for (size_t t = 0; t < size_t(tw); ++t)
            for (size_t lane = 0; lane < 8; ++lane)
                s.columnLanes[8 * t + lane] = static_cast<uint16_t>(lane < 4 ? kOne - s.columnWeights[t] : s.columnWeights[t]);
        s.columnPairs.resize(8 * size_t(tw));
        for (size_t t = 0; t < size_t(tw); ++t)
            for (size_t lane = 0; lane < 8; ++lane)
                s.columnPairs[8 * t + lane] = static_cast<uint16_t>(lane % 2 == 0 ? kOne - s.columnWeights[t] : s.columnWeights[t]);
        s.nearColumns = true;
        for (size_t t = 1; t < size_t(tw); ++t) s.nearColumns = s.nearColumns && s.columns[t] - s.columns[t - 1] <= 2;
        makeTable(sh, th, s.rows, s.rowWeights);
        for (auto& f : s.filtered) f.assign(size_t(tw), 0);
        s.spread.assign(size_t(sw) / 2 + 3, 0);   // room for a row 4 pixels longer
    }
    s.filteredRow[0] = s.filteredRow[1] = -1;   // the source changed since the last call
    for (int32_t y = 0; y < th; ++y) {
        int32_t r = s.rows[size_t(y)];
        uint32_t w = s.rowWeights[size_t(y)];
        int32_t below = std::min(r + 1, sh - 1);
        const std::vector<uint64_t>& upper = filteredRow(s, source, sourceStride, r, below);
        const std::vector<uint64_t>& lower = w == 0 ? upper : filteredRow(s, source, sourceStride, below, r);
        s.kernels->down(upper.data(), lower.data(), w, target + size_t(y) * size_t(targetStride), tw);
    }
}

}  // namespace kit
