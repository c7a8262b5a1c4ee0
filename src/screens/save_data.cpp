#include "screens/save_data.h"

#include "engine/engine.h"

namespace screens {

void writeSystemData(Engine& engine) {
    notBuilt(engine, "writeSystemData");
}

}  // namespace screens
