// Scene replay: a scene of a replay viewer played again (S1 = 2) and, at its
// end, the viewer it came from opened again on the set it showed.
#include "data/archive_set.h"
#include "data/definition_text.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/layers.h"
#include "kit/menu_bar.h"
#include "scenario/interpreter.h"
#include "screens/backlog.h"
#include "screens/gallery.h"
#include "screens/gallery_parts.h"
#include "screens/screen_mode.h"
#include "screens/selection_tree.h"
#include "screens/selection_tree_nodes.h"
#include "screens/window_menu.h"
#include "script/s_bank.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kReplayBackground = 3;     // the replay's first background fades in slowly
constexpr int32_t kNoTransition = -1;
constexpr int32_t kSpritesOut = 1;
constexpr const char* kBlack = "S000";
constexpr const char* kTreeContinue = "CONTINUE";

}  // namespace

// The scene's script and label must exist before the screen closes for it:
// otherwise the player would be left in a replay (S1 = 2) with nothing playing.
bool replayTargetExists(Engine& e, const std::string& script, const std::string& label) {
    std::vector<uint8_t> bytes;
    int32_t readFlagBase = -1;
    script::ScriptSlot slot;
    std::string name = data::upperCase(script);
    if (name.empty() || !data::readScriptEntry(e.archives, name, bytes, readFlagBase) ||
        !script::loadSlotFromImage(slot, name, bytes.data(), bytes.size())) {
        engine::reportScriptError(e, engine::kErrorKindPlain, "scene replay: script " + name + " not found");
        return false;
    }
    if (!label.empty() && script::findLabel(slot, label) < 0) {
        engine::reportScriptError(e, engine::kErrorKindPlain, "scene replay: label " + label + " not found in " + name);
        return false;
    }
    return true;
}

bool startReplay(Engine& e, int32_t item) {
    ViewerState& v = e.viewer;
    const ViewerDefinition& d = v.definition;
    if (v.currentSet < 0 || v.currentSet >= int32_t(d.sets.size())) return false;
    SceneTarget target = splitSceneTarget(d.sets[size_t(v.currentSet)].items[size_t(item - 1)].target);
    if (!replayTargetExists(e, target.script, target.label)) return false;
    resetBacklog(e);
    closeViewer(e);
    auto& S = e.banks.S;
    S[script::kGameState] = script::kGameStateReplay;
    v.returnNesting = e.interp.nestingDepth;
    S[script::kWindowShown] = 0;
    v.replayFromViewer = true;
    if (scenario::jumpToScript(e, target.script, true) && !target.label.empty()) scenario::jumpToLabel(e, target.label);
    graphics::setBackground(e, kBlack, kReplayBackground);
    if (e.settings.screenMode == kScreenWindow)
        kit::menuAddSubItem(e.kit.menu, kMenuEnd, kMenuEndReplay, kit::Encoding::Gbk);
    return true;
}

void endReplay(Engine& e) {
    ViewerState& v = e.viewer;
    auto& S = e.banks.S;
    bool fromViewer = v.replayFromViewer;
    // The reset ends a replay it finds running: the replay is over before it starts.
    S[script::kGameState] = script::kGameStateTitle;
    engine::resetToScenario(e);
    text::setSkipMode(e, false);
    text::setCtrlSkip(e, false);
    if (!fromViewer) {
        openSelectionTree(e, kTreeContinue);
        return;
    }
    v.replayFromViewer = false;
    graphics::setBackground(e, kBlack, kNoTransition);
    graphics::removeSprites(e, kSpritesOut);
    // The replay may end inside a record of the scene (RETURN, JMP, EXIT_KAISO):
    // the scenario goes on at the remembered place, not after that record.
    if (scenario::jumpToScript(e, v.returnScript, false)) {
        scenario::resumeAt(e, v.returnPosition);
        scenario::continueAt(e, v.returnPosition);
    }
    scenario::leaveBlocksTo(e, v.returnNesting);
    e.dispatch.waitState = engine::kWaitNone;
    S[script::kWindowShown] = 0;
    openViewer(e, v.definition.viewerNumber);
    // The scenario rests while the viewer shows, however the scene's last record would have ended.
    e.dispatch.yieldRequested = 1;
}

}  // namespace screens
