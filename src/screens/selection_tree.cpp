#include "screens/selection_tree.h"

#include "engine/engine.h"

namespace screens {

void selectionTreeClick(Engine& engine) {
    notBuilt(engine, "selectionTreeClick");
}

void selectionTreeRelease(Engine& engine) {
    notBuilt(engine, "selectionTreeRelease");
}

void selectionTreeHover(Engine& engine) {
    notBuilt(engine, "selectionTreeHover");
}

void closeSelectionTree(Engine& engine) {
    notBuilt(engine, "closeSelectionTree");
}

}  // namespace screens
