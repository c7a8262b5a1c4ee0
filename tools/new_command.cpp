// new: a new game folder that compiles and plays as it stands, laid out as
// `orbe-tool build` expects it: _CONFIG.txt, scripts/ (with the macro file
// _DEF.S and the first script _start.S), pictures/ and a README.
// Declared in tool_commands.h with the other subcommands.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "kit/files.h"
#include "kit/image.h"
#include "kit/png_io.h"
#include "tool_commands.h"

namespace tool {

namespace {

// Writes a small starter game from text and pictures held in this code. runNewCommand refuses a
// folder with content, makes the subfolders, derives one key from the folder's name and then
// writes six files, stopping at the first failure. keyFor's result goes into both the settings and
// the README. The settings text, the script and the drawn pictures refer to one another by size
// and by file name, so a change to one usually needs a matching change in another.
constexpr int32_t kScreenWidth = 800;   // screen_size_preset 1
constexpr int32_t kScreenHeight = 600;
// configText repeats 760 and 170 as plain digits in its geometry line, so a new size has to be
// entered there too.
constexpr int32_t kWindowWidth = 760;   // the window picture, as message_window_geometry says
constexpr int32_t kWindowHeight = 170;
constexpr size_t kRegistryKeyBytes = 31;   // the field holds 32 bytes with its NUL

// The folder's name as a settings key: letters, digits, "-" and "_" only.
std::string keyFor(const std::string& folder) {
    std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    // A path ending in a slash has an empty last part, so the folder's name is that of its parent
    // path.
    if (path.filename().empty()) path = path.parent_path();   // "mygame/"
    std::string key;
    // Bytes that do not fit are skipped, not replaced: "My Game!" becomes "MyGame". The cast is
    // needed because isalnum is undefined for negative char values, which bytes beyond ASCII can
    // be.
    for (char c : path.filename().string())
        if (key.size() < kRegistryKeyBytes && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
            key += c;
    // A name with no usable character at all would leave the settings with empty names, so a fixed
    // word stands in.
    return key.empty() ? "GAME" : key;
}

// The key goes between quotes without escaping, which works because keyFor lets no quote or
// backslash through. The geometry has to fit together: 25 characters of pitch 26 take 650 of the
// 700 text width, 3 lines of 34 take 102 of 110, and the window at x 20 with width 760 leaves 20
// free on the right of an 800 screen.
std::string configText(const std::string& key) {
    return "# The game's installation settings: `orbe-tool build` makes _CONFIG.ORB from this text.\n"
           "# Every field not named here is 0; `orbe-tool doc config` lists them all.\n"
           "game_name = \"" + key + "\"\n"
           "windowCaption = \"" + key + "\"\n"
           "registryKey = \"" + key + "\"\n"
           "# An 800 x 600 screen.\n"
           "screen_size_preset = 1\n"
           "message_font_size = 24\n"
           "# Text mode 1: text lines gather on a page until a line holding only a backslash.\n"
           "text_mode = 1\n"
           "default_G58_text_speed = 180\n"
           "# The message window: pitch, line pitch, characters per line, lines, picture width and\n"
           "# height, position, text area width and height, text area offset.\n"
           "message_window_geometry = 26,34,25,3,760,170,20,420,700,110,30,46\n"
           "# The name plate: above the window's left end.\n"
           "window_positions = 0,0,16,-36,180,34,18,-2\n"
           "# G67: the window's opacity.\n"
           "config_defaults_1544 = 230,0,0,0,0,0\n";
}

// The comment line also fills the first line, where a macro would not count; without it #PAUSE
// would move up and be lost.
constexpr const char* kMacros =
    ";; Macros: \"#NAME<tab>value\" lines from the second line on replace NAME in every script.\n"
    "#PAUSE\t@SLEEP 300\n";

// BG_START is the picture runNewCommand writes, named without ".png". Each "\\\n" puts a single
// backslash on its line, which ends a page in text mode 1. The choice stores 1 or 2 in V20 and the
// two @IF blocks read it; the last line jumps back to :START, so the story repeats and V21 grows
// by one each round.
constexpr const char* kFirstScript =
    ";; The engine runs the script named _start first.\n"
    "@GAMEINIT\n"
    "!S1=1\n"
    "@SAVECTRL 0\n"
    ":START\n"
    "@BG BG_START,2\n"
    "@WIN_OPEN 0\n"
    ";; A text line is message text; a line holding only a backslash ends the page.\n"
    "はじめまして。これが最初のページです。\n"
    "クリックすると次のページへ進みます。\n"
    "\\\n"
    ">案内人\n"
    "どちらへ進みますか？\n"
    ";; The options of a choice are the \"<\" lines of the block below it.\n"
    "@SELECT\n"
    "{\n"
    "<右の道\n"
    "\t!V20=1\n"
    "<左の道\n"
    "\t!V20=2\n"
    "}\n"
    "@IF V20==1\n"
    "{\n"
    "\t右の道を選びました。\n"
    "\t\\\n"
    "}\n"
    "@IF V20==2\n"
    "{\n"
    "\t左の道を選びました。\n"
    "\t\\\n"
    "}\n"
    ";; V21 counts the times the story was played to its end.\n"
    "!V21=V21+1\n"
    "おわり\n"
    "\\\n"
    "@GO START\n";

std::string readmeText(const std::string& key) {
    return "# " + key + "\n\n"
           "A game for the ORBE engine, made by `orbe-tool new`.\n\n"
           "| file | what it holds |\n|---|---|\n"
           "| `_CONFIG.txt` | the installation settings: screen size, message window, text mode |\n"
           "| `scripts/_DEF.S` | the macros every script may use (needed, even when empty) |\n"
           "| `scripts/_start.S` | the first script the engine runs |\n"
           "| `pictures/*.png` | pictures, named in scripts by their file name without `.png` |\n"
           "| `effects/*.ogg`, `voices/*.ogg` | sound effects and voices (optional) |\n\n"
           "Build the playable folder `game/` and play it:\n\n"
           "    orbe-tool build .\n"
           "    orbe --game game\n\n"
           "Check the game before shipping it: `orbe-tool check .`\n";
}

// A soft evening gradient for the first background.
kit::Image background() {
    kit::Image image = kit::makeImage(kScreenWidth, kScreenHeight, false);
    for (int32_t y = 0; y < kScreenHeight; ++y) {
        // Multiplying before dividing keeps the integer steps; y / kScreenHeight alone would be 0
        // on every row. Red runs from 40 at the top to 189 on row 599 (150 * 599 / 600 = 149),
        // green from 60 to 119.
        uint8_t r = uint8_t(40 + 150 * y / kScreenHeight), g = uint8_t(60 + 60 * y / kScreenHeight);
        uint8_t b = uint8_t(140 - 60 * y / kScreenHeight);
        for (int32_t x = 0; x < kScreenWidth; ++x) image.row(y)[x] = kit::bgra(r, g, b);
    }
    return image;
}

// The message window: a dark plate with a light border.
kit::Image windowPicture() {
    kit::Image image = kit::makeImage(kWindowWidth, kWindowHeight, true);
    for (int32_t y = 0; y < kWindowHeight; ++y)
        for (int32_t x = 0; x < kWindowWidth; ++x) {
            // Three pixels on each side: columns 0 to 2 and 757 to 759, rows 0 to 2 and 167 to
            // 169.
            bool border = x < 3 || y < 3 || x >= kWindowWidth - 3 || y >= kWindowHeight - 3;
            image.row(y)[x] = border ? kit::bgra(220, 220, 235, 255) : kit::bgra(16, 20, 40, 210);
        }
    return image;
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    if (kit::writeWholeFile(path.string(), text)) return true;
    std::fprintf(stderr, "orbe-tool: cannot write %s\n", path.string().c_str());
    return false;
}

bool writePicture(const std::filesystem::path& path, const kit::Image& image) {
    if (kit::writePngFile(image, path.string())) return true;
    std::fprintf(stderr, "orbe-tool: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

int runNewCommand(const Args& args, const ToolOptions&) {
    // A leading "-" is refused so that a mistyped option does not become a folder name.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return commandUsageError("new");
    std::filesystem::path dir(args[0]);
    std::error_code error;
    // Stops before anything is written, so an author's existing files are not overwritten.
    if (std::filesystem::exists(dir, error) && !std::filesystem::is_empty(dir, error)) {
        std::fprintf(stderr, "orbe-tool: %s is not empty: a new game goes into a new or empty folder\n",
                     args[0].c_str());
        return 1;
    }
    std::filesystem::create_directories(dir / "scripts", error);
    std::filesystem::create_directories(dir / "pictures", error);
    if (error) {
        std::fprintf(stderr, "orbe-tool: cannot make the folder %s (%s)\n", args[0].c_str(), error.message().c_str());
        return 1;
    }
    // The path is made absolute so that "." gets a real name: inside /work/mygame it normalizes to
    // "/work/mygame/", and keyFor returns "mygame".
    std::string key = keyFor(std::filesystem::absolute(dir, error).lexically_normal().string());
    // The chain stops at the first failed write, whose helper has already named the file. What was
    // made until then stays, so the folder must be emptied before another try.
    bool written = writeText(dir / "_CONFIG.txt", configText(key)) && writeText(dir / "README.md", readmeText(key)) &&
                   writeText(dir / "scripts" / "_DEF.S", kMacros) &&
                   writeText(dir / "scripts" / "_start.S", kFirstScript) &&
                   writePicture(dir / "pictures" / "BG_START.png", background()) &&
                   writePicture(dir / "pictures" / "SYS_TW.png", windowPicture());
    if (!written) return 1;
    std::printf("made %s: build it with `orbe-tool build %s`, then play it with `orbe --game %s/game`\n",
                args[0].c_str(), args[0].c_str(), args[0].c_str());
    return 0;
}

}  // namespace tool
