// check: the static checks an author runs before shipping a game: the
// installation file's window layout, and everything check_scripts.cpp finds
// in the scripts. Each finding names its file and line; errors end with
// status 1.
// Declared in tool_commands.h with the other subcommands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "compile_advice.h"
#include "data/config_block.h"
#include "game_check.h"
#include "kit/files.h"
#include "kit/text_encoding.h"
#include "script/compiler.h"
#include "tool_commands.h"

namespace tool {

namespace fs = std::filesystem;

// Copies the twelve values of one geometry field in the order they stand in the configuration. The
// result is built by position, so the members of WindowGeometry must keep that order: the messages
// of checkWindow rely on values 3 and 4 being the counts, 5 and 6 the picture size and the last
// four the text area.
WindowGeometry windowGeometry(const data::ConfigBlock& block, data::ConfigFieldId id) {
    auto v = [&](int i) { return data::fieldValue(block, id, i); };
    return {v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11)};
}

namespace {

// The installation file as text, kept beside the parsed block because the block holds values
// without their lines. lineOf searches it so that a finding can point at the setting.
struct ConfigText {
    std::string path;
    std::vector<std::string> lines;

    // The 1-based line that sets a field, or 0 when no line does.
    int lineOf(const char* field) const {
        // The first match wins. Requiring '=' as the next non-blank character keeps a longer name
        // that begins with the same letters from matching: after "message_window_geometry" the
        // text " = 0" is accepted and "_x = 0" is not.
        for (size_t i = 0; i < lines.size(); ++i) {
            size_t start = lines[i].find_first_not_of(" \t");
            if (start == std::string::npos || lines[i].compare(start, std::strlen(field), field) != 0) continue;
            size_t after = lines[i].find_first_not_of(" \t", start + std::strlen(field));
            if (after != std::string::npos && lines[i][after] == '=') return int(i) + 1;
        }
        // Finding lines count from 1, so 0 is free to mean "no line", and print then shows the
        // file name alone.
        return 0;
    }
};

// A window that cannot show text: no size, no characters or lines, or a text area outside the picture.
void checkWindow(const ConfigText& config, const WindowGeometry& w, const char* field, bool derivedCounts,
                 std::vector<Finding>& findings) {
    // Looked up once, since each finding below concerns the same setting.
    int line = config.lineOf(field);
    std::string at = std::string(field) + " ";
    auto report = [&](const std::string& text) { findings.push_back({config.path, line, true, at + text}); };
    // Without a picture size the text area has nothing to fit into, so the function stops here
    // instead of adding a second finding with the same cause.
    if (w.pictureWidth <= 0 || w.pictureHeight <= 0) {
        report("gives the window a size of " + std::to_string(w.pictureWidth) + " x " + std::to_string(w.pictureHeight) +
               ", so no text can show: set its 5th and 6th values to the window picture's size");
        return;
    }
    // With derived counts the configured characters and lines are not required, so zeros there are
    // no error.
    if (!derivedCounts && (w.perLine <= 0 || w.lines <= 0))
        report("holds " + std::to_string(w.perLine) + " characters per line and " + std::to_string(w.lines) +
               " lines, so no text can show: set its 3rd and 4th values");
    // The area may touch the edge: in a picture 640 wide, textX 20 with width 620 ends at 640 and
    // passes, while width 621 is reported.
    if (w.textX < 0 || w.textY < 0 || w.textWidth <= 0 || w.textHeight <= 0 ||
        w.textX + w.textWidth > w.pictureWidth || w.textY + w.textHeight > w.pictureHeight)
        report("puts the text area (" + std::to_string(w.textWidth) + " x " + std::to_string(w.textHeight) + " at " +
               std::to_string(w.textX) + "," + std::to_string(w.textY) + ") outside the " +
               std::to_string(w.pictureWidth) + " x " + std::to_string(w.pictureHeight) +
               " window: the last four values must fit inside the window picture");
}

// Callback for script::compileScript. The context must be the pair built in compileSources, the
// findings list and the script's path, because the cast cannot check it. The compiler's lines
// count from 0 and findings from 1, hence the + 1.
void compileError(void* context, int, int line, const std::string& text) {
    auto* target = static_cast<std::pair<std::vector<Finding>*, std::string>*>(context);
    // Advice is looked up before the conversion to UTF-8, because adviceFor compares the start of
    // the text with the engine's own message bytes.
    std::string advice = adviceFor(text);
    target->first->push_back(
        {target->second, line + 1, true, kit::cp932ToUtf8(text) + (advice.empty() ? "" : "\n    " + advice)});
}

// Compiles every script of the folder in memory, each in the encoding its bytes suggest.
bool compileSources(const fs::path& dir, const data::ConfigBlock& block, std::vector<SourceScript>& scripts,
                    std::vector<Finding>& findings) {
    // The macro file comes first because its macros are passed to the compilation of each script.
    // Failing to read it is the one case that returns false. Compile errors only add findings, and
    // those scripts still go into the list.
    std::string defSource;
    if (!kit::readWholeFile(kit::resolvePath((dir / "_DEF.S").string()), defSource)) {
        findings.push_back({(dir / "_DEF.S").string(), 0, true, "missing: no script compiles without the macro file"});
        return false;
    }
    // Brings a source to CP932 for the compiler. Plain ASCII and Shift-JIS pass unchanged. For
    // UTF-8 the three-byte mark is cut off first, so it cannot end up in front of the first
    // statement; if the conversion fails, the remaining bytes are used as they are.
    auto asCp932 = [](std::string bytes) {
        if (guessEncoding(bytes) != SourceEncoding::Utf8) return bytes;
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
        std::string out;
        return kit::convertText(bytes, kit::Encoding::Utf8, kit::Encoding::Cp932, out) ? out : bytes;
    };
    script::MacroList macros = script::loadMacroFile(asCp932(defSource));
    script::CompileSettings settings;
    settings.textMode = data::fieldValue(block, data::ConfigFieldId::TextMode);
    settings.bracketMode = data::fieldValue(block, data::ConfigFieldId::NameBracketMode);
    std::error_code error;
    // With the error code argument, a folder that cannot be opened gives an empty loop rather than
    // an exception.
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".S" && ext != ".s") continue;
        SourceScript s;
        s.path = entry.path().string();
        s.name = entry.path().stem().string();
        // Upper case here is what lets Walker::script find a script by comparing with the
        // upper-cased name of a jump. The cast to unsigned char matters because toupper is
        // undefined for negative values.
        std::transform(s.name.begin(), s.name.end(), s.name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        // The macro file was loaded above and is no script of its own. Testing after the
        // upper-casing also skips "_def.s".
        if (s.name == "_DEF") continue;
        std::string source;
        kit::readWholeFile(s.path, source);
        source = asCp932(source);
        // Only the very start of the text counts, which is why the byte order mark must be gone by
        // now. checkScripts collects words from such a file and does not walk its commands.
        s.definitions = source.compare(0, 5, "#RULE") == 0;
        // Lives on the stack for the length of the compileScript call, which hands its address
        // back to compileError.
        std::pair<std::vector<Finding>*, std::string> context{&findings, s.path};
        script::CompileResult result = script::compileScript(source, macros, settings, {compileError, &context});
        s.image = result.script;
        scripts.push_back(std::move(s));
    }
    // Directory order is unspecified; sorting by path gives checkScripts the same order on each
    // run.
    std::sort(scripts.begin(), scripts.end(), [](const SourceScript& a, const SourceScript& b) { return a.path < b.path; });
    return true;
}

// Accepts one source folder and an optional --game folder, in either order. A --game without a
// value falls through to the dash test and fails, as does a second folder. Without --game, the
// folder "game" inside the source folder is used.
bool parseOptions(const Args& args, std::string& source, std::string& game) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--game" && i + 1 < args.size()) game = args[++i];
        else if (!args[i].empty() && args[i][0] == '-') return false;
        else if (source.empty()) source = args[i];
        else return false;
    }
    if (game.empty() && !source.empty()) game = (fs::path(source) / "game").string();
    return !source.empty();
}

void print(const std::vector<Finding>& findings) {
    for (const Finding& f : findings) {
        std::string where = f.line > 0 ? f.file + ":" + std::to_string(f.line) : f.file;
        std::printf("%s: %s: %s\n", where.c_str(), f.error ? "error" : "warning", f.text.c_str());
    }
}

}  // namespace

int runCheckCommand(const Args& args, const ToolOptions&) {
    std::string sourceDir, gameDir;
    if (!parseOptions(args, sourceDir, gameDir)) return commandUsageError("check");
    fs::path source(sourceDir);
    ConfigText config{(source / "_CONFIG.txt").string(), {}};
    std::string configSource, configError;
    data::ConfigBlock block{};
    // The read is tried first, so an empty configError afterwards means the file could not be
    // read, and a filled one holds the parser's reason.
    if (!kit::readWholeFile(config.path, configSource) || !data::configBlockFromText(configSource, block, configError)) {
        std::fprintf(stderr, "orbe-tool: check: %s: %s\n", config.path.c_str(),
                     configError.empty() ? "cannot be read" : configError.c_str());
        return 1;
    }
    config.lines = script::splitSourceLines(configSource);
    CheckInput input;
    // The script checks look names up in the built archives, so nothing can be checked before a
    // build.
    if (data::openAllArchives(input.archives, gameDir, "") != 0) {
        std::fprintf(stderr, "orbe-tool: check: %s has no ob_scr.orb or ob_gra.orb: build the game first "
                             "(orbe-tool build %s), or name its folder with --game\n", gameDir.c_str(), sourceDir.c_str());
        return 1;
    }
    input.gameDir = gameDir;
    std::vector<Finding> findings;
    input.normalWindow = windowGeometry(block, data::ConfigFieldId::MessageWindowGeometry);
    input.fullScreenText = windowGeometry(block, data::ConfigFieldId::NameFaceWindowGeometry);
    input.indent = data::fieldValue(block, data::ConfigFieldId::Indent) != 0;
    bool derived = data::fieldValue(block, data::ConfigFieldId::DerivedCounts) != 0;
    checkWindow(config, input.normalWindow, "message_window_geometry", derived, findings);
    // The full-screen text layout matters only to games that set one.
    if (input.fullScreenText.pictureWidth != 0 || input.fullScreenText.lines != 0)
        checkWindow(config, input.fullScreenText, "name_face_window_geometry", derived, findings);
    // checkScripts runs only when the macro file was readable; without it there are no compiled
    // scripts to walk.
    if (compileSources(source / "scripts", block, input.scripts, findings)) checkScripts(input, findings);
    print(findings);
    // The rest are warnings: three findings with one error print "1 error, 2 warnings". Warnings
    // alone leave the status at 0.
    long errors = std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.error; });
    std::printf("%s: %ld error%s, %ld warning%s\n", sourceDir.c_str(), errors, errors == 1 ? "" : "s",
                long(findings.size()) - errors, long(findings.size()) - errors == 1 ? "" : "s");
    return errors > 0 ? 1 : 0;
}

}  // namespace tool
