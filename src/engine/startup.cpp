#include "engine/startup.h"

#include "engine/engine.h"

namespace engine {

bool runStartup(Engine& engine) {
    if (!kit::kitStart(engine.kit)) return false;
    // The archives, the script slots, "_start" and the game-state reset come
    // with the loaders and the interpreter; the derived values are ready now.
    rederiveLayoutValues(engine);
    rederiveTextSpeed(engine);
    engine.dispatch.gameMode = kModeScenario;
    return true;
}

}  // namespace engine
