#include "screens/gallery.h"

#include "data/archive_set.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"

namespace screens {

namespace {

const char kViewDefinitions[] = "_VIEW";

}  // namespace

void viewerClick(Engine& engine) {
    if (engine.dispatch.buttonBits & engine::kRightButton) closeViewer(engine);
    else notBuilt(engine, "viewerClick");
}

void viewerRelease(Engine& engine) {
    notBuilt(engine, "viewerRelease");
}

void viewerHover(Engine& engine) {
    notBuiltOnce(engine, "viewerHover");
}

void viewerWheel(Engine& engine) {
    notBuilt(engine, "viewerWheel");
}

void viewerFrame(Engine& engine) { notBuiltOnce(engine, "viewerFrame"); }

void closeViewer(Engine& engine) {
    engine.dispatch.gameMode = engine::kModeScenario;
    notBuilt(engine, "closeViewer");
}

// Until the viewer screens are built an open viewer is an empty screen that a
// right click closes; as in the full screen, nothing opens without "_view".
void openViewer(Engine& engine, int32_t number) {
    data::ScriptEntry entry;
    if (!data::findScriptEntry(engine.archives, kViewDefinitions, entry)) return;
    if (number != 0) engine.viewer.lastViewerNumber = number;
    engine.dispatch.gameMode = engine::kModeViewer;
    notBuilt(engine, "openViewer");
}

void openEveryGalleryEntry(Engine& engine) { notBuilt(engine, "openEveryGalleryEntry"); }

void recordSeenPicture(Engine& engine, const std::string& name) {
    (void)name;
    notBuilt(engine, "recordSeenPicture");
}

void endReplay(Engine& engine) {
    notBuilt(engine, "endReplay");
}

}  // namespace screens
