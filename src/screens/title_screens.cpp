#include "screens/title_screens.h"

#include "engine/dispatcher.h"
#include "engine/engine.h"

namespace screens {

// Until the status and map screens are built, MAP opens an empty screen in
// their game mode that a right click closes (as it closes the map).
void openTitleScreen(Engine& engine, const std::string& name) {
    (void)name;
    engine.dispatch.gameMode = engine::kModeTitleScreen;
    notBuilt(engine, "openTitleScreen");
}

void titleScreenClick(Engine& engine) {
    if (engine.dispatch.buttonBits & engine::kRightButton) closeTitleScreen(engine);
    else notBuilt(engine, "titleScreenClick");
}

void titleScreenRelease(Engine& engine) {
    notBuilt(engine, "titleScreenRelease");
}

void titleScreenHover(Engine& engine) {
    notBuiltOnce(engine, "titleScreenHover");
}

void titleScreenWheel(Engine& engine) {
    notBuilt(engine, "titleScreenWheel");
}

void titleScreenFrame(Engine& engine) { notBuiltOnce(engine, "titleScreenFrame"); }

void closeTitleScreen(Engine& engine) {
    engine.dispatch.gameMode = engine::kModeScenario;
    notBuilt(engine, "closeTitleScreen");
}

}  // namespace screens
