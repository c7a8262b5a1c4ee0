// Feeds arbitrary text to the builder of _CONFIG.ORB from its text form (what
// `orbe-tool config build` reads). A block it accepts writes back as text that
// builds the same block again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../fuzz_parts.h"
#include "data/config_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    data::ConfigBlock block{};
    std::string error;
    if (!data::configBlockFromText(text, block, error)) {
        fuzz_parts::require(!error.empty());   // a refusal always says why
        return 0;
    }
    data::ConfigBlock again{};
    fuzz_parts::require(data::configBlockFromText(data::configBlockToText(block), again, error) && again == block);
    return 0;
}
