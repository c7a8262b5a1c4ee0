/*
 * Turns the command line into a RunOptions and supplies the two usage texts. parseRunOptions walks
 * argv once from left to right, matches an argument by its exact spelling, and lets options that
 * need a value consume the argument after it. Numbers pass through parseCount, which rejects
 * anything that is not a plain non-negative int32. The first fault stops the walk with a message
 * in error, and fields set before it keep their new values.
 */
#include "engine/run_options.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Writes out only on success, so a rejected text leaves the caller's default in place. strtol
// stops at the first character it cannot use, so "12x" leaves end on the 'x' and fails, as does
// "-3" through the sign test.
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

// The 16 quoted for --fixed-clock repeats the number parseRunOptions assigns, so change both
// together.
const char* runHelp() {
    return "usage: orbe [OPTION]...\n"
           "Plays the ORBE game in the current directory (its _CONFIG.ORB and ob_*.orb files) in a window.\n"
           "\n"
           "  --game DIR               change into DIR first (the game folder)\n"
           "  --headless               no window and no audio device\n"
           "  --frames N               end after N frames as if the window had been closed\n"
           "  --fixed-clock[=MS]       every frame advances the clock by MS milliseconds (16)\n"
           "  --input FILE             scripted input, one event a line: FRAME click X Y, rclick X Y,\n"
           "                           move X Y, wheel N, key NAME, keydown NAME, keyup NAME,\n"
           "                           text UTF-8, drop PATH, close, press X Y and release X Y\n"
           "                           (hold the left button between them); through the window's own\n"
           "                           pointer path and scaling: wmove X Y, wclick X Y, wrclick X Y\n"
           "                           (window pixels), wsize W H (resize as a player would)\n"
           "  --screenshot N:PATH      write the back buffer of frame N as PNG (repeatable);\n"
           "                           last:PATH at shutdown\n"
           "  --dump-state PATH        write the engine's state as JSON at shutdown\n"
           "  --audio-out PATH         headless: write the mixed sound as a WAV file\n"
           "  --script-key HEX28       the game's 14-byte script mask key, as 28 hex digits\n"
           "  --verbose                print reported errors as they happen (without it, a\n"
           "                           summary of them at the end of the run)\n"
           "  --help                   print this help and end\n"
           "  --version                print the version and end\n"
           "\n"
           "Exit status: 0 normal end (also without _CONFIG.ORB, or when another copy runs in a window),\n"
           "1 the game could not start (what was missing goes to standard error), 2 an option error.\n";
}

// Fields are not reset first: an option that is absent keeps the value the caller passed in. When
// a single-valued option is repeated, the last one wins.
bool parseRunOptions(int argc, const char* const* argv, RunOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. The next
        // argument is taken as it stands, even if it looks like an option: "--game --headless"
        // sets gameDir to "--headless".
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
            // Splits at the first colon, so the path may contain more of them: "10:C:/a.png" gives
            // frame 10 and path "C:/a.png". Without a colon both halves are empty and the path
            // test rejects the value.
            size_t colon = v.find(':');
            ScreenshotRequest shot;
            std::string when = colon == std::string::npos ? "" : v.substr(0, colon);
            shot.path = colon == std::string::npos ? "" : v.substr(colon + 1);
            if (shot.path.empty() || (when != "last" && !parseCount(when, shot.frame))) {
                error = "--screenshot takes N:PATH or last:PATH, not \"" + v + "\"";
                return false;
            }
            // parseCount refuses negative numbers, so -1 cannot clash with a frame the user typed.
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
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help and --version, so a later unknown option still makes
            // the call fail.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace engine
