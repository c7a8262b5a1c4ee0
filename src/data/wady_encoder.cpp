/*
 * Encodes 16-bit audio as a WADY track by trying a few bytes for each sample and looking one
 * sample ahead. encodeWady checks the input, settles the scale, encodes the channels one after
 * another into interleaved positions, and writes the header last because it needs the predictors
 * met at the loop start. The automatic scale comes from trial encodings of short slices, run
 * through the real decoder and scored by signal-to-noise ratio. Predictors are advanced with the
 * decoder's own wadyStep, so rounding errors do not build up between the two sides.
 */
#include "data/wady_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/wady_decoder.h"
#include "data/wady_format.h"

namespace data {

namespace {

constexpr int32_t kMaxScale = 255;        // the header holds it in one byte
constexpr size_t kAutoScaleSlices = 6;         // the scale search encodes a few short slices
constexpr size_t kAutoScaleSliceDivisor = 4;   // of a quarter second each

// A coded byte together with the predictor, and so the output sample, that the decoder holds after
// it.
struct Choice {
    uint8_t byte;
    int16_t value;
};

// Widened before multiplying: two samples can differ by 65535, whose square does not fit in 32
// bits.
int64_t squared(int32_t x) { return int64_t(x) * x; }

// Rounds to the nearest multiple of 512 that a byte can express, -32768 to 32256. Target 1000
// gives k = 2 and byte 0x82, decoded as 1024; target -1000 gives k = -2 and byte 0xFE, decoded as
// -1024.
uint8_t absoluteByte(int32_t target) {
    int32_t k = std::clamp(int32_t(std::lround(target / double(kWadyAbsoluteUnit))), -64, 63);
    return uint8_t(k >= 0 ? 0x80 + k : 0x100 + k);
}

// Index of the positive step whose scaled size is nearest to magnitude.
int32_t nearestStep(int32_t magnitude, int32_t scale) {
    // The steps ascend and the scale is positive, so a binary search finds the first scaled step
    // not below magnitude. With scale 4, magnitude 30 lands on 32 (index 4) and stays there, since
    // 24 is farther away; magnitude 28 is a tie and goes to the lower index 3.
    auto it = std::lower_bound(kWadyDeltaSteps.begin(), kWadyDeltaSteps.end(), magnitude,
                               [scale](int16_t step, int32_t m) { return int32_t(step) * scale < m; });
    int32_t i = int32_t(it - kWadyDeltaSteps.begin());
    // Past the end means that magnitude exceeds even the largest scaled step, so the largest is
    // used.
    if (i == 64) return 63;
    if (i > 0 && magnitude - kWadyDeltaSteps[size_t(i - 1)] * scale <= kWadyDeltaSteps[size_t(i)] * scale - magnitude)
        return i - 1;
    return i;
}

uint8_t deltaByte(int32_t index, bool negative) {
    if (index == 0) return 0;
    return uint8_t(negative ? 64 + index : index);
}

// The candidates for one sample: the nearest delta, its neighbours and the absolute byte.
int candidates(int16_t predictor, int32_t target, int32_t scale, std::array<Choice, 4>& out) {
    int32_t d = target - predictor;
    bool negative = d < 0;
    int32_t i = nearestStep(negative ? -d : d, scale);
    int n = 0;
    // At most three deltas and one absolute byte fit the array of four. Values come from wadyStep,
    // so a step that wraps past the 16-bit range shows its true, large error: from 32000 towards
    // 32767 at scale 1, step 750 gives 32750, but its neighbour 800 gives -32736.
    for (int32_t j : {i, i - 1, i + 1}) {
        if (j < 0 || j > 63) continue;
        uint8_t b = deltaByte(j, negative);
        out[size_t(n++)] = {b, wadyStep(predictor, b, scale)};
    }
    uint8_t a = absoluteByte(target);
    out[size_t(n++)] = {a, wadyStep(predictor, a, scale)};
    return n;
}

int64_t bestError(int16_t predictor, int32_t target, int32_t scale) {
    std::array<Choice, 4> c;
    int n = candidates(predictor, target, scale, c);
    int64_t best = INT64_MAX;
    for (int k = 0; k < n; ++k) best = std::min(best, squared(target - c[size_t(k)].value));
    return best;
}

// Encodes one channel's samples (stride apart) into coded bytes at the same stride.
void encodeChannel(const int16_t* in, size_t count, size_t stride, int32_t scale, uint8_t* out,
                   size_t loopIndex, int16_t& loopPredictor) {
    // Starts at 0, as the predictors of a freshly opened track do.
    int16_t p = 0;
    std::array<Choice, 4> c;
    for (size_t i = 0; i < count; ++i) {
        // Taken before this sample is encoded, because the decoder needs the value that precedes
        // the byte it jumps to.
        if (i == loopIndex) loopPredictor = p;
        int32_t target = in[i * stride];
        int n = candidates(p, target, scale, c);
        int64_t best = INT64_MAX;
        Choice chosen = c[0];
        for (int k = 0; k < n; ++k) {
            int64_t cost = squared(target - c[size_t(k)].value);
            // Adds the smallest error the next sample could have after this choice, so a slightly
            // worse byte now can win if it leaves a better starting point. The last sample has no
            // successor and counts alone.
            if (i + 1 < count) cost += bestError(c[size_t(k)].value, in[(i + 1) * stride], scale);
            // Strictly less, so on equal cost the earlier candidate stays and a delta is preferred
            // to the absolute byte.
            if (cost < best) {
                best = cost;
                chosen = c[size_t(k)];
            }
        }
        out[i * stride] = chosen.byte;
        p = chosen.value;
    }
    if (loopIndex >= count) loopPredictor = p;
}

double encodedSnr(const kit::PcmAudio& audio, size_t first, size_t frames, int32_t scale) {
    size_t ch = size_t(audio.channels);
    std::vector<uint8_t> coded(frames * ch);
    std::vector<int16_t> decoded(frames * ch);
    const int16_t* in = audio.samples.data() + first * ch;
    int16_t unused = 0;
    // Passing frames as the loop index means no sample matches it; the predictor handed back is
    // not used.
    for (size_t c = 0; c < ch; ++c) encodeChannel(in + c, frames, ch, scale, coded.data() + c, frames, unused);
    std::array<int16_t, 2> predictors{};
    decodeWadySamples(coded.data(), frames, audio.channels, scale, predictors, decoded.data());
    return signalToNoiseDb(in, decoded.data(), decoded.size());
}

}  // namespace

double signalToNoiseDb(const int16_t* original, const int16_t* decoded, size_t count) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < count; ++i) {
        signal += double(original[i]) * original[i];
        double e = double(original[i]) - decoded[i];
        noise += e * e;
    }
    // The fixed results avoid a division by zero and the logarithm of zero, and keep the sums in
    // chooseWadyScale finite. Noise is tested first, so silence reproduced exactly counts as
    // identical.
    if (noise == 0) return 200.0;
    if (signal == 0) return -200.0;
    return 10.0 * std::log10(signal / noise);
}

int32_t chooseWadyScale(const kit::PcmAudio& audio) {
    size_t frames = audio.frames();
    // A quarter of a second, or the whole recording if that is shorter: at 44100 Hz a slice is
    // 11025 frames.
    size_t slice = std::min<size_t>(size_t(std::max(audio.rate, 1)) / kAutoScaleSliceDivisor, frames);
    if (slice == 0) return 1;
    // Slices spread over the whole track, so a quiet opening does not decide alone.
    std::vector<size_t> starts;
    for (size_t k = 0; k < kAutoScaleSlices; ++k) {
        // The first slice starts at 0 and the last ends with the recording. For 111025 frames and
        // a slice of 11025, the starts are 0, 20000, 40000 and so on up to 100000. Starts never
        // decrease, so comparing with the last one is enough to drop the repeats of a short
        // recording.
        size_t start = (frames - slice) * k / std::max<size_t>(kAutoScaleSlices - 1, 1);
        if (starts.empty() || starts.back() != start) starts.push_back(start);
    }
    auto score = [&](int32_t s) {
        double total = 0;
        for (size_t start : starts) total += encodedSnr(audio, start, slice, s);
        return total;
    };
    // A coarse pass over roughly doubling scales, then every scale between the best one's neighbours.
    const int32_t coarse[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48};
    size_t bestIndex = 0;
    double bestScore = -1e18;
    for (size_t i = 0; i < std::size(coarse); ++i) {
        double v = score(coarse[i]);
        if (v > bestScore) {
            bestScore = v;
            bestIndex = i;
        }
    }
    int32_t best = coarse[bestIndex];
    // If 12 wins the coarse pass, 9 to 15 are searched, since 8 and 16 have been scored already.
    // If 48 wins, the range is 33 to 48, so the automatic choice never exceeds 48.
    int32_t low = bestIndex > 0 ? coarse[bestIndex - 1] + 1 : 1;
    int32_t high = bestIndex + 1 < std::size(coarse) ? coarse[bestIndex + 1] - 1 : coarse[bestIndex];
    for (int32_t s = low; s <= high; ++s) {
        if (s == coarse[bestIndex]) continue;
        double v = score(s);
        if (v > bestScore) {
            bestScore = v;
            best = s;
        }
    }
    return best;
}

bool encodeWady(const kit::PcmAudio& audio, const WadyEncodeOptions& options, std::vector<uint8_t>& out,
                std::string& error) {
    if (audio.channels < 1 || audio.channels > kWadyMaxChannels) {
        error = "the track must have one or two channels";
        return false;
    }
    if (audio.rate < kWadyMinRate || audio.rate > kWadyMaxRate) {
        error = "the sample rate must be between " + std::to_string(kWadyMinRate) + " and " +
                std::to_string(kWadyMaxRate) + " Hz";
        return false;
    }
    size_t frames = audio.frames();
    if (frames == 0) {
        error = "the recording has no samples";
        return false;
    }
    // Keeps the coded length within its 32-bit header field, with room for the header as well.
    if (uint64_t(frames) * uint64_t(audio.channels) > 0xFFFFFFF0ull - kWadyHeaderSize) {
        error = "the recording is too long for one track";
        return false;
    }
    if (options.loopStartFrame < 0 || uint64_t(options.loopStartFrame) >= frames) {
        error = "the loop start must be a sample inside the recording (0.." + std::to_string(frames - 1) + ")";
        return false;
    }
    if (options.scale < 0 || options.scale > kMaxScale) {
        error = "the scale must be between 1 and 255";
        return false;
    }
    int32_t scale = options.scale > 0 ? options.scale : chooseWadyScale(audio);
    size_t ch = size_t(audio.channels);
    size_t loopFrame = size_t(options.loopStartFrame);
    out.assign(kWadyHeaderSize + frames * ch, 0);
    std::array<int16_t, 2> loopPredictors{};
    for (size_t c = 0; c < ch; ++c)
        encodeChannel(audio.samples.data() + c, frames, ch, scale, out.data() + kWadyHeaderSize + c, loopFrame,
                      loopPredictors[c]);
    WadyHeader h;
    h.scale = scale;
    h.channels = audio.channels;
    h.rate = audio.rate;
    h.length = int64_t(frames * ch);
    h.endOffset = h.length;
    // The header counts the loop start in coded bytes, not frames: frame 1000 of a stereo track is
    // stored as 2000.
    h.loopStart = int64_t(loopFrame * ch);
    h.loopLeft = loopPredictors[0];
    h.loopRight = ch == 2 ? loopPredictors[1] : 0;
    writeWadyHeader(h, out.data());
    return true;
}

}  // namespace data
