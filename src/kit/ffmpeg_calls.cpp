#include "kit/ffmpeg_calls.h"

#include <dlfcn.h>

#include <memory>

namespace kit {

namespace {

// The libraries by the names of the versions whose headers the player was built with.
#define ORBE_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)
enum Library { Util, Codec, Format, Scale, Resample, kLibraries };
constexpr const char* kLibraryNames[kLibraries] = {
    ORBE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    ORBE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    ORBE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
    ORBE_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    ORBE_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
};
#undef ORBE_SONAME

std::unique_ptr<FfmpegCalls> loadCalls() {
    void* handles[kLibraries] = {};
    for (int i = 0; i < kLibraries; ++i) {
        handles[i] = ::dlopen(kLibraryNames[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) return nullptr;   // what was opened stays: it is opened once per run
    }
    auto calls = std::make_unique<FfmpegCalls>();
    bool complete = true;
#define ORBE_FFMPEG_FIND(library, name)                                                 \
    calls->name = reinterpret_cast<decltype(&::name)>(::dlsym(handles[library], #name)); \
    complete = complete && calls->name != nullptr;
    ORBE_FFMPEG_CALLS(ORBE_FFMPEG_FIND)
#undef ORBE_FFMPEG_FIND
    if (!complete) return nullptr;
    return calls;
}

}  // namespace

const FfmpegCalls* ffmpegCalls() {
    static const std::unique_ptr<FfmpegCalls> calls = loadCalls();
    return calls.get();
}

}  // namespace kit
