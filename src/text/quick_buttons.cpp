#include "text/quick_buttons.h"

#include <string>

#include "engine/engine.h"

namespace text {

void quickButtonsRefresh(Engine& engine) {
    notBuilt(engine, "quickButtonsRefresh");
}

bool quickButtonsPress(Engine& engine, int32_t bits) {
    (void)bits;
    notBuilt(engine, "quickButtonsPress");
    return false;
}

bool quickButtonsRelease(Engine& engine) {
    notBuilt(engine, "quickButtonsRelease");
    return false;
}

void quickAction(Engine& engine, int32_t action) {
    notBuilt(engine, ("quickAction " + std::to_string(action)).c_str());
}

void resetWindowParts(Engine& engine, int32_t mode) {
    (void)mode;
    notBuilt(engine, "resetWindowParts");
}

}  // namespace text
