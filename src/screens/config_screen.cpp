#include "screens/config_screen.h"

#include "engine/dispatcher.h"
#include "engine/engine.h"

namespace screens {

// Until its controls are built the screen is an empty overlay that a right
// click closes (dropping nothing, as nothing can change yet).
void openConfigScreen(Engine& engine, bool fromMenu) {
    (void)fromMenu;
    engine.dispatch.overlay = engine::kOverlayConfig;
    notBuilt(engine, "openConfigScreen");
}

void configScreenClick(Engine& engine) {
    if (engine.dispatch.buttonBits & engine::kRightButton) closeConfigScreen(engine, true);
    else notBuilt(engine, "configScreenClick");
}

void configScreenRelease(Engine& engine) {
    notBuilt(engine, "configScreenRelease");
}

void configScreenHover(Engine& engine) {
    notBuiltOnce(engine, "configScreenHover");
}

void configScreenFrame(Engine& engine) { notBuiltOnce(engine, "configScreenFrame"); }

void closeConfigScreen(Engine& engine, bool cancel) {
    (void)cancel;
    engine.dispatch.overlay = engine::kOverlayNone;
    notBuilt(engine, "closeConfigScreen");
}

}  // namespace screens
