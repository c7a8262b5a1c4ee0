#include "screens/screen_mode.h"

#include "engine/engine.h"

namespace screens {

void switchScreenMode(Engine& engine, int32_t mode) {
    // Display-mode search, letterboxing and the window styles come with the
    // screen-mode unit; until then only the mode itself is kept.
    engine.settings.screenMode = mode;
    notBuilt(engine, "switchScreenMode");
}

void leaveMaximised(Engine& engine) { switchScreenMode(engine, kScreenWindow); }

}  // namespace screens
