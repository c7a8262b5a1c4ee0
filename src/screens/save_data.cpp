#include "screens/save_data.h"

#include "engine/engine.h"

namespace screens {

void writeSystemData(Engine& engine) {
    notBuilt(engine, "writeSystemData");
}

void anySaveExists(Engine& engine) { notBuilt(engine, "anySaveExists"); }

}  // namespace screens
