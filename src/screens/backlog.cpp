#include "screens/backlog.h"

#include "engine/engine.h"

namespace screens {

void openBacklogScreen(Engine& engine) {
    notBuilt(engine, "openBacklogScreen");
}

void backlogFrame(Engine& engine) {
    notBuilt(engine, "backlogFrame");
}

void backlogClick(Engine& engine) {
    notBuilt(engine, "backlogClick");
}

void backlogRelease(Engine& engine) {
    notBuilt(engine, "backlogRelease");
}

void backlogHover(Engine& engine) {
    notBuiltOnce(engine, "backlogHover");
}

void backlogWheel(Engine& engine) {
    notBuilt(engine, "backlogWheel");
}

void closeBacklogScreen(Engine& engine) {
    notBuilt(engine, "closeBacklogScreen");
}

void openBackScroll(Engine& engine) {
    notBuilt(engine, "openBackScroll");
}

void backScrollClick(Engine& engine) {
    notBuilt(engine, "backScrollClick");
}

void backScrollWheel(Engine& engine) {
    notBuilt(engine, "backScrollWheel");
}

void closeBackScroll(Engine& engine) {
    notBuilt(engine, "closeBackScroll");
}

void recordBacklogPage(Engine& engine, const std::string&, const std::string&, const std::string&, const std::string&) {
    notBuilt(engine, "recordBacklogPage");
}

}  // namespace screens
