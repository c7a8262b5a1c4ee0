#include "screens/system_menu.h"

#include "engine/engine.h"

namespace screens {

bool systemMenuPress(Engine& engine, int32_t bits) {
    (void)bits;
    notBuilt(engine, "systemMenuPress");
    return false;
}

void systemMenuHover(Engine& engine) {
    notBuiltOnce(engine, "systemMenuHover");
}

void closeSystemMenuStrip(Engine& engine) {
    notBuilt(engine, "closeSystemMenuStrip");
}

void panelClick(Engine& engine) {
    notBuilt(engine, "panelClick");
}

void panelHover(Engine& engine) {
    notBuiltOnce(engine, "panelHover");
}

void openConfirmPanel(Engine& engine, int32_t kind) {
    (void)kind;
    notBuilt(engine, "openConfirmPanel");
}

void buildWindowMenu(Engine& engine) {
    notBuilt(engine, "buildWindowMenu");
}

}  // namespace screens
