#include "screens/selection_tree.h"

#include "engine/dispatcher.h"
#include "engine/engine.h"

namespace screens {

// Until the tree is built it is an empty screen in its game mode that a right
// click closes (as it closes the chapter level).
void openSelectionTree(Engine& engine, const std::string& parameter) {
    if (parameter == "FULL") {
        notBuilt(engine, "markEveryNodePassed");
        return;
    }
    engine.dispatch.gameMode = engine::kModeSelectionTree;
    notBuilt(engine, "openSelectionTree");
}

void selectionTreeClick(Engine& engine) {
    if (engine.dispatch.buttonBits & engine::kRightButton) closeSelectionTree(engine);
    else notBuilt(engine, "selectionTreeClick");
}

void selectionTreeRelease(Engine& engine) {
    notBuilt(engine, "selectionTreeRelease");
}

void selectionTreeHover(Engine& engine) {
    notBuiltOnce(engine, "selectionTreeHover");
}

void closeSelectionTree(Engine& engine) {
    engine.dispatch.gameMode = engine::kModeScenario;
    notBuilt(engine, "closeSelectionTree");
}

}  // namespace screens
