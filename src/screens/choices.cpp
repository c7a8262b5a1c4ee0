#include "screens/choices.h"

#include "engine/engine.h"

namespace screens {

void choiceClick(Engine& engine) {
    notBuilt(engine, "choiceClick");
}

void choiceHover(Engine& engine) {
    notBuilt(engine, "choiceHover");
}

void closeChoice(Engine& engine) {
    notBuilt(engine, "closeChoice");
}

void closeClickMap(Engine& engine) {
    notBuilt(engine, "closeClickMap");
}

void jumpToChoiceBlockEnd(Engine& engine) { notBuilt(engine, "jumpToChoiceBlockEnd"); }

void startBlockForm(Engine& engine, const script::Command& command) { notBuilt(engine, command.name); }

}  // namespace screens
