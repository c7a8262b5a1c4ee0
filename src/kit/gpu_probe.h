// Whether the machine has a graphics device a GL driver could use, told from
// the device nodes alone: without one, every GL rasterizes on the processor,
// and the window is drawn by SDL's software renderer without loading GL.
#pragma once

#include <string>

namespace kit {

// True when devRoot ("/dev") holds a DRM node (dri/card*, dri/renderD*) or
// a proprietary driver's node (nvidia0 and the like, WSL's dxg).
bool hasGpuDevice(const std::string& devRoot = "/dev");

}  // namespace kit
