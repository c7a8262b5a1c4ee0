// Loads arbitrary bytes as a compiled script and runs it step by step.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "scenario/interpreter.h"

namespace {

constexpr int kMaxSteps = 2000;   // enough to walk loops and jumps, small enough to stay fast

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto engine = std::make_unique<Engine>();
    Engine& e = *engine;
    kit::kitCreate(e.kit, kit::BackendKind::Headless);
    kit::kitUseFixedClock(e.kit, 16);
    e.settings.screenWidth = e.kit.window.width = 64;
    e.settings.screenHeight = e.kit.window.height = 48;
    if (!kit::kitStart(e.kit)) return 0;
    e.dispatch.gameMode = engine::kModeScenario;
    if (!script::loadSlotFromImage(e.interp.slots[0], "FUZZ", data, size)) return 0;
    e.interp.readFlagBase = 0;
    for (int i = 0; i < kMaxSteps && e.dispatch.gameMode != engine::kModeHalted; ++i) {
        // Waits are ended at once so the script keeps running.
        e.dispatch.waitState = engine::kWaitNone;
        e.dispatch.waitTimer = 0;
        scenario::interpreterStep(e);
    }
    kit::kitShutdown(e.kit);
    return 0;
}
