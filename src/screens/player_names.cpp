#include "screens/player_names.h"

#include "engine/engine.h"

namespace screens {

// The name-entry panel comes with the confirmation panels; until then the
// names stay as they are and the scenario goes on.
bool askPlayerName(Engine& engine, const std::string& prompt, int32_t slot) {
    (void)prompt;
    if (slot < 0 || slot >= kNameSlots) return false;
    notBuilt(engine, "askPlayerName");
    return true;
}

}  // namespace screens
