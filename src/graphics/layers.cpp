#include "graphics/layers.h"

#include "engine/engine.h"

namespace graphics {

void resetBackgroundZoom(Engine& engine) {
    notBuilt(engine, "resetBackgroundZoom");
}

void deleteOverlayPicture(Engine& engine) {
    notBuilt(engine, "deleteOverlayPicture");
}

void clearFreeSprites(Engine& engine, int32_t slot) {
    (void)slot;
    notBuilt(engine, "clearFreeSprites");
}

void removeObject(Engine& engine, int32_t index) {
    (void)index;
    notBuilt(engine, "removeObject");
}

void deleteEmergencyPicture(Engine& engine) {
    notBuilt(engine, "deleteEmergencyPicture");
}

void runPictureCommand(Engine& engine, const script::Command& command) { notBuilt(engine, command.name); }

}  // namespace graphics
