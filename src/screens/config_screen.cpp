#include "screens/config_screen.h"

#include "engine/engine.h"

namespace screens {

void openConfigScreen(Engine& engine, bool fromMenu) {
    (void)fromMenu;
    notBuilt(engine, "openConfigScreen");
}

void configScreenClick(Engine& engine) {
    notBuilt(engine, "configScreenClick");
}

void configScreenRelease(Engine& engine) {
    notBuilt(engine, "configScreenRelease");
}

void configScreenHover(Engine& engine) {
    notBuilt(engine, "configScreenHover");
}

void configScreenFrame(Engine& engine) {
    notBuilt(engine, "configScreenFrame");
}

void closeConfigScreen(Engine& engine, bool cancel) {
    (void)cancel;
    notBuilt(engine, "closeConfigScreen");
}

}  // namespace screens
