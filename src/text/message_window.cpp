#include "text/message_window.h"

#include "engine/engine.h"

namespace text {

void windowOpen(Engine& engine, int32_t value) {
    (void)value;
    notBuilt(engine, "windowOpen");
}

void finishTyping(Engine& engine) {
    notBuilt(engine, "finishTyping");
}

void startNewPage(Engine& engine) {
    notBuilt(engine, "startNewPage");
}

void finishTextEffects(Engine& engine) {
    notBuilt(engine, "finishTextEffects");
}

void removeFacePicture(Engine& engine) {
    notBuilt(engine, "removeFacePicture");
}

bool windowFading(Engine&) { return false; }

}  // namespace text
