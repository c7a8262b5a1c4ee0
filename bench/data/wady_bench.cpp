// Streamed music decoding in samples per second, against a memcpy of the
// decoded bytes; and the encoder's speed for the authoring tool.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "data/wady_decoder.h"
#include "data/wady_encoder.h"
#include "bench_support.h"

namespace {

using bench::fastest;

// Interleaved stereo: a steady 220 Hz tone plus a 554 Hz one that swells and fades with a 0.5 Hz
// sine. The two can add up to at most 9000 + 4000 = 13000, so the cast to int16_t cannot overflow.
kit::PcmAudio music(double seconds) {
    kit::PcmAudio a;
    a.rate = 44100;
    a.channels = 2;
    size_t frames = size_t(seconds * a.rate);
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / a.rate;
        double v = 9000 * std::sin(2 * M_PI * 220 * t) + 4000 * std::sin(2 * M_PI * 554 * t) * std::sin(2 * M_PI * 0.5 * t);
        a.samples.push_back(int16_t(v));
        a.samples.push_back(int16_t(v * 0.8));
    }
    return a;
}

void BM_WadyDecode(benchmark::State& state) {
    std::vector<uint8_t> track;
    std::string error;
    data::encodeWady(music(4.0), {4, 0}, track, error);
    // The decoder gets only the bytes after the header, so the channel count and the 4 given to
    // encodeWady are passed to it by hand below.
    const uint8_t* coded = track.data() + data::kWadyHeaderSize;
    // One coded byte stands for one sample: 4 s of stereo at 44100 Hz make 352800 samples, or
    // samples / 2 = 176400 frames.
    size_t samples = track.size() - data::kWadyHeaderSize;
    std::vector<int16_t> out(samples);
    auto decode = [&] {
        // Zeroed on every call, so that each run decodes from the same starting state.
        std::array<int16_t, 2> p{};
        data::decodeWadySamples(coded, samples / 2, 2, 4, p, out.data());
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state) decode();
    size_t bytes = out.size() * 2;
    std::vector<int16_t> from(out.size(), 1), to(out.size());
    double copy = fastest(50, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
    double time = fastest(20, decode);
    state.counters["samples_per_s"] = double(samples) / time;
    state.counters["x_memcpy"] = time / copy;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(samples));
}
BENCHMARK(BM_WadyDecode)->Unit(benchmark::kMicrosecond);

void BM_WadyEncodeWithScaleSearch(benchmark::State& state) {
    kit::PcmAudio audio = music(2.0);
    std::vector<uint8_t> track;
    std::string error;
    double seconds = 0;
    // With one run, fastest is a plain stopwatch; seconds keeps the time of the last iteration.
    for (auto _ : state) seconds = fastest(1, [&] { data::encodeWady(audio, {}, track, error); });
    kit::PcmAudio back;
    data::decodeWadyOnce(track.data(), track.size(), back);
    state.counters["snr_db"] = data::signalToNoiseDb(audio.samples.data(), back.samples.data(), audio.samples.size());
    // The 2.0 is the length given to music above; the two must change together.
    state.counters["audio_seconds_per_s"] = 2.0 / seconds;
}
BENCHMARK(BM_WadyEncodeWithScaleSearch)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
