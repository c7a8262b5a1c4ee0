// The command line of orbe, parsed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
    int32_t frame = -1;   // -1: at shutdown ("last")
    std::string path;
};

struct RunOptions {
    std::string gameDir;
    bool headless = false;
    int32_t frameLimit = -1;        // --frames
    int32_t fixedClockMs = 0;       // --fixed-clock; 0 = the real clock
    std::string inputPath;
    std::vector<ScreenshotRequest> screenshots;
    std::string dumpStatePath;
    std::string audioOutPath;
    std::string scriptKeyHex;
    bool verbose = false;
    bool help = false;      // --help: print the options and end
    bool version = false;   // --version
};

// Parses argv; false with a message naming the fault (the caller prints usage and exits 2).
bool parseRunOptions(int argc, const char* const* argv, RunOptions& options, std::string& error);
// The short usage (after an option error) and the whole help (--help).
const char* runUsage();
const char* runHelp();

}  // namespace engine
