// The picture gallery at 1280 x 720: opening a page of 20 seen thumbnails
// from the archives with an empty picture cache (the definition read, the page
// pictures loaded and the thumbnails composited), and one frame of the
// full-screen view while the wheel zooms a picture twice the screen's width or
// a tall picture scrolls, each against a memcpy of one frame and against the
// 16.7 ms of a frame at 60 frames a second ("x_frame_time": the share of a core).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_scene.h"
#include "bench_support.h"
#include "data/archive_set.h"
#include "engine/engine.h"
#include "game_harness.h"
#include "graphics/picture_cache.h"
#include "kit/render.h"
#include "screens/gallery.h"
#include "screens/gallery_parts.h"
#include "engine/startup.h"
#include "graphics/frame_composition.h"
#include "screens/character_viewer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kItems = 20;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;
constexpr double kFrameTime = 1.0 / 60;

using bench::fastest;

kit::Image gradient(int w, int h, uint32_t tint) {
    kit::Image image = kit::makeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[size_t(y) * size_t(w) + size_t(x)] = kit::bgra(uint8_t(x * 255 / w), uint8_t(y * 255 / h), 0) ^ tint;
    return image;
}

// Items 1-20 in a 5 x 4 grid; item 21 a "◎" picture, item 22 a scrolling one.
harness::GameSources galleryGame() {
    harness::GameSources s;
    std::string view = "#RULE\n#RULE_VIEWER\n:VIEW_0\n{\n}\n:VIEW_1\n{\nTYPE:0\nGRA:PAGE_A,PAGE_B,PAGE_C\n";
    std::string items = "{\n";
    for (int i = 0; i < kItems; ++i) {
        view += std::to_string(i + 1) + ":" + std::to_string(40 + (i % 5) * 245) + "," + std::to_string(40 + (i / 5) * 165) + "\n";
        items += "0:T" + std::to_string(i) + ",P" + std::to_string(i) + "\n";
        s.pictures["T" + std::to_string(i)] = gradient(220, 140, uint32_t(i) * 0x0A0B0C);
        s.pictures["P" + std::to_string(i)] = gradient(16, 16, 0);
    }
    view += "21:40,700\n22:300,700\nTHM_SIZE:220,140\nSET:1\n}\n" + items + "21:TW,WIDE◎\n22:TT,TALL↑\n}\n";
    s.scripts["_start"] = "@VSYNC\n";
    s.scripts["_view"] = view;
    for (const char* page : {"PAGE_A", "PAGE_B", "PAGE_C"}) s.pictures[page] = gradient(kWidth, kHeight, page[5] * 0x010101u);
    s.pictures["WIDE"] = gradient(kWidth * 2, kHeight * 2, 0x303030);
    s.pictures["TALL"] = gradient(kWidth, kHeight * 3, 0x505050);
    s.pictures["TW"] = s.pictures["TT"] = gradient(220, 140, 0);
    return s;
}

struct Bench {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbe-gallery-bench";
    std::unique_ptr<Engine> e;
    Bench() {
        std::filesystem::remove_all(dir);
        std::string built = harness::buildGame(dir.string(), galleryGame());
        if (!built.empty()) std::fprintf(stderr, "%s\n", built.c_str());
        e = bench::makeTextEngine(kWidth, kHeight, 40, 5);
        data::openAllArchives(e->archives, dir.string(), "");
        screens::registerGalleries(*e);
        for (const std::string& name : e->gallery.galleryPictureList) screens::recordSeenPicture(*e, name);
    }
    ~Bench() { std::filesystem::remove_all(dir); }
};

Bench& gallery() {
    static Bench b;
    return b;
}

void drawFrame(Engine& e) {
    screens::drawViewer(e);
    kit::kitFlushDraws(e.kit);
}

void BM_OpenGalleryPageOf20Thumbnails(benchmark::State& state) {
    Engine& e = *gallery().e;
    auto open = [&] {
        graphics::emptyPictureCache(e);
        screens::openViewer(e, 1);
        screens::closeViewer(e);
    };
    for (auto _ : state) open();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, open);
    screens::openViewer(e, 1);
    state.counters["thumbnails"] = double(e.viewer.definition.itemCount - 2);
    screens::closeViewer(e);
}
BENCHMARK(BM_OpenGalleryPageOf20Thumbnails)->Unit(benchmark::kMillisecond);

// The character viewer (viewer type 4) at 800 x 600: one character with two
// faces over a room, its four rows and message window.
harness::GameSources characterViewerGame() {
    harness::GameSources s;
    s.config = "screen_size_preset = 1\n";
    s.scripts["_start"] = "@VSYNC\n";
    s.scripts["_sprset"] = "#RULE\n#RULE_SPR\n{\nPREFIX:AA\nBODY:1,AB1\nFACE:X,AFX,60,40\nFACE:Y,AFY,60,40\n}\n";
    s.scripts["_view"] = "#RULE\n#RULE_VIEWER\n:VIEW_0\n{\n}\n:VIEW_1\n{\nTYPE:4\nGRA:部屋,BGA,空,BGB\nCHARA:あ,#AA\n"
                         "SEL_Y:100,50\nSEL_X:500,540,740,40\nCHR_TXT_OFS:4\nTEXTWIN:700,20,760,60\nEXIT:700,540,780,580\n"
                         "SET:1\n}\n{\nBODY:一,1\nFACE:笑,X,怒,Y\n}\n";
    s.pictures["BGA"] = gradient(800, 600, 0x102030);
    s.pictures["BGB"] = gradient(800, 600, 0x302010);
    s.pictures["AB1"] = gradient(200, 400, 0x404040);
    s.pictures["AFX"] = gradient(80, 60, 0x00A000);
    s.pictures["AFY"] = gradient(80, 60, 0xA000A0);
    s.pictures["CHARVIEW_LEFT"] = s.pictures["CHARVIEW_RIGHT"] = gradient(40, 30, 0xF0F000);
    s.pictures["CHARVIEW_ITEM"] = gradient(200, 30, 0x202020);
    s.pictures["CHARVIEW_TW"] = gradient(760, 170, 0x000050);
    return s;
}

struct CharacterViewerBench {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbe-character-viewer-bench";
    std::unique_ptr<Engine> e;
    CharacterViewerBench() {
        std::filesystem::remove_all(dir);
        std::string built = harness::buildGame(dir.string(), characterViewerGame());
        if (!built.empty()) std::fprintf(stderr, "%s\n", built.c_str());
        e = bench::makeTextEngine(800, 600, 40, 5);
        data::openAllArchives(e->archives, dir.string(), "");
        engine::loadSetDefinitions(*e, "_sprset", e->sets.spriteSets);
        screens::registerGalleries(*e);
    }
    ~CharacterViewerBench() { std::filesystem::remove_all(dir); }
};

CharacterViewerBench& characterViewer() {
    static CharacterViewerBench b;
    return b;
}

// Opening the character viewer (its definition, pictures, the first character
// drawn), and stepping the face with the row's right arrow then drawing the
// frame, against a memcpy of one 800 x 600 frame and one composed frame.
void BM_OpenCharacterViewer(benchmark::State& state) {
    Engine& e = *characterViewer().e;
    auto open = [&] {
        graphics::emptyPictureCache(e);
        screens::openViewer(e, 1);
        screens::closeViewer(e);
        e.errors.errors.clear();
    };
    for (auto _ : state) open();
    bench::reportInterleavedAgainstMemcpy(state, size_t(800) * 600 * 4, open);
    state.counters["open_ms"] = fastest(20, open) * 1000;
}
BENCHMARK(BM_OpenCharacterViewer)->Unit(benchmark::kMillisecond);

void BM_StepCharacterFace(benchmark::State& state) {
    Engine& e = *characterViewer().e;
    screens::openViewer(e, 1);
    int32_t faceRight = screens::characterViewerHit(e, 760, 210);   // the face row's right arrow
    auto step = [&] {
        screens::characterViewerClick(e, faceRight);
        drawFrame(e);
    };
    for (auto _ : state) step();
    bench::reportInterleavedAgainstMemcpy(state, size_t(800) * 600 * 4, step);
    double frame = fastest(20, [&] {
        graphics::composeFrame(e);
        kit::kitFlushDraws(e.kit);
    });
    // The step alone (the face changed, its frame not drawn yet), and with its frame drawn.
    state.counters["step_x_composed_frame"] = fastest(20, [&] { screens::characterViewerClick(e, faceRight); }) / frame;
    state.counters["with_frame_x_composed_frame"] = fastest(20, step) / frame;
    screens::closeViewer(e);
}
BENCHMARK(BM_StepCharacterFace)->Unit(benchmark::kMillisecond);

// One frame of the full-screen view of item 21 or 22, with the wheel or the
// pointer moving it each frame.
template <typename Move>
void fullViewFrames(benchmark::State& state, int32_t item, Move move) {
    Engine& e = *gallery().e;
    screens::openViewer(e, 1);
    screens::openFullView(e, item);
    for (int i = 0; i < 16; ++i) drawFrame(e);   // past the opening growth
    int frame = 0;
    auto step = [&] {
        move(e, frame++);
        drawFrame(e);
    };
    for (auto _ : state) step();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, step);
    state.counters["x_frame_time"] = fastest(20, step) / kFrameTime;
    screens::closeViewer(e);
}

void BM_FullViewZoomFrame(benchmark::State& state) {
    fullViewFrames(state, 21, [](Engine& e, int frame) { screens::fullViewWheel(e, (frame / 5) % 2 ? 1 : -1); });
}
BENCHMARK(BM_FullViewZoomFrame)->Unit(benchmark::kMillisecond);

void BM_FullViewScrollFrame(benchmark::State& state) {
    fullViewFrames(state, 22, [](Engine& e, int frame) {
        e.dispatch.mouseY = (frame / 60) % 2 ? 100 : kHeight - 100;   // fast up, then fast down
        screens::followPointerWithScroll(e);
    });
}
BENCHMARK(BM_FullViewScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
