// Fuzz target: the symbols' command language. The first byte chooses the
// input's reading: definition lines compiled into a program, or raw byte code;
// either is then run for a few hundred frames. The program must always end
// with op 0 inside its space, and the interpreter must stay inside the program
// and keep every value in its range.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "graphics/manga_program.h"

namespace {

using namespace graphics;

constexpr int kFrames = 300;

void check(bool ok) {
    if (!ok) std::abort();
}

void compileLines(std::string_view text, MangaProgram& p) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        compileMangaLine(text.substr(0, end), p);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    finishMangaProgram(p);
    check(p.length >= 1 && p.length <= kMangaProgramBytes && p.code[size_t(p.length - 1)] == kMangaOpEnd);
}

void run(const MangaProgram& p, int32_t skip) {
    MangaAnimation a;
    a.state = kMangaRunning;
    for (int i = 0; i < kFrames && a.state != kMangaInactive; ++i) {
        MangaFrameResult r = runMangaFrame(a, p, skip);
        check(r.eventCount >= 0 && r.eventCount <= kMangaOpsPerFrame);
        check(a.counter >= 0 && a.counter <= p.length);
        check(a.opacity >= 0 && a.opacity <= kMangaOpaque && a.rotation >= 0 && a.rotation <= 255);
        check(a.frame >= 0 && a.frame <= 255 && a.wait >= 0);
        check(a.zoom >= 0 && a.x >= -kMangaOffsetLimit && a.x <= kMangaOffsetLimit);
        if (r.ended) a.state = kMangaInactive;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int32_t skip = data[1] % 9;   // framesToSkip is 0 to 8
    MangaProgram p;
    if (data[0] % 2 == 0) {
        compileLines(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), p);
    } else {
        size_t n = std::min<size_t>(size - 2, kMangaProgramBytes);
        for (size_t i = 0; i < n; ++i) p.code[i] = data[2 + i];
        p.length = int32_t(n);
    }
    run(p, skip);
    return 0;
}
