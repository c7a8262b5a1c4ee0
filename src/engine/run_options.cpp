#include "engine/run_options.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool parseCount(const std::string& text, int32_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

const char* runUsage() {
    return "usage: orbe [--game DIR] [--headless] [--frames N] [--fixed-clock[=MS]] [--input FILE]\n"
           "            [--screenshot N:PATH|last:PATH]... [--dump-state PATH] [--audio-out PATH]\n"
           "            [--script-key HEX28] [--verbose]\n";
}

bool parseRunOptions(int argc, const char* const* argv, RunOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--game") {
            if (!value(o.gameDir)) return false;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!parseCount(v, o.frameLimit)) {
                error = "--frames takes a whole number, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--fixed-clock") {
            o.fixedClockMs = 16;
        } else if (arg.rfind("--fixed-clock=", 0) == 0) {
            v = arg.substr(14);
            if (!parseCount(v, o.fixedClockMs) || o.fixedClockMs == 0) {
                error = "--fixed-clock takes a positive number of milliseconds, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--input") {
            if (!value(o.inputPath)) return false;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            size_t colon = v.find(':');
            ScreenshotRequest shot;
            std::string when = colon == std::string::npos ? "" : v.substr(0, colon);
            shot.path = colon == std::string::npos ? "" : v.substr(colon + 1);
            if (shot.path.empty() || (when != "last" && !parseCount(when, shot.frame))) {
                error = "--screenshot takes N:PATH or last:PATH, not \"" + v + "\"";
                return false;
            }
            if (when == "last") shot.frame = -1;
            o.screenshots.push_back(shot);
        } else if (arg == "--dump-state") {
            if (!value(o.dumpStatePath)) return false;
        } else if (arg == "--audio-out") {
            if (!value(o.audioOutPath)) return false;
        } else if (arg == "--script-key") {
            if (!value(o.scriptKeyHex)) return false;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace engine
