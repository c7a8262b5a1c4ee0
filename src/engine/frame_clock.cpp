#include "engine/frame_clock.h"

namespace engine {

int32_t framesToSkipFor(int32_t elapsed) {
    if (elapsed < kFrameMs) return 0;
    int32_t skip = elapsed / kFrameMs;
    // A very long frame (loading, a dialog) is not caught up.
    return skip > kMaxCatchUpFrames ? 0 : skip;
}

double startWindowScale(int32_t windowSizeMode, int32_t screenHeight, int32_t workAreaHeight) {
    constexpr int32_t kFrameAllowance = 64;   // caption bar and frame
    if (windowSizeMode != 0) return 1.0;
    if (workAreaHeight < screenHeight + kFrameAllowance)
        return static_cast<double>(workAreaHeight) / (screenHeight + kFrameAllowance);
    return 1.0;
}

}  // namespace engine
