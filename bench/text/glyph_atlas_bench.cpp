// The glyph atlas: rendering every glyph (glyphs per second, on one core and on
// all), loading "_FONTSET.ORB" against one plain read of the same bytes, and
// drawing a 40-character line; each against a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "debug/small_text.h"
#include "engine/engine.h"
#include "kit/files.h"
#include "text/font_setup.h"
#include "text/fontset_file.h"
#include "text/glyph_atlas.h"
#include "text/glyph_draw.h"
#include "bench_support.h"

namespace {

constexpr int32_t kFontSize = 24;   // the demo game's message font

using Clock = std::chrono::steady_clock;

using bench::fastest;

// memcpy of `bytes` between two buffers, measured now, in this run.
double memcpySeconds(size_t bytes) {
    kit::LargeBytes from(bytes, 1), to(bytes, 0);
    return fastest(20, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
}

// An atlas with its font chosen and nothing rendered or read yet.
std::unique_ptr<text::GlyphAtlas> emptyAtlas(const char* face) {
    auto atlas = std::make_unique<text::GlyphAtlas>();
    text::FontChoice font;
    font.faceName = face;
    font.size = kFontSize;
    text::setAtlasFont(*atlas, font);
    return atlas;
}

std::unique_ptr<text::GlyphAtlas> newAtlas(const char* face) {
    auto atlas = emptyAtlas(face);
    text::atlasFontFile(*atlas);
    return atlas;
}

void BM_RenderWholeAtlas(benchmark::State& state) {
    auto atlas = newAtlas(text::kMinchoFace);
    int32_t threads = int32_t(state.range(0));
    double seconds = 1e9;
    for (auto _ : state) {
        auto start = Clock::now();
        text::renderAtlas(*atlas, threads);
        seconds = std::min(seconds, std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(atlas->glyphs.data());
    }
    double glyphs = double(text::renderedCodes().size());
    state.counters["glyphs_per_s"] = glyphs / seconds;
    state.counters["best_s"] = seconds;
    state.counters["x_memcpy"] = seconds / memcpySeconds(atlas->glyphs.size());
    state.SetLabel(std::to_string(threads) + " thread(s), " + std::to_string(atlas->glyphs.size() >> 20) + " MiB atlas");
}
BENCHMARK(BM_RenderWholeAtlas)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFontset(benchmark::State& state) {
    auto atlas = newAtlas(text::kMinchoFace);
    text::renderAtlas(*atlas, text::renderThreadCount());
    std::string path = (std::filesystem::temp_directory_path() / "orbe-bench-fontset.orb").string();
    text::writeFontset(*atlas, path);
    size_t bytes = size_t(text::kFontsetHeaderBytes) + atlas->glyphs.size();
    bool ok = true;
    // A start-up load: a new atlas, its memory fresh.
    auto load = [&] {
        auto fresh = emptyAtlas(text::kMinchoFace);
        ok = text::loadFontset(*fresh, path) && ok;
        benchmark::DoNotOptimize(fresh->glyphs.data());
    };
    for (auto _ : state) load();
    double loadSeconds = fastest(5, load);
    // One plain read of the same bytes into fresh memory of the same kind.
    auto plainRead = [&](uint8_t* into) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        size_t n = f ? std::fread(into, 1, bytes, f) : 0;
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(n);
    };
    double plain = fastest(5, [&] {
        kit::LargeBytes buffer(bytes);
        plainRead(buffer.data());
    });
    // And into memory that is already there (the kernel's copy alone).
    kit::LargeBytes kept(bytes);
    double plainKept = fastest(5, [&] { plainRead(kept.data()); });
    std::filesystem::remove(path);
    state.counters["x_plain_read"] = loadSeconds / plain;
    state.counters["x_plain_read_kept_buffer"] = loadSeconds / plainKept;
    state.counters["x_memcpy"] = loadSeconds / memcpySeconds(bytes);
    state.counters["load_ms"] = loadSeconds * 1e3;
    state.counters["plain_read_ms"] = plain * 1e3;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    if (!ok) state.SkipWithError("the cache file did not load");
}
BENCHMARK(BM_LoadFontset)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The font steps of a start with a warm cache (choose the font, read the cache,
// make the kana pictures, hand the small-text atlas to its thread) against the
// cache load alone: the start grows by the load and little else.
void BM_WarmStartFontSteps(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbe-bench-warm-start";
    std::filesystem::create_directories(dir);
    std::string previous = kit::currentDirectory();
    kit::changeDirectory(dir.string());
    auto start = [&](bool wait) {
        auto e = std::make_unique<Engine>();
        e->kit.settings.path = (dir / "registry.ini").string();
        e->settings.messageFontSize = kFontSize;
        auto begin = Clock::now();
        text::chooseFonts(*e);
        text::prepareGlyphCache(*e);
        debug::startSmallTextAtlas(e->smallText);
        double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        if (wait) debug::finishSmallTextAtlas(e->smallText);
        return seconds;
    };
    start(true);   // the cold start writes the cache
    double steps = 1e9;
    for (auto _ : state) steps = std::min(steps, start(true));
    double load = fastest(5, [&] {
        auto atlas = emptyAtlas(text::kMinchoFace);
        text::loadFontset(*atlas, text::kFontsetFileName);
    });
    kit::changeDirectory(previous);
    std::filesystem::remove_all(dir);
    state.counters["font_steps_ms"] = steps * 1e3;
    state.counters["cache_load_ms"] = load * 1e3;
    state.counters["x_cache_load"] = steps / load;
    state.counters["x_memcpy"] = steps / memcpySeconds(size_t(text::kFontsetHeaderBytes) + size_t(36 * 46 * 2) * text::kGlyphSlots);
}
BENCHMARK(BM_WarmStartFontSteps)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawLine40(benchmark::State& state) {
    static std::unique_ptr<text::GlyphAtlas> atlas = [] {
        auto a = newAtlas(text::kGothicFace);
        text::renderAtlas(*a, text::renderThreadCount());
        return a;
    }();
    // 40 full-width characters: kana, kanji and punctuation.
    std::string line;
    const char* unit = "\x82\xB1\x82\xEA\x82\xCD\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8E\x9A\x81\x42";   // これは日本語の文字。
    for (int i = 0; i < 4; ++i) line += unit;
    const int32_t pitch = kFontSize;
    kit::Image image = kit::makeImage(pitch * 20 + atlas->cellWidth, atlas->cellHeight);
    for (auto _ : state) {
        std::fill(image.pixels.begin(), image.pixels.end(), 0u);
        text::drawString(*atlas, line, pitch, 0xFFFFFFFF, 0, 0, image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    // The bytes written: 40 cells of 32-bit pixels.
    size_t bytes = size_t(40) * atlas->cellWidth * atlas->cellHeight * 4;
    double draw = fastest(50, [&] {
        std::fill(image.pixels.begin(), image.pixels.end(), 0u);
        text::drawString(*atlas, line, pitch, 0xFFFFFFFF, 0, 0, image);
        benchmark::ClobberMemory();
    });
    double clear = fastest(50, [&] {
        std::fill(image.pixels.begin(), image.pixels.end(), 0u);
        benchmark::ClobberMemory();
    });
    state.counters["x_memcpy"] = (draw - clear) / memcpySeconds(bytes);
    state.counters["line_us"] = (draw - clear) * 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_DrawLine40)->Unit(benchmark::kMicrosecond);

}  // namespace
