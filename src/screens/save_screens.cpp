#include "screens/save_screens.h"

#include "engine/engine.h"

namespace screens {

void openSaveScreen(Engine& engine, bool fromMenu) {
    (void)fromMenu;
    notBuilt(engine, "openSaveScreen");
}

void openLoadScreen(Engine& engine, bool fromMenu) {
    (void)fromMenu;
    notBuilt(engine, "openLoadScreen");
}

void saveScreenClick(Engine& engine) {
    notBuilt(engine, "saveScreenClick");
}

void saveScreenHover(Engine& engine) {
    notBuilt(engine, "saveScreenHover");
}

void closeSaveScreen(Engine& engine) {
    notBuilt(engine, "closeSaveScreen");
}

}  // namespace screens
