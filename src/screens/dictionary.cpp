#include "screens/dictionary.h"

#include "engine/engine.h"

namespace screens {

void dictionaryFrame(Engine& engine) {
    notBuilt(engine, "dictionaryFrame");
}

void dictionaryClick(Engine& engine) {
    notBuilt(engine, "dictionaryClick");
}

void dictionaryRelease(Engine& engine) {
    notBuilt(engine, "dictionaryRelease");
}

void dictionaryHover(Engine& engine) {
    notBuilt(engine, "dictionaryHover");
}

void dictionaryWheel(Engine& engine) {
    notBuilt(engine, "dictionaryWheel");
}

void closeDictionary(Engine& engine) {
    notBuilt(engine, "closeDictionary");
}

}  // namespace screens
