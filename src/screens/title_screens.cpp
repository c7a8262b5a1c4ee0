#include "screens/title_screens.h"

#include "engine/engine.h"

namespace screens {

void titleScreenClick(Engine& engine) {
    notBuilt(engine, "titleScreenClick");
}

void titleScreenRelease(Engine& engine) {
    notBuilt(engine, "titleScreenRelease");
}

void titleScreenHover(Engine& engine) {
    notBuilt(engine, "titleScreenHover");
}

void titleScreenWheel(Engine& engine) {
    notBuilt(engine, "titleScreenWheel");
}

void titleScreenFrame(Engine& engine) {
    notBuilt(engine, "titleScreenFrame");
}

void closeTitleScreen(Engine& engine) {
    notBuilt(engine, "closeTitleScreen");
}

}  // namespace screens
