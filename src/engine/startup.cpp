#include "engine/startup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/archive_set.h"
#include "data/save_file_moves.h"
#include "debug/debug_logs.h"
#include "debug/small_text.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "engine/frame_loop.h"
#include "engine/startup_texts.h"
#include "graphics/picture_cache.h"
#include "kit/files.h"
#include "kit/text_encoding.h"
#include "kit/user_folders.h"
#include "screens/backlog.h"
#include "screens/message_box.h"
#include "screens/gallery.h"
#include "screens/save_data.h"
#include "screens/system_settings.h"
#include "sound/sound_channels.h"
#include "screens/screen_mode.h"
#include "screens/system_menu.h"
#include "scenario/interpreter.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/font_setup.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace engine {

namespace {

constexpr int32_t kLeftShiftScanCode = 42;
constexpr int32_t kNotLoaded = -1;
// The built-in text colours used when the installation file gives black first.
constexpr uint32_t kDefaultColours[8] = {0xFFFFFFFF, 0xFFC0C0C0, 0xFFFFFFFF, 0xFFFFFF00,
                                         0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFF00};

void log(Engine& e, const char* line) { debug::logStartupStep(e, line); }

// The message in the message box, then the game ends.
void endWithMessage(Engine& e, const char* message) {
    screens::showMessageBox(e, message);
    e.clock.quitRequested = 1;
}

// A fatal start-up failure: the engine's message, then what was missing in
// words on standard error, and the run ends with status 1.
void fail(Engine& e, const char* message, const std::string& missing) {
    endWithMessage(e, message);
    std::fprintf(stderr, "orbe: cannot start the game: %s\n", missing.c_str());
    e.clock.exitStatus = kExitStartFailed;
}

// Which required archive is missing from the game folder.
std::string missingArchives(const data::ArchiveSet& set) {
    bool scripts = !set.scripts[0].present, pictures = !set.pictures[0].present;
    if (scripts && pictures) return "ob_scr.orb and ob_gra.orb are missing";
    return std::string(scripts ? "ob_scr.orb" : "ob_gra.orb") + " is missing";
}

// Why the first script did not load: absent, or present but unreadable.
std::string startScriptProblem(const data::ArchiveSet& set, const std::string& name) {
    data::ScriptEntry entry;
    if (!data::findScriptEntry(set, name, entry)) return "no script archive holds the script " + name;
    return "the script " + name + " does not read: it is damaged or masked with another script key (see --script-key)";
}

// Holding left Shift while starting clears a full-screen setting that does not work here.
bool shiftHeldAtStart(Engine& e) {
    kit::kitBeginFrame(e.kit, 0);
    uint8_t keys[kit::kKeyCount];
    kit::kitKeyStates(e.kit, keys);
    return keys[kLeftShiftScanCode] != 0;
}

// The save folder and the glyph cache stay in the game folder when it takes
// files; a game installed where it cannot write keeps them in the player's
// data and cache folders instead, and still starts.
void chooseWritePlaces(Engine& e) {
    kit::WritePlaces places =
        kit::writePlacesFor(kit::directoryWritable("."), kit::cp932ToUtf8(e.settings.registryKey));
    e.saves.saveFolder = places.saveFolder;
    if (!places.inGameFolder) e.logs.folder = std::filesystem::path(places.saveFolder).parent_path().string();
    e.glyphAtlas.cacheFolder = places.cacheFolder;
    std::error_code ignored;
    std::filesystem::create_directories(places.saveFolder, ignored);
    if (!places.cacheFolder.empty()) std::filesystem::create_directories(places.cacheFolder, ignored);
    for (const std::string& text : data::recoverSlotSwaps(places.saveFolder))
        engine::reportScriptError(e, engine::kErrorKindPlain, text);
}

bool openArchives(Engine& e) {
    data::ArchiveSet& set = e.archives;
    if (!e.options.scriptKeyHex.empty()) data::parseScriptKey(e.options.scriptKeyHex, set.scriptKey);
    if (data::openAllArchives(set, std::string(), e.settings.cdDir) != 0) return false;
    // The game plays on without its music or movies: say once which archive is damaged.
    // (A missing one is told when the game first asks it for something.)
    for (const std::string& name : data::damagedMediaArchives(set)) {
        std::string text = name + data::kMsgArchiveDamaged;
        if (data::firstMissingReport(set, text)) engine::reportScriptError(e, engine::kErrorKindPlain, text);
    }
    return true;
}

}  // namespace

bool loadSetDefinitions(Engine& e, const std::string& name, std::vector<std::string>& out) {
    data::ScriptEntry entry;
    if (!data::findScriptEntry(e.archives, name, entry)) return false;   // no sets: no message
    if (!scenario::loadScript(e, name, script::kDefinitionSlot)) return false;
    out = expandSetDefinitions(e.interp.slots[script::kDefinitionSlot].texts);
    return true;
}

void resetGameState(Engine& e) {
    script::VariableBanks& b = e.banks;
    b.V.fill(0);
    b.F.fill(0);
    b.D.fill(0);
    b.R.fill(0);
    b.S.fill(0);
    b.L.fill(0);
    std::fill(b.B.begin(), b.B.begin() + 20000, 0);   // B20000 onward is shared by all saves
    scenario::forgetTitle(e);
    b.S[script::kNamesEdited] = e.settings.namesEdited ? 1 : 0;
    notBuilt(e, "copyPerGameDefaults");
    bool black = (e.settings.colours[0] & 0xFFFFFF) == 0;
    for (int i = 0; i < kColours; ++i) {
        e.messageWindow.colours[i] = black ? kDefaultColours[i] : e.settings.colours[i];
        b.S[script::kTextColour + i] = int32_t(e.messageWindow.colours[i]);   // S30-S37: the working copies
    }
    b.S[script::kResetMarker] = 0;
    rederiveLayoutValues(e);
    b.S[script::kRefreshRate] = kit::kitRefreshRate(e.kit);
    script::ErrorSink sink = engine::engineErrorSink(e);
    static_assert(script::kLayoutGroupValueCount ==
                  int(std::tuple_size_v<decltype(InstallSettings::layoutGroupVariable)>));
    for (int i = 0; i < script::kLayoutGroupValueCount; ++i)
        script::writeVariable(b, e.settings.layoutGroupVariable[i], b.G[script::kLayoutGroupValueFirst + i], sink);
    rederiveTextSpeed(e);
    // The window's layout lives in the S bank just cleared: set it up again.
    text::resetWindowLayout(e);
    screens::resetBacklog(e);
}

bool runStartup(Engine& e) {
    InstallSettings& s = e.settings;
    int32_t seed = kit::kitStartSeed(e.kit);
    scenario::seedRandom(e, static_cast<uint64_t>(seed));
    e.logs.startupLogOn = s.initLog != 0 || s.logInit != 0;
    e.logs.errorLogOn = s.logErr != 0;
    e.logs.sequenceLogOn = s.logSeq != 0;
    log(e, kLogInitStart);
    if (!kit::kitStart(e.kit)) return false;
    log(e, kLogKitStarted);
    e.banks.S[script::kRefreshRate] = kit::kitRefreshRate(e.kit);
    chooseWritePlaces(e);
    // The alternative data directory counts only when it can be read.
    if (!s.cdDir.empty() && !kit::directoryExists(kit::cp932ToUtf8(s.cdDir))) s.cdDir.clear();
    log(e, kLogSharedData);
    e.banks.G[script::kAutoSpeed] = kNotLoaded;
    e.banks.G[script::kTextSpeed] = kNotLoaded;
    screens::loadSystemData(e);
    if (shiftHeldAtStart(e)) {
        s.screenMode = screens::kScreenWindow;
        kit::settingsWriteInt(e.kit.settings, gameKeySection(s), "CFG_SCR", 0);
        endWithMessage(e, kMsgFullScreenCleared);
        return true;
    }
    log(e, kLogScreenMode);
    if (s.screenMode != screens::kScreenWindow) {
        int32_t mode = s.screenMode;
        s.screenMode = screens::kScreenWindow;
        screens::switchScreenMode(e, mode);
    }
    log(e, kLogSoundStart);
    if (!sound::setUpSound(e)) log(e, kLogSoundFailed);
    log(e, kLogArchivesStart);
    if (!openArchives(e)) {
        fail(e, kMsgFilesMissing, missingArchives(e.archives));
        return true;
    }
    log(e, kLogArchivesDone);
    scenario::seedRandom(e, static_cast<uint64_t>(seed));
    log(e, kLogBuffers);
    screens::loadSystemSettings(e);
    if (e.banks.G[script::kAutoSpeed] == kNotLoaded) e.banks.G[script::kAutoSpeed] = screens::autoSpeedDefault(e);
    if (e.banks.G[script::kTextSpeed] == kNotLoaded) e.banks.G[script::kTextSpeed] = screens::textSpeedDefault(e);
    log(e, kLogFirstScript);
    if (!scenario::loadScript(e, "_start", script::kScenarioSlot)) {
        fail(e, kMsgFilesMissing, startScriptProblem(e.archives, "_start"));
        return true;
    }
    log(e, kLogFont1);
    log(e, kLogWindowParts);
    text::loadWindowParts(e);
    text::chooseFonts(e);
    log(e, kLogFont2);
    text::prepareGlyphCache(e);
    log(e, kLogGalleries);
    screens::registerGalleries(e);
    graphics::emptyPictureCache(e);
    graphics::rebuildGraphics(e, 0);
    graphics::registerSurfaceRestore(e);
    e.dispatch.gameMode = kModeScenario;
    resetGameState(e);
    log(e, kLogFont3);
    debug::startSmallTextAtlas(e.smallText);
    log(e, kLogTitleScreens);
    log(e, kLogSpriteSets);
    loadSetDefinitions(e, "_sprset", e.sets.spriteSets);
    log(e, kLogBackgroundSets);
    loadSetDefinitions(e, "_bgset", e.sets.backgroundSets);
    log(e, kLogInitDone);
    return true;
}

}  // namespace engine
