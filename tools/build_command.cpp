// build: a game's source folder to its playable folder in one step. The
// source folder is laid out as `orbe-tool new` makes it: _CONFIG.txt,
// scripts/*.S (with _DEF.S), pictures/*.png, and optionally effects/*.ogg and
// voices/*.ogg. Each step is the subcommand an author would run by hand.
// Declared in tool_commands.h with the other subcommands.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kit/files.h"
#include "tool_commands.h"

namespace tool {

namespace {

namespace fs = std::filesystem;

struct BuildOptions {
    std::string source;
    std::string out;                // default: SOURCE/game
    std::string encoding = "auto";  // of the scripts: each as its bytes read, unless given
};

bool parseOptions(const Args& args, BuildOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        bool hasValue = i + 1 < args.size();
        if (args[i] == "-o" && hasValue) options.out = args[++i];
        else if (args[i] == "--encoding" && hasValue) options.encoding = args[++i];
        else if (!args[i].empty() && args[i][0] == '-') return false;
        else if (options.source.empty()) options.source = args[i];
        else return false;
    }
    if (options.source.empty()) return false;
    if (options.out.empty()) options.out = (fs::path(options.source) / "game").string();
    return true;
}

// The files of a folder whose extension is one of those given (any case), sorted.
std::vector<std::string> filesIn(const fs::path& dir, std::initializer_list<const char*> extensions) {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        for (const char* wanted : extensions)
            if (ext == wanted && entry.is_regular_file(error)) paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

int run(int (*command)(const Args&, const ToolOptions&), Args args, const std::vector<std::string>& files,
        const ToolOptions& toolOptions) {
    args.insert(args.end(), files.begin(), files.end());
    return command(args, toolOptions);
}

// The scripts are compiled in a private copy, so the source folder keeps no .CMP files.
int compileAndPackScripts(const BuildOptions& options, const fs::path& config, const ToolOptions& toolOptions) {
    kit::TempDirectory temp;
    fs::path work = fs::path(kit::tempDirectoryPath(temp)) / "scripts";
    std::error_code error;
    fs::create_directories(work, error);
    std::vector<std::string> sources = filesIn(fs::path(options.source) / "scripts", {".s"});
    for (const std::string& source : sources) fs::copy_file(source, work / fs::path(source).filename(), error);
    int status = error ? 1 : 0;
    if (error) std::fprintf(stderr, "orbe-tool: build: cannot copy the scripts (%s)\n", error.message().c_str());
    if (status == 0)
        status = run(runCompileCommand, {"--encoding", options.encoding, "--config", config.string(), work.string()}, {},
                     toolOptions);
    std::vector<std::string> compiled;
    for (const std::string& path : filesIn(work, {".cmp"}))
        if (fs::path(path).stem() != "_DEF") compiled.push_back(path);
    if (status == 0)
        status = run(runPackCommand, {"scripts", (fs::path(options.out) / "ob_scr.orb").string()}, compiled,
                     toolOptions);
    kit::removeTempDirectory(temp);
    return status;
}

struct KitFolder {
    const char* folder;    // in the source folder
    const char* archive;   // in the game folder
};

constexpr KitFolder kKitFolders[] = {{"effects", "ob_se.orb"}, {"voices", "ob_cv.orb"}};

}  // namespace

int runBuildCommand(const Args& args, const ToolOptions& toolOptions) {
    BuildOptions options;
    if (!parseOptions(args, options)) return commandUsageError("build");
    fs::path source(options.source), out(options.out);
    for (const char* needed : {"_CONFIG.txt", "scripts/_DEF.S", "scripts", "pictures"}) {
        if (fs::exists(source / needed)) continue;
        std::fprintf(stderr, "orbe-tool: build: %s has no %s (orbe-tool new DIR shows the layout)\n",
                     options.source.c_str(), needed);
        return 1;
    }
    std::error_code error;
    fs::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "orbe-tool: build: cannot make %s (%s)\n", options.out.c_str(), error.message().c_str());
        return 1;
    }
    fs::path config = out / "_CONFIG.ORB";
    if (run(runConfigCommand, {"build", (source / "_CONFIG.txt").string(), "-o", config.string()}, {}, toolOptions))
        return 1;
    if (compileAndPackScripts(options, config, toolOptions)) return 1;
    std::vector<std::string> pictures = filesIn(source / "pictures", {".png"});
    if (pictures.empty()) {
        std::fprintf(stderr, "orbe-tool: build: %s/pictures has no PNG picture; the engine needs ob_gra.orb\n",
                     options.source.c_str());
        return 1;
    }
    if (run(runPackCommand, {"pictures", (out / "ob_gra.orb").string()}, pictures, toolOptions)) return 1;
    for (const KitFolder& kitFolder : kKitFolders) {
        std::vector<std::string> sounds = filesIn(source / kitFolder.folder, {".ogg"});
        if (!sounds.empty() &&
            run(runPackCommand, {"kit", (out / kitFolder.archive).string()}, sounds, toolOptions))
            return 1;
    }
    std::printf("built %s\n", options.out.c_str());
    return 0;
}

}  // namespace tool
