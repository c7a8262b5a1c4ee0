// One display mode as the platform lists it.
#pragma once

#include <cstdint>

namespace kit {

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 32;   // bits per pixel (true colour kept in four bytes counts as 32)
};

}  // namespace kit
