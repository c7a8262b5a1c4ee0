// The compressed picture decoder against memcpy of the same bytes, and the
// encoder's output size against zlib level 6 on the same pixels.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "data/picture_codec.h"
#include "data/picture_format.h"
#include "data/sample_pictures.h"
#include "bench_support.h"

namespace {

constexpr int kWidth = 1280;   // a full-screen background of a 1280 x 720 game
constexpr int kHeight = 720;

enum Sample { Photo, Illustration, Interface, Flat };

kit::Image makeSample(int which) {
    switch (which) {
    case Photo: return samples::photoLike(kWidth, kHeight);
    case Illustration: return samples::illustration(kWidth, kHeight);
    case Interface: {
        // window frames: gradients with flat panels and a few outlines
        kit::Image image = samples::gradient(kWidth, kHeight);
        kit::fillBox(image, 100, 450, 1180, 700, 0xC0102040);
        kit::fillBox(image, 96, 446, 1184, 450, 0xFFFFFFFF);
        kit::fillBox(image, 200, 100, 600, 300, 0xFF808080);
        return image;
    }
    default: return samples::flat(kWidth, kHeight, 0xFF204060);
    }
}

const char* sampleName(int which) {
    static const char* names[] = {"photo", "illustration", "interface", "flat"};
    return names[which];
}


// The stages the encoder chose for an entry, for the label: the decoder's
// speed depends on them.
std::string stageNames(const std::vector<uint8_t>& entry) {
    uint8_t flags = entry[data::kPictureFlagsOffset];
    return std::string(" (LZ") + (flags & data::kPictureRunLength ? ", run-length" : "") +
           (flags & data::kPictureDelta ? ", delta" : "") + ")";
}

using bench::fastest;

void BM_DecodePicture(benchmark::State& state) {
    kit::Image image = makeSample(int(state.range(0)));
    std::vector<uint8_t> entry;
    data::encodePicture(image, entry);
    size_t raw = image.pixels.size() * 4;
    kit::Image out;
    for (auto _ : state) {
        bool ok = data::decodePicture(entry.data(), entry.size(), out);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw));
    // memcpy of the same bytes between two buffers in cache, measured now, in this run.
    std::vector<uint8_t> from(raw, 1), to(raw);
    double copy = fastest(50, [&] {
        std::memcpy(to.data(), from.data(), raw);
        benchmark::ClobberMemory();
    });
    // The decoder writes a newly made image; so does this copy.
    double freshCopy = fastest(50, [&] {
        kit::Image fresh = kit::makeImage(image.width, image.height);
        std::memcpy(fresh.pixels.data(), from.data(), raw);
        benchmark::DoNotOptimize(fresh.pixels.data());
    });
    double decode = fastest(10, [&] { data::decodePicture(entry.data(), entry.size(), out); });
    state.counters["x_memcpy"] = decode / copy;
    state.counters["x_memcpy_new_image"] = decode / freshCopy;
    state.counters["memcpy_MB/s"] = double(raw) / copy / 1e6;
    state.counters["entry_bytes"] = double(entry.size());
    state.SetLabel(std::string(sampleName(int(state.range(0)))) + stageNames(entry));
}
BENCHMARK(BM_DecodePicture)->DenseRange(Photo, Flat)->Unit(benchmark::kMillisecond);

void BM_EncodedSize(benchmark::State& state) {
    kit::Image image = makeSample(int(state.range(0)));
    size_t raw = image.pixels.size() * 4;
    std::vector<uint8_t> entry;
    for (auto _ : state) data::encodePicture(image, entry);
    uLongf zipped = compressBound(uLong(raw));
    std::vector<uint8_t> z(zipped);
    compress2(z.data(), &zipped, reinterpret_cast<const Bytef*>(image.pixels.data()), uLong(raw), 6);
    state.counters["raw_bytes"] = double(raw);
    state.counters["our_bytes"] = double(entry.size());
    state.counters["zlib6_bytes"] = double(zipped);
    state.counters["ours_per_zlib6"] = double(entry.size()) / double(zipped);
    state.SetLabel(sampleName(int(state.range(0))));
}
BENCHMARK(BM_EncodedSize)->DenseRange(Photo, Flat)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
