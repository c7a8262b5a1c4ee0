#include "screens/save_screens.h"

#include "engine/dispatcher.h"
#include "engine/engine.h"

namespace screens {

void openSaveScreen(Engine& engine, bool fromMenu) {
    (void)fromMenu;
    notBuilt(engine, "openSaveScreen");
}

// Until the slot pages are built the load screen is an empty overlay that a
// right click closes, so LOAD 0 holds the scenario as the real screen does.
void openLoadScreen(Engine& engine, bool fromMenu) {
    (void)fromMenu;
    engine.dispatch.overlay = engine::kOverlaySaveLoad;
    notBuilt(engine, "openLoadScreen");
}

void saveScreenClick(Engine& engine) {
    if (engine.dispatch.buttonBits & engine::kRightButton) closeSaveScreen(engine);
    else notBuilt(engine, "saveScreenClick");
}

void saveScreenHover(Engine& engine) {
    notBuiltOnce(engine, "saveScreenHover");
}

void closeSaveScreen(Engine& engine) {
    engine.dispatch.overlay = engine::kOverlayNone;
    notBuilt(engine, "closeSaveScreen");
}

}  // namespace screens
