// The save screen at 1280 x 720 with 200 saves on disk: opening it on a page
// of twelve slot boxes with thumbnails (the game screen composed under the
// screen's pictures, the slot table read, the boxes drawn), and paging through
// all the pages once, each against a memcpy of one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_scene.h"
#include "bench_support.h"
#include "data/archive_set.h"
#include "data/archive_writer.h"
#include "data/picture_codec.h"
#include "data/save_slot_file.h"
#include "debug/small_text.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "kit/files.h"
#include "kit/text_encoding.h"
#include "screens/save_data.h"
#include "screens/save_screens.h"
#include "screens/save_slot_boxes.h"

namespace {

// Builds a scratch game in the temporary folder once, then times the save screen on it.
// writePictures() and writeSaves() put the files on disk, and benchEngine() opens them in one
// static engine that both benchmarks share. Because of that sharing, each benchmark closes the
// screen it opened before it ends. Paging goes through nextPage(), which needs the screen open and
// the button rectangle set in benchEngine().
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kThumbW = 160, kThumbH = 120;
constexpr int kColumns = 3, kRows = 4;   // twelve boxes a page
constexpr int kPages = 16;               // 192 slots on the pages
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

using bench::fastest;

kit::Image plate(int w, int h, uint32_t colour) {
    kit::Image image = kit::makeImage(w, h);
    kit::fillBox(image, 0, 0, w, h, colour);
    return image;
}

// The screen's pictures in a picture archive, as a game ships them.
void writePictures(const std::string& folder) {
    std::vector<data::ArchiveInput> entries;
    auto add = [&](const char* name, const kit::Image& image) {
        data::ArchiveInput entry;
        entry.name = name;
        data::encodePicture(image, entry.bytes);
        entries.push_back(std::move(entry));
    };
    kit::Image base = samples::illustration(kWidth, kHeight);
    // Keeps the colour and sets the alpha to 0xC8, 200 of 255: 0xFF102030 becomes 0xC8102030, so
    // the picture is not opaque over the game screen.
    for (uint32_t& p : base.pixels) p = (p & 0xFFFFFF) | 0xC8000000u;
    add("SYS_SV1", base);
    add("SYS_SV2", base);
    add("SYS_SV_ON", plate(kWidth, kHeight, kit::bgra(80, 100, 170, 120)));
    // The slot plates have the size of slotWidth and slotHeight in benchEngine(); change them
    // together.
    add("SYS_SV3", plate(400, 150, kit::bgra(30, 38, 70, 170)));
    add("SYS_SV4", plate(400, 150, kit::bgra(70, 90, 150, 200)));
    add("SYS_SV_LATEST", plate(18, 18, kit::bgra(255, 210, 80)));
    std::vector<uint8_t> archive;
    data::buildArchive(data::kKindPictures, 'N', data::RecordLayout::Plain, entries, archive);
    kit::writeWholeFile(folder + "/ob_gra.orb", archive);
}

// 200 saves, each with a caption of a date, a time and a two-line title and a thumbnail.
void writeSaves(const std::string& folder) {
    // One slot serves for every file: the thumbnail is filled once, 160 * 120 * 4 = 76800 bytes,
    // and the loop changes just the caption.
    data::SlotFile slot;
    kit::Image thumb = samples::photoLike(kThumbW, kThumbH);
    slot.thumbnail.resize(size_t(kThumbW) * kThumbH * 4);
    std::memcpy(slot.thumbnail.data(), thumb.pixels.data(), slot.thumbnail.size());
    std::filesystem::create_directories(folder);
    for (int n = 1; n <= data::kSlotCount; ++n) {
        // The escaped backslash leaves the two characters \N in the title, not a newline, so save
        // 7 ends in "\N7". The date and the number are ASCII, which has the same bytes in cp932,
        // so the title alone is converted.
        slot.header.caption = "2024/05/01 09:05:07\n" + kit::utf8ToCp932("第一章 夕暮れの部屋\\N") + std::to_string(n);
        std::vector<uint8_t> bytes;
        data::encodeSlotFile(slot, bytes);
        kit::writeWholeFile(folder + "/" + data::slotFileName(n), bytes);
    }
}

struct BenchGame {
    std::unique_ptr<Engine> engine;
    std::string folder;
};

// The static is filled on the first call, before that benchmark's timing loop, and later calls
// return the same engine. The files must be written before openAllArchives() looks for them.
Engine& benchEngine() {
    static BenchGame game = [] {
        BenchGame g;
        g.folder = (std::filesystem::temp_directory_path() / "orbe-save-screen-bench").string();
        // Clears what an earlier run left, so the folder holds just the files written below.
        std::filesystem::remove_all(g.folder);
        std::filesystem::create_directories(g.folder);
        writePictures(g.folder);
        writeSaves(g.folder + "/save");
        g.engine = bench::makeTextEngine(kWidth, kHeight, 40, 5);
        Engine& e = *g.engine;
        bench::setUpSceneWithCharacters(e, kWidth, kHeight);
        debug::buildSmallTextAtlas(e.smallText);
        data::openAllArchives(e.archives, g.folder, "");
        e.saves.saveFolder = g.folder + "/save";
        e.kit.settings.path = g.folder + "/registry.ini";
        engine::InstallSettings& s = e.settings;
        s.thumbWidth = kThumbW;
        s.thumbHeight = kThumbH;
        s.thumbInSlot = 1;
        s.thumbX = 230;
        s.thumbY = 15;
        // Boxes start at x 20, 440 and 860 and at y 80, 235, 390 and 545. The last one ends at
        // 1260, 695, inside the 1280 x 720 frame.
        s.slotColumns = kColumns;
        s.slotRows = kRows;
        s.savePages = kPages;
        s.slotWidth = 400;
        s.slotHeight = 150;
        s.slotOriginX = 20;
        s.slotOriginY = 80;
        s.slotStepX = 420;
        s.slotStepY = 155;
        s.dateX = s.dateY = 10;
        s.timeX = 10;
        s.timeY = 30;
        s.commentX = 10;
        s.commentY = 60;
        s.commentWrap = 26;
        s.nextPageButtonRect = {1200, 20, 1260, 60, true, ""};
        s.prevPageButtonRect = {1130, 20, 1190, 60, true, ""};
        e.banks.S[1] = 1;
        return g;
    }();
    return *game.engine;
}

// The click at 1210, 30 must stay inside nextPageButtonRect, set in benchEngine(); if the button
// moves, this point has to move with it.
void nextPage(Engine& e) {
    e.dispatch.mouseX = 1210;
    e.dispatch.mouseY = 30;
    e.dispatch.buttonBits = engine::kLeftButton;
    screens::saveScreenClick(e);
}

void BM_OpenSaveScreenOnTwelveSlotsWithThumbnails(benchmark::State& state) {
    Engine& e = benchEngine();
    // Closing is part of the measured work, so that each repetition starts from a closed screen.
    auto openAndClose = [&] {
        screens::openSaveScreen(e, false);
        screens::closeSaveScreen(e);
    };
    for (auto _ : state) openAndClose();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, openAndClose);
}
BENCHMARK(BM_OpenSaveScreenOnTwelveSlotsWithThumbnails)->Unit(benchmark::kMillisecond);

// Each page shown once after opening: its captions and thumbnails are read
// and its boxes drawn; then the same round again with the thumbnails kept.
void BM_PageThroughAllSaves(benchmark::State& state) {
    Engine& e = benchEngine();
    auto round = [&] {
        for (int page = 0; page < kPages; ++page) nextPage(e);
    };
    // Start values in seconds, far above a real round, so the first measurement replaces them.
    double first = 1e9, again = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        screens::openSaveScreen(e, true);
        state.ResumeTiming();
        // One run only: a second run inside fastest() would already find the thumbnails kept and
        // would pass for a first visit. The order of these two rounds matters for the same reason.
        first = std::min(first, fastest(1, round));
        again = std::min(again, fastest(1, round));
        state.PauseTiming();
        screens::closeSaveScreen(e);
        // The timer has to be running again when the iteration ends, since the library stops it
        // itself after the last one.
        state.ResumeTiming();
    }
    double copy = bench::memcpySeconds(kFrameBytes);
    // Seconds for a round of 16 pages become milliseconds for one page: 0.032 s gives 2 ms.
    state.counters["first_visit_ms_per_page"] = first / kPages * 1e3;
    state.counters["revisit_ms_per_page"] = again / kPages * 1e3;
    state.counters["first_visit_x_memcpy"] = first / kPages / copy;
    state.counters["revisit_x_memcpy"] = again / kPages / copy;
}
BENCHMARK(BM_PageThroughAllSaves)->Unit(benchmark::kMillisecond);

}  // namespace
