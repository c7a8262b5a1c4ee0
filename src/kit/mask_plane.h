// Mask pictures: 8-bit grey planes that the masked draw reads beside a
// drawable. Like drawables they are kit-owned copies made from a CPU-side
// image, which stays the master.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

struct MaskPlane {
    int32_t width = 0;
    int32_t height = 0;
    uint64_t version = 0;          // from the kit's version source (drawable.h); masks never change in place
    std::vector<uint8_t> values;   // width * height grey levels, rows top to bottom
};

struct MaskTable {
    std::vector<MaskPlane> slots;
    std::vector<uint8_t> used;
};

}  // namespace kit
