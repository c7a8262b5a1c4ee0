#include "engine/startup.h"

#include <algorithm>

#include "data/archive_set.h"
#include "debug/debug_logs.h"
#include "engine/engine.h"
#include "engine/startup_texts.h"
#include "graphics/picture_cache.h"
#include "kit/files.h"
#include "screens/save_data.h"
#include "sound/sound_channels.h"
#include "screens/screen_mode.h"
#include "screens/system_menu.h"
#include "script/interpreter.h"

namespace engine {

namespace {

constexpr int32_t kLeftShiftScanCode = 42;
constexpr int32_t kNotLoaded = -1;
constexpr const char* kSaveDirectory = "save";
// The built-in text colours used when the installation file gives black first.
constexpr uint32_t kDefaultColours[8] = {0xFFFFFFFF, 0xFFC0C0C0, 0xFFFFFFFF, 0xFFFFFF00,
                                         0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFF00};

void log(Engine& e, const char* line) { debug::logStartupStep(e, line); }

// A fatal start-up failure: the message in the message box, then the game ends.
void fail(Engine& e, const char* message) {
    kit::kitMessageBox(e.kit, e.settings.windowCaption, message);
    e.clock.quitRequested = 1;
}

void seedRandom(Engine& e, int32_t seed) { script::seedRandom(e.interp.random, static_cast<uint64_t>(seed)); }

// Holding left Shift while starting clears a full-screen setting that does not work here.
bool shiftHeldAtStart(Engine& e) {
    kit::kitBeginFrame(e.kit, 0);
    uint8_t keys[256];
    kit::kitKeyStates(e.kit, keys);
    return keys[kLeftShiftScanCode] != 0;
}

bool openArchives(Engine& e) {
    data::ArchiveSet& set = e.archives;
    if (!e.options.scriptKeyHex.empty()) data::parseScriptKey(e.options.scriptKeyHex, set.scriptKey);
    return data::openAllArchives(set, std::string(), e.settings.cdDir) == 0;
}

}  // namespace

bool loadSetDefinitions(Engine& e, const std::string& name, std::vector<std::string>& out) {
    data::ScriptEntry entry;
    if (!data::findScriptEntry(e.archives, name, entry)) return false;   // no sets: no message
    if (!script::loadScript(e, name, script::kDefinitionSlot)) return false;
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
    e.interp.titleText.clear();
    b.S[6] = e.settings.namesEdited ? 1 : 0;
    notBuilt(e, "copyPerGameDefaults");
    bool black = (e.settings.colours[0] & 0xFFFFFF) == 0;
    for (int i = 0; i < kColours; ++i) e.messageWindow.colours[i] = black ? kDefaultColours[i] : e.settings.colours[i];
    b.S[7] = 0;
    rederiveLayoutValues(e);
    b.S[16] = kit::kitRefreshRate(e.kit);
    script::ErrorSink sink = script::engineErrorSink(e);
    for (int i = 0; i < 4; ++i) script::writeVariable(b, e.settings.layoutGroupVariable[i], b.G[86 + i], sink);
    rederiveTextSpeed(e);
    notBuilt(e, "resetBacklog");
}

bool runStartup(Engine& e) {
    InstallSettings& s = e.settings;
    int32_t seed = kit::kitStartSeed(e.kit);
    seedRandom(e, seed);
    e.logs.startupLogOn = s.initLog != 0 || s.logInit != 0;
    e.logs.errorLogOn = s.logErr != 0;
    e.logs.sequenceLogOn = s.logSeq != 0;
    log(e, kLogInitStart);
    if (!kit::kitStart(e.kit)) return false;
    log(e, kLogKitStarted);
    e.banks.S[16] = kit::kitRefreshRate(e.kit);
    kit::makeDirectory(kSaveDirectory);
    // The alternative data directory counts only when it can be read.
    if (!s.cdDir.empty() && !kit::directoryExists(kit::cp932ToUtf8(s.cdDir))) s.cdDir.clear();
    log(e, kLogSharedData);
    e.banks.G[69] = kNotLoaded;
    e.banks.G[58] = kNotLoaded;
    notBuilt(e, "loadSharedSaveData");
    if (shiftHeldAtStart(e)) {
        s.screenMode = screens::kScreenWindow;
        kit::settingsWriteInt(e.kit.settings, gameKeySection(s), "CFG_SCR", 0);
        fail(e, kMsgFullScreenCleared);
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
        fail(e, kMsgFilesMissing);
        return true;
    }
    log(e, kLogArchivesDone);
    seedRandom(e, seed);
    log(e, kLogBuffers);
    notBuilt(e, "loadSystemSettings");
    if (e.banks.G[69] == kNotLoaded) e.banks.G[69] = s.block[1579] ? s.block[1579] : 127;
    if (e.banks.G[58] == kNotLoaded) e.banks.G[58] = s.block[1580] ? s.block[1580] : 100;
    log(e, kLogFirstScript);
    if (!script::loadScript(e, "_start", script::kScenarioSlot)) {
        fail(e, kMsgFilesMissing);
        return true;
    }
    log(e, kLogFont1);
    log(e, kLogWindowParts);
    notBuilt(e, "loadWindowParts");
    notBuilt(e, "chooseFonts");
    log(e, kLogFont2);
    notBuilt(e, "prepareGlyphCache");
    log(e, kLogGalleries);
    notBuilt(e, "registerGalleries");
    graphics::emptyPictureCache(e);
    graphics::rebuildGraphics(e, 0);
    e.dispatch.gameMode = kModeScenario;
    resetGameState(e);
    log(e, kLogFont3);
    notBuilt(e, "buildSmallTextAtlas");
    log(e, kLogTitleScreens);
    log(e, kLogSpriteSets);
    loadSetDefinitions(e, "_sprset", e.sets.spriteSets);
    log(e, kLogBackgroundSets);
    loadSetDefinitions(e, "_bgset", e.sets.backgroundSets);
    log(e, kLogInitDone);
    return true;
}

}  // namespace engine
