// The smooth scaler against a plain per-pixel reading of its arithmetic:
// pixel centres aligned, positions in 256ths, each channel filtered across
// and then down with truncation, edges repeating. Sizes cover scaling up and
// down, odd widths (the vector loops' tails) and a one-pixel target.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "kit/linear_scale.h"
#include "kit/linear_scale_rows.h"

namespace {

struct Tap {
    int32_t index;
    uint32_t weight;   // of index + 1, in 256ths
};

Tap tapFor(int32_t t, int32_t source, int32_t target) {
    int64_t pos = ((2 * int64_t(t) + 1) * source * 256) / (2 * int64_t(target)) - 128;
    pos = std::clamp<int64_t>(pos, 0, int64_t(source - 1) * 256);
    Tap tap{int32_t(pos / 256), uint32_t(pos % 256)};
    if (tap.index >= source - 1) tap = {source - 1, 0};
    return tap;
}

std::vector<uint32_t> reference(const std::vector<uint32_t>& src, int32_t sw, int32_t sh, int32_t tw, int32_t th) {
    std::vector<uint32_t> out(size_t(tw) * size_t(th));
    for (int32_t y = 0; y < th; ++y) {
        Tap v = tapFor(y, sh, th);
        for (int32_t x = 0; x < tw; ++x) {
            Tap h = tapFor(x, sw, tw);
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto across = [&](int32_t row) {
                    const uint32_t* p = src.data() + size_t(row) * size_t(sw);
                    uint32_t a = (p[h.index] >> shift) & 0xFF, b = (p[std::min(h.index + 1, sw - 1)] >> shift) & 0xFF;
                    return (a * (256 - h.weight) + b * h.weight) >> 8;
                };
                uint32_t up = across(v.index), down = across(std::min(v.index + 1, sh - 1));
                pixel |= ((up * (256 - v.weight) + down * v.weight) >> 8) << shift;
            }
            out[size_t(y) * size_t(tw) + size_t(x)] = pixel;
        }
    }
    return out;
}

TEST(LinearScale, MatchesThePerPixelArithmeticAtEverySize) {
    struct Case {
        int32_t sw, sh, tw, th;
    } cases[] = {
        {64, 36, 96, 54},    // 1.5 times, as 1280 x 720 fills 1920 x 1080
        {37, 23, 61, 40},    // odd sizes up
        {50, 50, 20, 30},    // down
        {16, 9, 33, 17},     // twice and a pixel
        {5, 4, 1, 1},        // a single pixel
        {1, 1, 7, 3},        // from a single pixel
        {40, 30, 40, 31},    // one more row only
    };
    std::mt19937 random(7);
    std::vector<const kit::LinearRowKernels*> sets = {&kit::baselineLinearRows()};
    if (kit::avx2LinearRows()) sets.push_back(kit::avx2LinearRows());
    for (const kit::LinearRowKernels* rows : sets)
    for (const Case& c : cases) {
        std::vector<uint32_t> src(size_t(c.sw) * size_t(c.sh));
        for (uint32_t& p : src) p = random();
        std::vector<uint32_t> want = reference(src, c.sw, c.sh, c.tw, c.th);
        // The target rows are wider than the picture: nothing past a row's width is written.
        const int32_t stride = c.tw + 3;
        std::vector<uint32_t> got(size_t(stride) * size_t(c.th), 0xDEADBEEF);
        kit::LinearScaler scaler;
        scaler.kernels = rows;
        for (int pass = 0; pass < 2; ++pass) {   // the second pass reuses the tables
            kit::scaleLinear(scaler, src.data(), c.sw, c.sh, c.sw, got.data(), c.tw, c.th, stride);
            for (int32_t y = 0; y < c.th; ++y) {
                for (int32_t x = 0; x < c.tw; ++x)
                    ASSERT_EQ(got[size_t(y) * size_t(stride) + size_t(x)], want[size_t(y) * size_t(c.tw) + size_t(x)])
                        << (rows == sets.front() ? "SSE2 " : "AVX2 ") << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th << " at " << x << "," << y;
                for (int32_t x = c.tw; x < stride; ++x) ASSERT_EQ(got[size_t(y) * size_t(stride) + size_t(x)], 0xDEADBEEF);
            }
        }
    }
}

}  // namespace
