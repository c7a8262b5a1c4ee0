// Builds a small game folder from sources with orbe-tool and runs orbe on it
// headless with the fixed clock, giving back the state dump and the files the
// run wrote. End-to-end tests of every unit go through here.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "kit/image.h"
#include "kit/png_io.h"
#include "test_support.h"

namespace harness {

struct GameSources {
    std::string config = "screen_size_preset = 1\n";   // the _CONFIG text form
    std::string defs = "";                             // the macro file _DEF
    std::map<std::string, std::string> scripts;        // name -> UTF-8 source
    std::map<std::string, kit::Image> pictures;        // name -> picture for ob_gra.orb
};

struct GameRun {
    int status = -1;
    std::string output;          // standard output and error of orbe
    nlohmann::json state;        // the state dump (null when none was written)
    std::string dir;             // the game folder
};

inline void writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

inline std::string tool() { return testing_support::shellQuote(ORBE_TOOL_EXE); }

// Writes the sources into dir/src and builds _CONFIG.ORB, ob_scr.orb and ob_gra.orb in dir.
// Returns "" on success, else what failed with the tool's output.
inline std::string buildGame(const std::string& dir, const GameSources& sources) {
    using testing_support::runCommand;
    using testing_support::shellQuote;
    std::string src = dir + "/src";
    std::filesystem::create_directories(src);
    if (!testing_support::buildConfig(dir, sources.config)) return "config build failed";
    writeFile(src + "/_DEF.S", sources.defs);
    std::string compiled;
    for (const auto& [name, text] : sources.scripts) {
        writeFile(src + "/" + name + ".S", text);
        compiled += " " + shellQuote(src + "/" + name + ".CMP");
    }
    auto r = runCommand(tool() + " compile --encoding utf-8 --config " + shellQuote(dir + "/_CONFIG.ORB") + " " +
                        shellQuote(src));
    if (r.status != 0) return "compile failed: " + r.output;
    r = runCommand(tool() + " pack scripts " + shellQuote(dir + "/ob_scr.orb") + compiled);
    if (r.status != 0) return "pack scripts failed: " + r.output;
    std::map<std::string, kit::Image> pictures = sources.pictures;
    if (pictures.empty()) pictures["BLANK"] = kit::makeImage(1, 1);
    std::string pngs;
    for (const auto& [name, image] : pictures) {
        std::string path = src + "/" + name + ".png";
        kit::writePngFile(image, path);
        pngs += " " + shellQuote(path);
    }
    r = runCommand(tool() + " pack pictures " + shellQuote(dir + "/ob_gra.orb") + pngs);
    if (r.status != 0) return "pack pictures failed: " + r.output;
    return "";
}

// How a run shows itself: without a window, or in a real window on a virtual
// X display (xvfb-run), sound mixed by the fixed clock either way.
enum class Display { Headless, VirtualWindow };

// True when xvfb-run is there to give a run a window.
inline bool virtualDisplayAvailable() { return testing_support::runCommand("command -v xvfb-run").status == 0; }

// Runs orbe with the fixed clock on the game for the given frames with scripted input.
inline GameRun runGame(const std::string& dir, int frames, const std::string& input = "",
                       const std::string& extraArgs = "", Display display = Display::Headless) {
    using testing_support::shellQuote;
    GameRun run;
    run.dir = dir;
    std::string dump = dir + "/state.json";
    std::filesystem::remove(dump);
    std::string inputArg;
    if (!input.empty()) {
        writeFile(dir + "/input.txt", input);
        inputArg = " --input " + shellQuote(dir + "/input.txt");
    }
    std::string registry = dir + "/registry.ini";
    std::string launch = display == Display::Headless
                             ? shellQuote(ORBE_EXE) + " --headless"
                             : "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + shellQuote(dir) +
                                   " xvfb-run -a -s '-screen 0 1280x1024x24' " + shellQuote(ORBE_EXE);
    auto r = testing_support::runCommand("ORBE_REGISTRY=" + shellQuote(registry) + " " + launch +
                                         " --game " + shellQuote(dir) + " --fixed-clock --frames " +
                                         std::to_string(frames) + inputArg + " --dump-state " + shellQuote(dump) +
                                         " " + extraArgs);
    run.status = r.status;
    run.output = r.output;
    std::string text = testing_support::readText(dump);
    if (!text.empty()) run.state = nlohmann::json::parse(text, nullptr, false);
    return run;
}

// Builds a game of the given scripts in a temporary folder and runs it as runGame does.
inline GameRun playScripts(const std::map<std::string, std::string>& scripts, int frames,
                           const std::string& input = "") {
    testing_support::TempDir dir;   // the run's dump is read before the folder goes
    GameSources sources;
    sources.scripts = scripts;
    std::string built = buildGame(dir.path.string(), sources);
    EXPECT_EQ(built, "");
    return runGame(dir.path.string(), frames, input);
}

// The texts of the reported errors.
inline std::vector<std::string> errorTexts(const GameRun& run) {
    std::vector<std::string> out;
    if (run.state.is_object())
        for (const auto& e : run.state["errors"]) out.push_back(e["text"].get<std::string>());
    return out;
}

}  // namespace harness
