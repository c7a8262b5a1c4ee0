// Smooth (bilinear) scaling of a BGRA picture, for showing the back buffer at
// the window's size when the window's renderer scales on the processor: SDL's
// own smooth stretch there costs several times a plain copy; this one, with
// its tables made once per size and each source row filtered across once,
// costs about as much as the copy it feeds.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

struct LinearRowKernels;

struct LinearScaler {
    const LinearRowKernels* kernels = nullptr;   // the row steps; null: the best the processor runs
    int32_t sourceW = 0, sourceH = 0, targetW = 0, targetH = 0;
    std::vector<int32_t> columns;       // per target column: the left source column
    std::vector<uint32_t> columnWeights;   // and the right one's weight, 0..256
    std::vector<uint16_t> columnLanes;  // per target column: 4 lanes of the left weight, 4 of the right
    std::vector<uint16_t> columnPairs;  // per target column: the left and the right weight, 4 times over
    bool nearColumns = false;           // no target column is more than 2 source columns past the one before
    std::vector<int32_t> rows;          // per target row: the upper source row
    std::vector<uint32_t> rowWeights;   // and the lower one's weight, 0..256
    // Two source rows filtered across (target width), each pixel's four bytes
    // in 16-bit lanes, and the source row each holds.
    std::vector<uint64_t> filtered[2];
    int32_t filteredRow[2] = {-1, -1};
    std::vector<uint64_t> spread;       // one source row and its last pixel 4 times again
};

// Scales the source (sw x sh, sourceStride pixels a row) to the target
// (tw x th, targetStride pixels a row); pixel centres line up, edges repeat.
void scaleLinear(LinearScaler& scaler, const uint32_t* source, int32_t sw, int32_t sh, int32_t sourceStride,
                 uint32_t* target, int32_t tw, int32_t th, int32_t targetStride);

}  // namespace kit
