// Feeds arbitrary text to the builder of _CONFIG.ORB from its text form (what
// `orbe-tool config build` reads). A block it accepts writes back as text that
// builds the same block again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/config_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    data::ConfigBlock block{};
    std::string error;
    if (!data::configBlockFromText(text, block, error)) {
        if (error.empty()) __builtin_trap();   // a refusal always says why
        return 0;
    }
    data::ConfigBlock again{};
    if (!data::configBlockFromText(data::configBlockToText(block), again, error) || again != block) __builtin_trap();
    return 0;
}
