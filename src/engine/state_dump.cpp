#include "engine/state_dump.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "kit/files.h"
#include "kit/text_encoding.h"

namespace engine {

namespace {

template <typename Array>
nlohmann::json bank(const Array& values) {
    nlohmann::json out = nlohmann::json::array();
    for (auto v : values) out.push_back(static_cast<int64_t>(v));
    return out;
}

}  // namespace

std::string stateDumpJson(const Engine& e) {
    const script::VariableBanks& b = e.banks;
    nlohmann::json j;
    j["banks"] = {{"V", bank(b.V)}, {"B", bank(b.B)}, {"F", bank(b.F)}, {"E", bank(b.E)}, {"D", bank(b.D)},
                  {"R", bank(b.R)}, {"S", bank(b.S)}, {"L", bank(b.L)}, {"G", bank(b.G)}};
    j["gameMode"] = e.dispatch.gameMode;
    j["overlay"] = e.dispatch.overlay;
    j["waitState"] = e.dispatch.waitState;
    j["panelKind"] = e.dispatch.panelKind;
    j["transitionState"] = e.dispatch.transitionState;
    const graphics::TransitionState& t = e.transition;
    j["transition"] = {{"type", t.transitionType}, {"progress", t.transitionProgress}, {"total", t.transitionTotal},
                       {"shakeType", t.shake.type}, {"shakeCount", t.shake.count}};
    j["frameCounter"] = e.clock.frameCounter;
    j["framesToSkip"] = e.clock.framesToSkip;
    const script::ScriptSlot& slot = scenario::scenarioSlot(e);
    j["script"] = {{"name", kit::cp932ToUtf8(slot.name)}, {"position", slot.position}, {"line", slot.line}};
    nlohmann::json errors = nlohmann::json::array();
    for (const script::ReportedError& err : e.errors.errors)
        errors.push_back({{"kind", err.kind}, {"text", kit::cp932ToUtf8(err.text)}});
    j["errors"] = errors;
    j["skipMode"] = e.quickButtons.skipMode;
    j["autoMode"] = e.quickButtons.autoMode;
    j["screenMode"] = e.settings.screenMode;
    j["windowScale"] = e.clock.windowScale;
    j["window"] = {{"width", e.windowReport.width}, {"height", e.windowReport.height},
                   {"caption", e.windowReport.caption}};
    nlohmann::json sprites = nlohmann::json::array(), backgrounds = nlohmann::json::array();
    for (const std::string& line : e.sets.spriteSets) sprites.push_back(kit::cp932ToUtf8(line));
    for (const std::string& line : e.sets.backgroundSets) backgrounds.push_back(kit::cp932ToUtf8(line));
    j["spriteSets"] = sprites;
    j["backgroundSets"] = backgrounds;
    j["pendingHandlers"] = e.pendingCalls;
    return j.dump();
}

bool writeStateDump(const Engine& e, const std::string& path) { return kit::writeWholeFile(path, stateDumpJson(e)); }

}  // namespace engine
