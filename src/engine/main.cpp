// orbe: plays the game in the current directory (or --game DIR).
// The program entry: nothing calls into it, so it has no header.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "data/script_key.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "engine/run_options.h"
#include "engine/state_dump.h"
#include "kit/files.h"

// Checks all options and inputs before the kit is created. Bad options, keys, input files or
// directories return 2, help and version return 0, and otherwise the result of runEngine is
// returned.
int main(int argc, char** argv) {
    auto engine = std::make_unique<Engine>();
    engine::RunOptions& options = engine->options;
    std::string error;
    if (!engine::parseRunOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "orbe: %s\n%s", error.c_str(), engine::runUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::runHelp(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("orbe %s\n", ORBE_VERSION);
        return 0;
    }
    // Output and input paths are taken from where orbe was started, before any change of directory.
    auto absolute = [](std::string& path) {
        std::error_code ec;
        // An empty path means the option was not given and has to stay empty, because later tests
        // rely on that.
        if (!path.empty()) path = std::filesystem::absolute(path, ec).string();
    };
    absolute(options.inputPath);
    absolute(options.dumpStatePath);
    absolute(options.audioOutPath);
    for (auto& shot : options.screenshots) absolute(shot.path);
    data::ScriptKey key{};
    // The parsed key is not used further here; the call only rejects a malformed one early.
    if (!options.scriptKeyHex.empty() && !data::parseScriptKey(options.scriptKeyHex, key)) {
        std::fprintf(stderr, "orbe: --script-key takes 28 hexadecimal digits\n%s", engine::runUsage());
        return 2;
    }
    std::vector<kit::InputEvent> events;
    if (!options.inputPath.empty()) {
        std::string text;
        if (!kit::readWholeFile(options.inputPath, text)) {
            std::fprintf(stderr, "orbe: cannot read the input file %s\n", options.inputPath.c_str());
            return 2;
        }
        if (!kit::parseInputScript(text, events, error)) {
            std::fprintf(stderr, "orbe: %s: %s\n", options.inputPath.c_str(), error.c_str());
            return 2;
        }
    }
    // Comes after the paths were made absolute, since relative ones would otherwise point into the
    // game directory.
    if (!options.gameDir.empty() && !kit::changeDirectory(options.gameDir)) {
        std::fprintf(stderr, "orbe: cannot enter the game directory %s\n", options.gameDir.c_str());
        return 2;
    }
    kit::kitCreate(engine->kit, options.headless ? kit::BackendKind::Headless : kit::BackendKind::Sdl);
    // Zero or less leaves the kit's usual clock in place.
    if (options.fixedClockMs > 0) kit::kitUseFixedClock(engine->kit, options.fixedClockMs);
    kit::kitSetInputScript(engine->kit, std::move(events));
    engine->errors.verbose = options.verbose;
    int status = engine::runEngine(*engine);
    // A dump is written only if the engine started. A failed write replaces the status from
    // runEngine, so the caller sees the missing output even after a normal run.
    if (engine->started && !options.dumpStatePath.empty() && !engine::writeStateDump(*engine, options.dumpStatePath)) {
        std::fprintf(stderr, "orbe: cannot write the state dump %s\n", options.dumpStatePath.c_str());
        status = engine::kExitOutputNotWritten;
    }
    return status;
}
