#include "screens/save_data.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "data/archive_set.h"
#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "engine/install_settings.h"
#include "engine/startup.h"
#include "graphics/frame_composition.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "kit/byte_order.h"
#include "kit/files.h"
#include "scenario/interpreter.h"
#include "screens/backlog.h"
#include "screens/choices.h"
#include "screens/gallery.h"
#include "screens/save_screens.h"
#include "screens/confirm_panel.h"
#include "screens/system_menu.h"
#include "screens/window_menu.h"
#include "script/compiled_script.h"
#include "script/error_sink.h"
#include "script/s_bank.h"
#include "script/script_messages.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

// Error texts in the engine's words (Shift-JIS).
const char kMsgCannotWrite[] = "\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xc8\x82\xa2";   // に書き込めない
const char kMsgCannotRead[] = "\x82\xcd\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xc8\x82\xa2";    // は読み込めない

constexpr int32_t kLoadTransitionEffect = 15;   // the screen transition that shows a loaded game
constexpr int kDefaultSlotColumns = 2;           // a 0 in the layout settings reads as these
constexpr int kDefaultSlotRows = 5;
constexpr int kGameClearedFlag = 999;            // E999: the game was cleared (GAMECLR)

std::string joined(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// Splits at each separator; a non-empty rest after the last one is a part too.
void report(Engine& e, const std::string& text) { engine::reportScriptError(e, engine::kErrorKindPlain, text); }

// A refused load or a failed save is also told in a message box: the player must know.
void reportLoudly(Engine& e, const std::string& text) {
    report(e, text);
    kit::kitMessageBox(e.kit, e.settings.windowCaption, text);
}

size_t thumbnailBytes(const Engine& e) {
    const auto& s = e.settings;
    if (!data::validThumbnailSize(s.thumbWidth, s.thumbHeight)) return 0;
    return data::slotThumbnailBytes(s.thumbWidth, s.thumbHeight);
}

std::string systemDataPath(const Engine& e) { return e.saves.saveFolder + "/" + data::kSystemDataFileName; }

bool slotFileExists(const Engine& e, int32_t slot) {
    std::string path = slotPath(e, slot);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// ---- System data

data::SystemData systemDataFromMemory(const Engine& e) {
    data::SystemData d;
    d.readMarks = e.interp.readMarks;
    d.seenMarks = e.interp.seenMarks;
    d.reservedFlags = e.saves.reservedFlags;
    d.E = e.banks.E;
    d.G = e.banks.G;
    std::copy(e.banks.B.begin() + data::kSharedBFirst, e.banks.B.end(), d.sharedB.begin());
    return d;
}

bool writeSystemDataMerged(Engine& e, data::ReservedFlagMerge merge) {
    std::string path = systemDataPath(e);
    std::vector<uint8_t> old;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) == data::kSystemDataSize && !ec) kit::readWholeFile(path, old);
    std::vector<uint8_t> image = data::systemDataImage(old, systemDataFromMemory(e), merge);
    if (kit::writeFileAtomically(path, image, e.saves.renameForTests)) return true;
    reportLoudly(e, std::string(data::kSystemDataFileName) + kMsgCannotWrite);
    return false;
}

void keepDamagedSystemData(Engine& e) {
    std::string kept = data::keepDamagedSystemData(systemDataPath(e));
    std::string where = kept.empty() ? "no copy could be kept"
                                     : "kept as " + std::filesystem::path(kept).filename().string();
    reportLoudly(e, std::string(data::kSystemDataFileName) + kMsgCannotRead + " (" +
                        data::systemDataReadText(data::SystemDataRead::BadChecksum) +
                        "; the settings start afresh, the damaged file is " + where + ")");
}

template <size_t N>
void orInto(std::array<uint8_t, N>& memory, const std::array<uint8_t, N>& file) {
    for (size_t i = 0; i < N; ++i) memory[i] |= file[i];
}

void clearSharedData(Engine& e, bool sharedBytesToo) {
    scenario::clearMarks(e);
    e.saves.reservedFlags.fill(0);
    e.banks.E.fill(0);
    e.banks.G.fill(0);
    if (sharedBytesToo) std::fill(e.banks.B.begin() + data::kSharedBFirst, e.banks.B.end(), 0);
}

// ---- Slot files

// The interpreter's resume state, copied into the S bank right before a slot is written.
void storeInterpreterWords(Engine& e) {
    auto& S = e.banks.S;
    const auto& st = e.interp;
    int32_t mode = e.dispatch.gameMode;
    bool inChoice = mode == engine::kModeChoice || mode == engine::kModeClickMap;
    S[script::kCallDepth] = st.callDepth;
    // One less in a choice, so that loading runs the choice command again.
    S[script::kNestingDepth] = std::max(0, st.nestingDepth - (inChoice ? 1 : 0));
    S[script::kSavedGameMode] = mode;
    S[script::kWaitReason] = e.dispatch.waitState;
    S[script::kSpriteCount] = e.layers.spriteCount;
    for (int i = 0; i < scenario::kCallStackDepth; ++i) {
        S[script::kReturnPositionFirst + i] = st.callStack[i].position;
        S[script::kCallNestingFirst + i] = st.callStack[i].depth;
    }
    for (int i = 0; i < kChoiceDepths; ++i) S[script::kChoiceEndFirst + i] = e.choices.depths[i].blockEnd;
    S[script::kSourceLine] = scenario::scenarioSlot(e).line;
    const text::MessageWindowState& w = e.messageWindow;
    S[script::kWindowStateWord] = w.namePlate;
    S[script::kTextCursorFirst] = w.column;
    S[script::kTextCursorFirst + 1] = w.row;
}

data::SlotHeader headerFromMemory(Engine& e, const std::string& caption) {
    data::SlotHeader h;
    const auto& st = e.interp;
    const auto& l = e.layers;
    h.caption = caption;
    h.script = scenario::scenarioSlot(e).name;
    for (int i = 0; i < scenario::kCallStackDepth; ++i) h.callStackScripts[i] = st.callStack[i].name;
    h.background = l.background.name;
    h.overlay = l.overlayName;
    for (int i = 0; i < data::kSavedSprites; ++i) h.sprites[i] = l.spriteNames[i];
    const text::MessageWindowState& w = e.messageWindow;
    h.nameBox = w.namePlate != text::kNamePlateNone ? w.speaker : std::string();
    h.lastVoice = e.sound.lastVoice;
    h.thumbnailPicture = e.saves.thumbnailName;
    h.pageText = joined(text::pageLines(e), '\n');
    h.title = st.titleText;
    h.loopSound = e.sound.lastLoop;
    for (int i = 0; i < data::kSavedObjects; ++i) h.objects[i] = l.objects[i].name;
    h.face = w.faceName;
    h.windowStyle = w.customWindowName;
    h.speaker = st.currentSpeaker;
    h.voiceTags = joined(sound::pageVoices(e), ',');
    h.currentVoice = st.currentVoice;
    h.mangaSymbols = graphics::mangaSymbolNames(e);
    h.skippedTexts.fill(h.pageText);
    h.backlog = screens::backlogNewestFirst(e);
    return h;
}

data::SlotBanks banksFromMemory(const script::VariableBanks& b) {
    data::SlotBanks s;
    s.V = b.V;
    s.B = b.B;
    s.F = b.F;
    s.D = b.D;
    s.R = b.R;
    s.L = b.L;
    s.S = b.S;
    return s;
}

// Copies the slot's banks in; B20000..B29999 and S6 belong to the player, not to the slot.
void banksIntoMemory(Engine& e, const data::SlotBanks& s) {
    auto& b = e.banks;
    std::array<uint8_t, data::kSharedBCount> shared;
    std::copy(b.B.begin() + data::kSharedBFirst, b.B.end(), shared.begin());
    int32_t namesEdited = b.S[script::kNamesEdited];
    b.V = s.V;
    b.B = s.B;
    b.F = s.F;
    b.D = s.D;
    b.R = s.R;
    b.L = s.L;
    b.S = s.S;
    std::copy(shared.begin(), shared.end(), b.B.begin() + data::kSharedBFirst);
    b.S[script::kNamesEdited] = namesEdited;
}

// The slot's interpreter words must describe a state this engine can be in;
// the script must exist and the resume position lie inside its code.
bool resumeStateValid(Engine& e, const data::SlotFile& slot, std::string& why) {
    const auto& S = slot.banks.S;
    if (S[script::kCallDepth] < 0 || S[script::kCallDepth] > scenario::kCallStackDepth) {
        why = "call depth S800 out of range";
        return false;
    }
    if (S[script::kNestingDepth] < 0 || S[script::kNestingDepth] >= kChoiceDepths) {
        why = "nesting depth S801 out of range";
        return false;
    }
    std::vector<uint8_t> bytes;
    int32_t base = -1;
    script::ScriptSlot probe;
    std::string name = data::upperCase(slot.header.script);
    if (!data::readScriptEntry(e.archives, name, bytes, base) ||
        !script::loadSlotFromImage(probe, name, bytes.data(), bytes.size())) {
        why = "no script " + name;
        return false;
    }
    int32_t position = S[script::kRecordStart];
    if (position < 0 || position >= int32_t(probe.code.size())) {
        why = "resume position S802 past the code";
        return false;
    }
    return true;
}

// Takes every text of the header back to its holder.
void restoreTexts(Engine& e, const data::SlotHeader& h) {
    auto& l = e.layers;
    for (int i = 0; i < data::kSavedSprites; ++i) l.spriteNames[i] = h.sprites[i];
    for (int i = 0; i < data::kSavedObjects; ++i) l.objects[i].name = h.objects[i];
    e.saves.thumbnailName = h.thumbnailPicture;
    std::vector<std::string> lines = data::splitText(h.pageText, '\n');
    scenario::restoreShownTexts(e, h.title, lines.empty() ? std::string() : lines.back(), h.speaker, h.currentVoice);
    text::restoreWindowStyle(e, h.windowStyle);
    sound::restoreVoices(e, h.lastVoice, data::splitText(h.voiceTags, ','));
    if (!h.currentVoice.empty()) sound::playVoice(e, h.currentVoice);
    restoreBacklog(e, h.backlog);
}

// The interpreter goes on where the slot was saved; S800, S801 and S802 are the slot's.
void restoreInterpreter(Engine& e, const data::SlotHeader& h) {
    const auto& S = e.banks.S;
    scenario::ResumePoint point;
    point.script = h.script;
    point.position = S[script::kRecordStart];
    point.line = S[script::kSourceLine];
    point.callDepth = S[script::kCallDepth];
    point.nestingDepth = S[script::kNestingDepth];
    for (int i = 0; i < scenario::kCallStackDepth; ++i) {
        point.calls[i].name = data::upperCase(h.callStackScripts[i]);
        point.calls[i].position = S[script::kReturnPositionFirst + i];
        point.calls[i].depth = S[script::kCallNestingFirst + i];
    }
    scenario::restoreResumePoint(e, point);
    for (int i = 0; i < kChoiceDepths; ++i) e.choices.depths[i].blockEnd = S[script::kChoiceEndFirst + i];
}

// The page that was on screen, fully shown, and the name box over it.
void restoreWindowText(Engine& e, const data::SlotHeader& h) {
    auto& S = e.banks.S;
    uint32_t colour = uint32_t(S[script::kTextColour]);
    text::restorePage(e, data::splitText(h.pageText, '\n'), colour);
    text::restoreNamePlate(e, h.nameBox, colour, S[script::kWindowStateWord]);
}

// The scene and the interpreter back, in the engine's order.
void restoreScene(Engine& e, const data::SlotHeader& h) {
    auto& S = e.banks.S;
    graphics::setBackground(e, h.background, -1);
    graphics::setOverlay(e, h.overlay, -1);
    graphics::restoreSprites(e, S[script::kSpriteCount]);
    graphics::restoreMangaSymbols(e, h.mangaSymbols);
    graphics::reloadObjectPictures(e);
    // The style is applied even when it is the current one: the picture may differ.
    int32_t mode = S[script::kWindowMode];
    S[script::kWindowMode] = script::kWindowModeUnset;
    text::setWindowMode(e, mode >= text::kWindowNormal && mode <= text::kWindowCustom ? mode : text::kWindowNormal);
    if (h.face.empty()) text::removeFacePicture(e);
    else text::setFace(e, h.face, 0);
    restoreInterpreter(e, h);
    e.dispatch.waitState = engine::kWaitNone;
    e.dispatch.gameMode = engine::kModeScenario;
    text::clearAutoMode(e);
    int32_t track = S[script::kMusicPlaying];
    sound::stopMusic(e);
    sound::playMusic(e, track);
    restoreWindowText(e, h);
    if (h.loopSound.empty()) sound::stopLoopingEffects(e);
    else sound::playLoopingEffect(e, h.loopSound, 0);
    e.saves.loadedSinceStart = true;
    setWindowMenuItems(e, kWindowMenuRefresh);
    graphics::startTransition(e, kLoadTransitionEffect);
}

// What a save of slot n (1..200) does before its file is written: the latest
// save values (outside the ring pages), the system data, and the slot's bytes
// and caption. False (reported) when the slot cannot be encoded.
bool encodeSave(Engine& e, int32_t n, std::vector<uint8_t>& bytes, std::string& caption) {
    auto& S = e.banks.S;
    const auto& s = e.settings;
    int32_t page = slotPage(e, n);
    bool ringPage = page == s.quickSavePage - 1 || page == s.autoSavePage - 1;
    if (!ringPage) {
        e.saves.latestSave = n;
        std::string section = engine::gameKeySection(s);
        kit::settingsWriteInt(e.kit.settings, section, "LATEST_SAVE", n);
        kit::settingsWriteInt(e.kit.settings, section, "LATEST_SAVE_PAGE", pageForLatestSave(e, n));
    }
    writeSystemDataMerged(e, data::ReservedFlagMerge::Or);
    kit::LocalTime now = kit::kitLocalTime(e.kit);
    caption = data::slotCaption({now.year, now.month, now.day, now.hour, now.minute, now.second},
                                e.interp.titleText);
    storeInterpreterWords(e);
    data::SlotFile slot;
    slot.header = headerFromMemory(e, caption);
    slot.thumbnail = makeThumbnail(e);
    slot.banks = banksFromMemory(e.banks);
    S[script::kNestingDepth] = e.interp.nestingDepth;   // the running mirror stays true; only the file has one less
    std::string why;
    if (data::encodeSlotFile(slot, bytes, nullptr, &why)) return true;
    reportLoudly(e, data::slotFileName(n) + kMsgCannotWrite + " (" + why + ")");
    return false;
}

// Captions and slotExists change only once the file is there.
void slotWritten(Engine& e, int32_t n, const std::string& caption) {
    e.saves.slotCaption[size_t(n - 1)] = caption;
    e.saves.slotExists[size_t(n - 1)] = true;
}

// A rename through the tests' hook (nullptr: the system's).
bool renameSaveFile(const Engine& e, const std::string& from, const std::string& to) {
    auto rename = e.saves.renameForTests ? e.saves.renameForTests : std::rename;
    return rename(from.c_str(), to.c_str()) == 0;
}

// Makes room on a ring page and puts the new save first, by renames only: the
// oldest goes aside (when the page is full), each save moves one slot on up to
// the first free one, and fresh becomes the first slot; then the oldest goes.
// A failed step takes back the steps before it, so the page stays as it was.
// Returns the free slot the saves moved into, or -1.
int32_t rotateRing(Engine& e, int32_t first, const std::string& fresh) {
    int32_t gap = first;
    while (gap < first + kRingSlots && slotFileExists(e, gap)) ++gap;
    std::vector<std::pair<std::string, std::string>> steps;
    std::string dropped;
    if (gap == first + kRingSlots) {
        gap = first + kRingSlots - 1;
        dropped = e.saves.saveFolder + "/." + data::slotFileName(gap) + ".dropped";
        steps.emplace_back(slotPath(e, gap), dropped);
    }
    for (int32_t j = gap; j > first; --j) steps.emplace_back(slotPath(e, j - 1), slotPath(e, j));
    steps.emplace_back(fresh, slotPath(e, first));
    for (size_t done = 0; done < steps.size(); ++done) {
        if (renameSaveFile(e, steps[done].first, steps[done].second)) continue;
        while (done-- > 0) renameSaveFile(e, steps[done].second, steps[done].first);
        return -1;
    }
    if (!dropped.empty()) kit::removeFile(dropped);
    return gap;
}

// Ten saves on a page: the newest in its first slot, the oldest dropped. The
// new save is written whole before any old one moves, so a failed write (a
// full disk) or a failed rename leaves the page as it was.
bool ringSave(Engine& e, int32_t page) {
    int32_t b = pageFirstSlot(e, page);
    if (b < 1 || b + kRingSlots - 1 > kSaveSlots) {
        report(e, "save page " + std::to_string(page) + " has no room for ten saves");
        return false;
    }
    if (e.banks.S[script::kGameState] != script::kGameStateInGame) return false;
    std::vector<uint8_t> bytes;
    std::string caption;
    if (!encodeSave(e, b, bytes, caption)) return false;
    std::string name = data::slotFileName(b);
    std::string fresh = e.saves.saveFolder + "/." + name + ".new";
    if (!kit::writeFileAtomically(fresh, bytes, e.saves.renameForTests)) {
        reportLoudly(e, name + kMsgCannotWrite);
        return false;
    }
    int32_t gap = rotateRing(e, b, fresh);
    if (gap < 0) {
        kit::removeFile(fresh);
        reportLoudly(e, name + kMsgCannotWrite);
        return false;
    }
    for (int32_t j = gap; j > b; --j) {
        e.saves.slotExists[j - 1] = e.saves.slotExists[j - 2];
        e.saves.slotCaption[j - 1] = e.saves.slotCaption[j - 2];
    }
    slotWritten(e, b, caption);
    return true;
}

// Nearest-sample scaling of a CPU-side image: pixel (x, y) is the source's
// ((x * stepX) >> shift, (y * stepY) >> shift).
void sampleInto(const kit::Image* source, int64_t stepX, int64_t stepY, int shift, int32_t w, int32_t h,
                std::vector<uint8_t>& out) {
    if (!source || source->palette) return;
    for (int32_t y = 0; y < h; ++y) {
        int64_t sy = (int64_t(y) * stepY) >> shift;
        for (int32_t x = 0; x < w; ++x) {
            int64_t sx = (int64_t(x) * stepX) >> shift;
            if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height) continue;
            uint32_t p = source->pixels[size_t(sy) * source->width + size_t(sx)];
            kit::writeU32(out.data() + (size_t(y) * w + x) * 4, p);
        }
    }
}

bool samplePicture(Engine& e, const std::string& name, int32_t w, int32_t h, std::vector<uint8_t>& out) {
    int32_t image = data::loadPicture(e.archives, e.kit.images, name);
    const kit::Image* p = kit::imageAt(e.kit.images, image);
    if (p) sampleInto(p, int64_t(p->width) * 256 / w, int64_t(p->height) * 256 / h, 8, w, h, out);
    kit::deleteImage(e.kit.images, image);
    return p != nullptr;
}

// The zoomed background's canvas around the zoom centre.
bool sampleZoomCanvas(Engine& e, int32_t w, int32_t h, std::vector<uint8_t>& out) {
    const auto& S = e.banks.S;
    const kit::Image* canvas = kit::imageAt(e.kit.images, e.layers.background.canvas);
    int64_t z = S[script::kBgZoom] >> 8;
    if (!canvas || z <= 0) return false;
    int64_t cw = canvas->width, ch = canvas->height;
    int64_t stepX = cw * 8000 / w / z, stepY = ch * 8000 / h / z;
    int64_t offX = (S[script::kBgCentreX] >> 8) - cw * 250 / z, offY = (S[script::kBgCentreY] >> 8) - ch * 250 / z;
    for (int32_t y = 0; y < h; ++y) {
        int64_t sy = int64_t(y) * stepY / 16 + offY;
        for (int32_t x = 0; x < w; ++x) {
            int64_t sx = int64_t(x) * stepX / 16 + offX;
            // Points outside the canvas stay unfilled, in their own place.
            if (sx < 0 || sy < 0 || sx >= cw || sy >= ch) continue;
            uint32_t p = canvas->pixels[size_t(sy) * size_t(cw) + size_t(sx)];
            size_t at = (size_t(y) * w + x) * 4;
            for (int k = 0; k < 4; ++k) out[at + k] = uint8_t(p >> (8 * k));
        }
    }
    return true;
}

void sampleScreen(Engine& e, int32_t w, int32_t h, std::vector<uint8_t>& out) {
    graphics::composeIntoImage(e);
    const kit::Image* screen = kit::imageAt(e.kit.images, e.composer.composedImage);
    int64_t stepX = int64_t(e.settings.screenWidth) * 16 / w, stepY = int64_t(e.settings.screenHeight) * 16 / h;
    sampleInto(screen, stepX, stepY, 4, w, h, out);
    graphics::releaseComposedImage(e);
}

bool seenMarkRange(Engine& e, const script::Command& c) {
    if (c.texts.size() < 3 || c.values.empty()) return false;
    int32_t first = galleryPictureIndex(e, c.texts[1]), last = galleryPictureIndex(e, c.texts[2]);
    if (first < 0 || last < 0 || last < first) return false;
    for (int32_t i = first; i <= last; ++i) scenario::setSeenMark(e.interp, i, c.values[0] != 0);
    return true;
}

}  // namespace

std::string slotPath(const Engine& e, int32_t slot) {
    std::string name = data::slotFileName(slot);
    return name.empty() ? std::string() : e.saves.saveFolder + "/" + name;
}

int32_t slotsPerPage(const Engine& e) {
    int32_t columns = e.settings.slotColumns > 0 ? e.settings.slotColumns : kDefaultSlotColumns;
    int32_t rows = e.settings.slotRows > 0 ? e.settings.slotRows : kDefaultSlotRows;
    return std::max(1, columns * rows);
}

int32_t slotPage(const Engine& e, int32_t slot) { return (slot - 1) / slotsPerPage(e); }

int32_t pageFirstSlot(const Engine& e, int32_t page) { return (page - 1) * slotsPerPage(e) + 1; }

bool saveGame(Engine& e, int32_t n) {
    if (n < 0 || n > kSaveSlots) {
        report(e, "save slot " + std::to_string(n) + " out of range");
        return false;
    }
    if (n == 0) return writeSystemDataMerged(e, data::ReservedFlagMerge::Or);
    if (e.banks.S[script::kGameState] != script::kGameStateInGame) return false;
    std::vector<uint8_t> bytes;
    std::string caption;
    if (!encodeSave(e, n, bytes, caption)) return false;
    if (!kit::writeFileAtomically(slotPath(e, n), bytes, e.saves.renameForTests)) {
        reportLoudly(e, data::slotFileName(n) + kMsgCannotWrite);
        return false;
    }
    slotWritten(e, n, caption);
    return true;
}

void writeSystemData(Engine& e) { writeSystemDataMerged(e, data::ReservedFlagMerge::Replace); }

bool loadGame(Engine& e, int32_t n) {
    if (e.dispatch.gameMode == engine::kModeViewer) {
        closeViewer(e);
        e.dispatch.gameMode = engine::kModeScenario;
    }
    if (n < 1 || n > kSaveSlots || !slotFileExists(e, n)) return false;
    // Everything is read and checked before anything of the running game is
    // touched: a damaged or foreign slot is refused and the game goes on.
    data::SlotFile slot;
    std::string why;
    std::string name = data::slotFileName(n);
    data::SlotRead read = data::readSlotFile(slotPath(e, n), thumbnailBytes(e), slot, &why);
    if (read != data::SlotRead::Read || !resumeStateValid(e, slot, why)) {
        reportLoudly(e, name + kMsgCannotRead + " (" + why + ")");
        return false;
    }
    graphics::removeObject(e, -1);
    graphics::removeSprites(e, -1);
    graphics::clearFreeSprites(e, -1);
    engine::resetToScenario(e);
    banksIntoMemory(e, slot.banks);
    restoreTexts(e, slot.header);
    restoreScene(e, slot.header);
    return true;
}

void loadSystemData(Engine& e) {
    data::SystemData file;
    switch (data::readSystemDataFile(systemDataPath(e), file)) {
    case data::SystemDataRead::Read:
        scenario::mergeMarks(e, file.readMarks, file.seenMarks);
        orInto(e.saves.reservedFlags, file.reservedFlags);
        orInto(e.banks.E, file.E);
        e.banks.G = file.G;
        std::copy(file.sharedB.begin(), file.sharedB.end(), e.banks.B.begin() + data::kSharedBFirst);
        break;
    case data::SystemDataRead::BadChecksum:
        // The rule stands (a wrong checksum starts from zeroed settings), but
        // the player's marks and settings are kept in a copy before the next
        // write replaces the file, and the player is told.
        keepDamagedSystemData(e);
        clearSharedData(e, true);
        break;
    case data::SystemDataRead::WrongSize:
        // A file that cannot be read whole starts the game with the defaults;
        // the next write replaces it.
        report(e, std::string(data::kSystemDataFileName) + kMsgCannotRead);
        [[fallthrough]];
    case data::SystemDataRead::Missing:
        clearSharedData(e, false);
        engine::applyConfiguredDefaults(e);
        break;
    }
}

bool quickSave(Engine& e) {
    const auto& S = e.banks.S;
    if (e.settings.quickSavePage == 0 || S[script::kGameState] != script::kGameStateInGame ||
        S[script::kSaveControl] != 0)
        return false;
    return ringSave(e, e.settings.quickSavePage);
}

bool quickLoad(Engine& e) {
    if (e.settings.quickSavePage == 0 || e.banks.S[script::kSaveControl] > 1) return false;
    // The newest quick save that is there (an older ring may lack its first slot).
    int32_t first = pageFirstSlot(e, e.settings.quickSavePage);
    for (int32_t n = std::max(first, 1); n < first + kRingSlots && n <= kSaveSlots; ++n)
        if (slotFileExists(e, n)) return loadGame(e, n);
    return false;
}

bool autoSave(Engine& e) {
    const auto& S = e.banks.S;
    if (e.settings.autoSavePage == 0 || S[script::kGameState] != script::kGameStateInGame ||
        S[script::kSaveControl] > 0 || e.saves.loadedSinceStart)
        return false;
    return ringSave(e, e.settings.autoSavePage);
}

bool readSlotCaption(const Engine& e, int32_t slot, std::string& caption) {
    std::string path = slotPath(e, slot);
    return !path.empty() && data::readSlotCaption(path, caption);
}

bool readSlotThumbnail(Engine& e, int32_t slot, int32_t image) {
    std::string path = slotPath(e, slot);
    std::vector<uint8_t> pixels;
    size_t bytes = thumbnailBytes(e);
    if (path.empty() || !data::readSlotThumbnail(path, bytes, pixels)) return false;
    kit::Image* out = kit::imageAt(e.kit.images, image);
    if (!out || out->palette || out->pixels.size() * 4 != bytes) return true;
    for (size_t i = 0; i < out->pixels.size(); ++i)
        out->pixels[i] = kit::readU32(&pixels[4 * i]);
    return true;
}

void anySaveExists(Engine& e) {
    bool any = false;
    for (int32_t n = 1; n <= kSaveSlots && !any; ++n) any = slotFileExists(e, n);
    e.banks.S[script::kNoSaveExists] = any ? 0 : 1;
}

std::vector<uint8_t> makeThumbnail(Engine& e) {
    int32_t w = e.settings.thumbWidth, h = e.settings.thumbHeight;
    std::vector<uint8_t> out(thumbnailBytes(e), 0);
    if (out.empty() || w <= 0 || h <= 0) return out;
    const std::string& background = e.layers.background.name;
    std::string own = "thm1_" + background;
    if (!background.empty() && data::pictureExists(e.archives, own, {}) && samplePicture(e, own, w, h, out)) return out;
    if (!e.saves.thumbnailName.empty()) {
        samplePicture(e, e.saves.thumbnailName, w, h, out);   // a picture that does not load leaves zeros
        return out;
    }
    if (e.banks.S[script::kBgMode] != 0 && sampleZoomCanvas(e, w, h, out)) return out;
    sampleScreen(e, w, h, out);
    return out;
}

void clearSaveThumbnailName(Engine& e) { e.saves.thumbnailName.clear(); }

void runSaveCommand(Engine& e, const script::Command& c) {
    switch (c.opcode) {
    case script::kOpLoad:
        if (c.value(0) == 0) openLoadScreen(e, false);
        else if (slotPath(e, c.value(0)).empty())   // a negative slot arrives as its low byte
            engine::reportScriptError(e, script::kErrorKindScript, std::string(c.name) + " " + script::kMsgBadParameter);
        else loadGame(e, c.value(0));
        break;
    case script::kOpGameInit:
        engine::resetGameState(e);
        clearSaveThumbnailName(e);
        anySaveExists(e);
        break;
    case script::kOpGameClear:
        e.banks.E[kGameClearedFlag] = 1;
        saveGame(e, 0);
        engine::resetToScenario(e);
        graphics::emptyPictureCache(e);
        graphics::rebuildGraphics(e, 0);
        break;
    case script::kOpExitGame:
        saveGame(e, 0);
        openConfirmPanel(e, kPanelEndGame);
        break;
    case script::kOpSaveThumb: e.saves.thumbnailName = c.text(0); break;
    case script::kOpSeenFlag:
        if (seenMarkRange(e, c)) writeSystemData(e);
        break;
    default: break;
    }
}

}  // namespace screens
