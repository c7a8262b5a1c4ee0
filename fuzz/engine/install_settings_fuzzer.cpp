// The installation settings read from a game folder of arbitrary files: the
// settings store (an INI file, whose GAME_SET_DIR may move the game folder)
// and _CONFIG.ORB, as start-up reads them. Input: the INI text as a part (a
// two-byte length, then the text), then the bytes of _CONFIG.ORB. The block
// also goes through its text form (what `orbe-tool config dump` writes) and
// builds back unchanged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../fuzz_parts.h"
#include "data/config_block.h"
#include "engine/engine.h"
#include "engine/install_settings.h"
#include "kit/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_parts::InputParts in(data, size);
    std::string ini = in.text();
    std::vector<uint8_t> config = in.rest();
    const std::string& folder = fuzz_parts::scratchFolder();
    std::string iniPath = fuzz_parts::writeScratch("registry.ini", ini.data(), ini.size());
    fuzz_parts::writeScratch("_CONFIG.ORB", config);

    static const std::string startFolder = kit::currentDirectory();
    auto engine = std::make_unique<Engine>();
    engine->kit.settings.path = iniPath;
    kit::changeDirectory(folder);
    engine::readInstallSettings(*engine);
    kit::changeDirectory(startFolder);   // GAME_SET_DIR may have moved it anywhere

    data::ConfigBlock block = data::configBlockFromBytes(config);
    data::ConfigBlock back{};
    std::string error;
    fuzz_parts::require(data::configBlockFromText(data::configBlockToText(block), back, error) && back == block);
    return 0;
}
