#include "screens/dictionary.h"

#include "engine/dispatcher.h"
#include "engine/engine.h"

namespace screens {

namespace {

constexpr int kRegistrationResult = 100;   // V100: 1 the entry was registered before, 2 it is new

// Until its pages are built the dictionary is an empty overlay that a right click closes.
void openDictionary(Engine& engine) {
    engine.dispatch.overlay = engine::kOverlayDictionary;
    notBuilt(engine, "openDictionary");
}

}  // namespace

bool dictionaryEntry(Engine& engine, int32_t n) {
    if (n == 0) {
        openDictionary(engine);
        return true;
    }
    if (n < 0 || n > kDictionaryMaxEntry) return false;
    auto& E = engine.banks.E;
    engine.dictionary.currentEntry = n;
    engine.banks.V[kRegistrationResult] = E[kDictionaryFlagFirst + n] != 0 ? 1 : 2;
    E[kDictionaryFlagFirst + n] = 1;
    return true;
}

void dictionaryFrame(Engine& engine) { notBuiltOnce(engine, "dictionaryFrame"); }

void dictionaryClick(Engine& engine) {
    if (engine.dispatch.buttonBits & engine::kRightButton) closeDictionary(engine);
    else notBuilt(engine, "dictionaryClick");
}

void dictionaryRelease(Engine& engine) {
    notBuilt(engine, "dictionaryRelease");
}

void dictionaryHover(Engine& engine) {
    notBuiltOnce(engine, "dictionaryHover");
}

void dictionaryWheel(Engine& engine) {
    notBuilt(engine, "dictionaryWheel");
}

void closeDictionary(Engine& engine) {
    engine.dispatch.overlay = engine::kOverlayNone;
    notBuilt(engine, "closeDictionary");
}

}  // namespace screens
