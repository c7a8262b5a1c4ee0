#include "screens/gallery.h"

#include "engine/engine.h"

namespace screens {

void viewerClick(Engine& engine) {
    notBuilt(engine, "viewerClick");
}

void viewerRelease(Engine& engine) {
    notBuilt(engine, "viewerRelease");
}

void viewerHover(Engine& engine) {
    notBuilt(engine, "viewerHover");
}

void viewerWheel(Engine& engine) {
    notBuilt(engine, "viewerWheel");
}

void viewerFrame(Engine& engine) {
    notBuilt(engine, "viewerFrame");
}

void closeViewer(Engine& engine) {
    notBuilt(engine, "closeViewer");
}

void recordSeenPicture(Engine& engine, const std::string& name) {
    (void)name;
    notBuilt(engine, "recordSeenPicture");
}

void endReplay(Engine& engine) {
    notBuilt(engine, "endReplay");
}

void runScreenCommand(Engine& engine, const script::Command& command) { notBuilt(engine, command.name); }

}  // namespace screens
