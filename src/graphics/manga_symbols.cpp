#include "graphics/manga_symbols.h"

#include <cstdio>
#include <vector>

#include "data/archive_set.h"
#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/picture_cache.h"
#include "kit/render.h"
#include "script/script_slots.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"

namespace graphics {

namespace {

// 漫符エラー: + what was wrong
constexpr char kMsgMangaError[] = "\x96\x9f\x95\x84\x83G\x83\x89\x81[:";
constexpr char kDefinitionScript[] = "_MANPU";
constexpr int32_t kShakeNone = 0, kShakeJitter = 4, kShakeJitterAmplitude = 5;

void report(Engine& e, const std::string& what) {
    engine::reportScriptError(e, script::kErrorKindScript, kMsgMangaError + what);
}

void deleteFrames(Engine& e, MangaSlot& s) {
    for (MangaFramePicture& f : s.frames) {
        kit::kitDeleteDrawable(e.kit, f.drawable);
        kit::deleteImage(e.kit.images, f.image);
        f = MangaFramePicture{};
    }
    s.frameCount = 0;
}

void resetSlot(Engine& e, int32_t i) {
    MangaSlot& s = e.manga.slots[size_t(i)];
    if (s.animation.state == kMangaInactive) return;
    deleteFrames(e, s);
    s.animation.state = kMangaInactive;
    s.name.clear();
    if (i == kMangaDevoteSlot) e.manga.scriptHeld = false;
}

// The lines of "_manpu", read into a slot of its own: the definition slot may
// be running a CALL2 sub-script that starts the symbol.
bool readDefinitionLines(Engine& e, std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    int32_t readFlagBase = -1;
    script::ScriptSlot slot;
    if (!data::readScriptEntry(e.archives, kDefinitionScript, bytes, readFlagBase) ||
        !script::loadSlotFromImage(slot, kDefinitionScript, bytes.data(), bytes.size()))
        return false;
    lines = std::move(slot.texts);
    return true;
}

// The entry's first line ("NAME" after ":"), or -1; in skip mode ":$NAME" is taken when there is one.
int32_t findEntry(const Engine& e, const std::vector<std::string>& lines, const std::string& name) {
    auto find = [&](const std::string& key) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (data::upperCase(lines[i]) == key) return int32_t(i);
        return int32_t(-1);
    };
    int32_t at = find(":" + name);
    if (at < 0) return -1;
    if (e.quickButtons.skipMode) {
        int32_t skipping = find(":$" + name);
        if (skipping >= 0) return skipping;
    }
    return at;
}

std::string numberedName(const std::string& base, int32_t n, int32_t count) {
    char digits[8];
    std::snprintf(digits, sizeof digits, count < 10 ? "%d" : count < 100 ? "%02d" : "%03d", n);
    return base + digits;
}

// The line's fields from the first on, up to the first empty one.
std::vector<std::string> listFields(const std::string& line, int32_t limit) {
    std::vector<std::string> out;
    for (int32_t n = 1; int32_t(out.size()) < limit; ++n) {
        std::string f = data::field(line, n);
        if (f.empty()) break;
        out.push_back(f);
    }
    return out;
}

// A GRA or GRA_C line: the frames and the animated values start again.
void loadFrames(Engine& e, MangaSlot& s, const std::vector<std::string>& names) {
    deleteFrames(e, s);
    resetMangaAnimation(s.animation);
    for (size_t i = 0; i < names.size(); ++i) {
        MangaFramePicture& f = s.frames[i];
        f.image = data::loadPicture(e.archives, e.kit.images, names[i]);
        // A missing picture is an empty frame.
        if (f.image < 0) reportMissingPicture(e, names[i]);
        else {
            kit::imageSize(e.kit.images, f.image, f.width, f.height);
            f.drawable = kit::kitMakeDrawable(e.kit, f.image);
        }
    }
    s.frameCount = int32_t(names.size());
    s.animation.state = kMangaRunning;
}

void numberedFrames(Engine& e, MangaSlot& s, const std::string& line) {
    std::string base = data::field(line, 1);
    int32_t count = data::numberField(line, 2);
    if (count > kMangaFrames) {
        report(e, line);   // the frames past the slot's last are left out
        count = kMangaFrames;
    }
    std::vector<std::string> names;
    for (int32_t n = 1; n <= count; ++n) names.push_back(numberedName(base, n, count));
    loadFrames(e, s, names);
}

void namedFrames(Engine& e, MangaSlot& s, const std::string& line) {
    std::vector<std::string> names = listFields(line, kMangaFrames + 1);
    if (int32_t(names.size()) > kMangaFrames) {
        report(e, line);
        names.resize(kMangaFrames);
    }
    loadFrames(e, s, names);
}

// TYPE: where the symbol hangs, behind the sprites, and whether it holds the script.
void applyType(Engine& e, int32_t i, const std::string& line) {
    MangaSlot& s = e.manga.slots[size_t(i)];
    const SpritePosition& p = e.layers.sprites[size_t(i)];
    for (int32_t n = 1; n <= 3; ++n) {
        std::string f = data::field(line, n);
        if (f == "ABS") {
            s.anchorX = s.anchorY = 0;
        } else if (f == "FACE") {
            int32_t slot = p.parts[0];
            const UsageSlot* part = slot >= 0 && slot < kSpritePartSlots ? &e.usageCaches.parts[size_t(slot)] : nullptr;
            s.anchorX = p.x + p.partX[0] + (part ? part->width / 2 : 0);
            s.anchorY = p.y + p.partY[0] + (part ? part->height / 2 : 0);
        } else if (f == "TOP") {
            s.anchorX = p.x + p.halfWidth;
            s.anchorY = p.y;
        } else if (f == "BACK") {
            s.animation.layer = kMangaLayerBehind;
        } else if (f == "DEVOTE") {
            if (i == kMangaDevoteSlot) e.manga.scriptHeld = true;
            else report(e, "DEVOTE");
        }
    }
}

void readEntry(Engine& e, int32_t i, const std::vector<std::string>& lines, int32_t first) {
    MangaSlot& s = e.manga.slots[size_t(i)];
    bool cutShort = false;
    for (size_t n = size_t(first) + 1; n < lines.size(); ++n) {
        const std::string line = data::upperCase(lines[n]);
        if (line.empty()) continue;
        if (line[0] == ':') break;
        std::string kind = data::field(line, 0);
        if (kind == "GRA_C") numberedFrames(e, s, line);
        else if (kind == "GRA") namedFrames(e, s, line);
        else if (kind == "TYPE") applyType(e, i, line);
        else if (kind == "SE") {
            std::vector<std::string> names = listFields(line, kMangaSounds);
            s.sounds = {};
            for (size_t k = 0; k < names.size(); ++k) s.sounds[k] = names[k];
        } else {
            MangaCompile result = compileMangaLine(line, s.program);
            // A program past the slot's byte-code space is reported once; the rest is left out.
            if (result == MangaCompile::BadCommand || (result == MangaCompile::Full && !cutShort)) report(e, line);
            cutShort = cutShort || result == MangaCompile::Full;
        }
    }
}

void applyEvents(Engine& e, MangaSlot& s, const MangaFrameResult& r) {
    for (int32_t k = 0; k < r.eventCount; ++k) {
        const MangaEvent& ev = r.events[size_t(k)];
        if (ev.kind == MangaEventKind::Sound) {
            if (ev.value >= 1 && ev.value <= kMangaSounds && !s.sounds[size_t(ev.value - 1)].empty())
                sound::playSoundEffect(e, s.sounds[size_t(ev.value - 1)]);
        } else if (ev.value == 0) {
            e.transition.shake.type = kShakeNone;
        } else if (ev.value == 1) {
            e.transition.shake.type = kShakeJitter;
            e.transition.shake.amplitude = kShakeJitterAmplitude;
        }
    }
}

// One frame of a slot's symbol, and what it asks of the engine.
void advanceSlot(Engine& e, int32_t i) {
    MangaSlot& s = e.manga.slots[size_t(i)];
    if (s.animation.state == kMangaInactive) return;
    MangaFrameResult r = runMangaFrame(s.animation, s.program, e.clock.framesToSkip);
    applyEvents(e, s, r);
    if (r.badCode) report(e, s.name);
    // A symbol that holds the script and never ends would stop the game for good.
    if (r.neverEnds && i == kMangaDevoteSlot && e.manga.scriptHeld) {
        report(e, "DEVOTE");
        e.manga.scriptHeld = false;
    }
    if (r.ended) mangaClear(e, i);
}

}  // namespace

void startMangaSymbol(Engine& e, const std::string& name, int32_t slot, bool restore) {
    if (slot < 0 || slot >= kMangaSlots) {
        report(e, name + "," + std::to_string(slot));   // there are only kMangaSlots slots
        return;
    }
    std::vector<std::string> lines;
    if (!readDefinitionLines(e, lines)) return;
    std::string upper = data::upperCase(name);
    int32_t first = findEntry(e, lines, upper);
    if (first < 0) return;
    MangaSlot& s = e.manga.slots[size_t(slot)];
    clearMangaProgram(s.program);
    s.name = name;
    readEntry(e, slot, lines, first);
    finishMangaProgram(s.program);
    s.animation.counter = 0;
    // An entry without frame pictures starts nothing, so it holds nothing.
    if (slot == kMangaDevoteSlot && s.animation.state == kMangaInactive) e.manga.scriptHeld = false;
    text::finishTyping(e);
    // A symbol put back by a load takes its first step at once: it stands
    // where its program puts it while the load's transition shows the screen.
    if (restore) advanceSlot(e, slot);
}

void mangaUpdate(Engine& e) {
    for (int32_t i = 0; i < kMangaSlots; ++i) advanceSlot(e, i);
}

void mangaClear(Engine& e, int32_t index) {
    if (index >= kMangaSlots) return;
    if (index >= 0) {
        resetSlot(e, index);
    } else {
        for (int32_t i = 0; i < kMangaSlots; ++i) resetSlot(e, i);
    }
    e.transition.shake.type = kShakeNone;
}

std::array<std::string, kMangaSlots> mangaSymbolNames(const Engine& e) {
    std::array<std::string, kMangaSlots> names;
    for (int32_t i = 0; i < kMangaSlots; ++i) names[size_t(i)] = e.manga.slots[size_t(i)].name;
    return names;
}

void restoreMangaSymbols(Engine& e, const std::array<std::string, kMangaSlots>& names) {
    for (int32_t i = 0; i < kMangaSlots; ++i)
        if (!names[size_t(i)].empty()) startMangaSymbol(e, names[size_t(i)], i, true);
}

bool mangaHoldsScript(const Engine& e) {
    return e.manga.scriptHeld && e.manga.slots[kMangaDevoteSlot].animation.state != kMangaInactive;
}

}  // namespace graphics
