// compile: script sources (NAME.S, Shift-JIS or UTF-8) to compiled images (NAME.CMP).
// Declared in tool_commands.h with the other subcommands.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "compile_advice.h"
#include "data/config_block.h"
#include "kit/files.h"
#include "kit/text_encoding.h"
#include "script/compiler.h"
#include "tool_commands.h"

namespace tool {
namespace {

constexpr size_t kConfigTextModeOffset = data::fieldOffset(data::ConfigFieldId::TextMode);
constexpr size_t kConfigBracketModeOffset = data::fieldOffset(data::ConfigFieldId::NameBracketMode);

// How the sources are read: as Shift-JIS (CP932, unless a UTF-8 byte-order
// mark says otherwise), as UTF-8, or each as its bytes suggest.
enum class Encoding { Cp932, Utf8, Auto };

struct CompileOptions {
    int textMode = -1;
    int bracketMode = -1;
    std::string configPath;
    bool changedOnly = false;
    bool textModeGiven = false;   // from --config or --text-mode
    Encoding encoding = Encoding::Cp932;
    std::string sourceDir;
    std::vector<std::string> names;
};

bool parseMode(const std::string& text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 255) return false;
    out = int(value);
    return true;
}

bool parseOptions(const Args& args, CompileOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--text-mode" && hasValue) {
            if (!parseMode(args[++i], options.textMode)) return false;
        } else if (a == "--bracket-mode" && hasValue) {
            if (!parseMode(args[++i], options.bracketMode)) return false;
        } else if (a == "--config" && hasValue) {
            options.configPath = args[++i];
        } else if (a == "--changed-only") {
            options.changedOnly = true;
        } else if (a == "--encoding" && hasValue) {
            std::string e = args[++i];
            if (e == "utf-8" || e == "UTF-8" || e == "utf8") options.encoding = Encoding::Utf8;
            else if (e == "auto") options.encoding = Encoding::Auto;
            else if (e == "cp932" || e == "CP932" || e == "shift-jis") options.encoding = Encoding::Cp932;
            else return false;
        } else if (a.size() > 1 && a[0] == '-') {
            return false;
        } else if (options.sourceDir.empty()) {
            options.sourceDir = a;
        } else {
            options.names.push_back(a);
        }
    }
    return !options.sourceDir.empty();
}

bool loadModes(CompileOptions& options, script::CompileSettings& settings) {
    settings = {};
    if (!options.configPath.empty()) {
        std::vector<uint8_t> config;
        if (!kit::readWholeFile(kit::resolvePath(options.configPath), config) ||
            config.size() <= kConfigBracketModeOffset) {
            std::fprintf(stderr, "orbe-tool: cannot read the modes from %s\n", options.configPath.c_str());
            return false;
        }
        settings.textMode = config[kConfigTextModeOffset];
        settings.bracketMode = config[kConfigBracketModeOffset];
    }
    if (options.textMode >= 0) settings.textMode = options.textMode;
    if (options.bracketMode >= 0) settings.bracketMode = options.bracketMode;
    options.textModeGiven = !options.configPath.empty() || options.textMode >= 0;
    return true;
}

struct FileErrors {
    std::string path;       // as given, for editors that jump to "path:line:"
    std::string fileName;   // as the engine names the file in its own texts
    int count = 0;
};

// "path:LINE: " with the line an editor shows (counting from 1), then the
// engine's own text, whose line counts from 0, and beneath it what to do.
void printCompileError(FileErrors& errors, int line, const std::string& textUtf8, const std::string& advice = "") {
    ++errors.count;
    std::fprintf(stderr, "%s:%d: %s(%d):(COMPILE) %s\n", errors.path.c_str(), line + 1, errors.fileName.c_str(), line,
                 textUtf8.c_str());
    if (!advice.empty()) std::fprintf(stderr, "    %s\n", advice.c_str());
}

void printError(void* context, int, int line, const std::string& text) {
    printCompileError(*static_cast<FileErrors*>(context), line, kit::cp932ToUtf8(text), adviceFor(text));
}

// The tool's own findings: "path:LINE: error: TEXT" (or warning).
void printFinding(const FileErrors& errors, int line, const char* level, const std::string& text) {
    std::fprintf(stderr, "%s:%d: %s: %s\n", errors.path.c_str(), line + 1, level, text.c_str());
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a source as CP932 bytes; UTF-8 sources (the option or a byte-order
// mark) are converted line by line so that a failure names its line. A
// source whose bytes do not fit the encoding it is read in is told so.
bool readSource(const std::string& path, Encoding encoding, std::string& out, FileErrors& errors) {
    if (!kit::readWholeFile(path, out)) {
        std::fprintf(stderr, "orbe-tool: cannot read %s\n", path.c_str());
        ++errors.count;
        return false;
    }
    bool bom = out.size() >= 3 && out.compare(0, 3, "\xEF\xBB\xBF") == 0;
    SourceEncoding guess = guessEncoding(out);
    if (encoding == Encoding::Auto) encoding = guess == SourceEncoding::Utf8 ? Encoding::Utf8 : Encoding::Cp932;
    if (encoding == Encoding::Cp932 && !bom) {
        if (guess == SourceEncoding::Utf8)
            printFinding(errors, 0, "warning",
                         "this file is UTF-8 but is compiled as Shift-JIS (CP932), so its text would come out "
                         "garbled: compile it with --encoding utf-8");
        return true;
    }
    if (!bom && guess == SourceEncoding::ShiftJis) {
        ++errors.count;
        printFinding(errors, 0, "error",
                     "this file is not UTF-8 (it reads as Shift-JIS): compile it without --encoding utf-8");
        return false;
    }
    if (bom) out.erase(0, 3);
    std::string converted;
    bool clean = true;
    size_t start = 0;
    for (int line = 0; start <= out.size(); ++line) {
        size_t end = out.find('\n', start);
        std::string piece = out.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        std::string cp932;
        if (!kit::convertText(piece, kit::Encoding::Utf8, kit::Encoding::Cp932, cp932)) {
            printCompileError(errors, line, "a character that Shift-JIS (CP932) cannot hold",
                              "the engine keeps text in Shift-JIS: write this character another way");
            clean = false;
        }
        converted += cp932;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    out = std::move(converted);
    return clean;
}

std::string compiledPathFor(const std::string& sourcePath) {
    return sourcePath.substr(0, sourcePath.size() - 1) + "CMP";
}

bool isNewer(const std::string& a, const std::string& b) {
    std::error_code error;
    auto timeA = std::filesystem::last_write_time(a, error);
    if (error) return false;
    auto timeB = std::filesystem::last_write_time(b, error);
    return !error && timeA > timeB;
}

std::vector<std::string> listSources(const std::string& dir) {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.size() > 2 && name[name.size() - 2] == '.' &&
            (name.back() == 'S' || name.back() == 's'))
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A jump to a label that the script itself does not define only fails when
// it is run, so it is a warning here, not an error.
void warnUndefinedLabels(const FileErrors& errors, const script::CompileResult& result) {
    std::string name = errors.fileName.substr(0, errors.fileName.size() - 2);   // without ".S"
    for (const script::JumpTarget& jump : script::undefinedLabelJumps(result, name))
        std::fprintf(stderr, "%s:%d: warning: this script has no label %s\n", errors.path.c_str(), jump.line + 1,
                     kit::cp932ToUtf8(jump.label).c_str());
}

// What the engine's compiler takes without a word but an author did not mean:
// page ends compiled in the text mode nobody chose, and "!V30=".
void checkSource(FileErrors& errors, const std::string& source, bool textModeGiven) {
    int pageEnd = firstPageEndLine(source);
    if (!textModeGiven && pageEnd >= 0)
        printFinding(errors, pageEnd, "warning",
                     "this line ends a page, but no --config was given, so text mode 0 is assumed (every text "
                     "line is a page of its own): give --config _CONFIG.ORB (or --text-mode N)");
    for (int line : emptyAssignmentLines(source)) {
        ++errors.count;
        printFinding(errors, line, "error",
                     "nothing after \"=\": this calculation would store 0; write the value (for example !V30=0)");
    }
}

// Compiles one source beside itself; returns the number of errors. A source
// with errors writes nothing, so an image compiled earlier stays as it was.
int compileOne(const std::string& path, const script::MacroList& macros, const CompileOptions& options,
               const script::CompileSettings& settings) {
    FileErrors errors{path, baseName(path), 0};
    std::string source;
    if (!readSource(path, options.encoding, source, errors)) return errors.count;
    checkSource(errors, source, options.textModeGiven);
    script::ErrorSink sink{printError, &errors};
    script::CompileResult result = script::compileScript(source, macros, settings, sink);
    warnUndefinedLabels(errors, result);
    if (!result.written || errors.count > 0) return errors.count > 0 ? errors.count : 1;
    std::string out = compiledPathFor(path);
    if (!kit::writeWholeFile(out, script::writeCompiledScript(result.script))) {
        std::fprintf(stderr, "orbe-tool: cannot write %s\n", out.c_str());
        return errors.count + 1;
    }
    return errors.count;
}

}  // namespace

int runCompileCommand(const Args& args, const ToolOptions&) {
    CompileOptions options;
    if (!parseOptions(args, options)) return commandUsageError("compile");
    script::CompileSettings settings;
    if (!loadModes(options, settings)) return 1;
    if (!kit::directoryExists(options.sourceDir)) {
        std::fprintf(stderr, "orbe-tool: %s is not a folder\n", options.sourceDir.c_str());
        return 1;
    }

    std::vector<std::string> paths;
    int failures = 0;
    if (options.names.empty()) paths = listSources(options.sourceDir);
    for (std::string name : options.names) {
        if (name.size() < 2 || (name.compare(name.size() - 2, 2, ".S") != 0 && name.compare(name.size() - 2, 2, ".s") != 0))
            name += ".S";
        std::string path = kit::resolvePath(options.sourceDir + "/" + name);
        if (!kit::fileExists(path)) {
            std::fprintf(stderr, "orbe-tool: %s: no such script in %s\n", name.c_str(), options.sourceDir.c_str());
            ++failures;
            continue;
        }
        paths.push_back(path);
    }

    std::string defPath = kit::resolvePath(options.sourceDir + "/_DEF.S");
    if (!kit::fileExists(defPath)) {
        std::fprintf(stderr, "orbe-tool: _DEF.S is missing from %s: no script is compiled\n", options.sourceDir.c_str());
        return 1;
    }
    FileErrors defErrors{defPath, baseName(defPath), 0};
    std::string defSource;
    if (!readSource(defPath, options.encoding, defSource, defErrors)) return 1;
    script::MacroList macros = script::loadMacroFile(defSource);

    for (const std::string& path : paths) {
        if (options.changedOnly && kit::fileExists(compiledPathFor(path)) && !isNewer(path, compiledPathFor(path)))
            continue;
        if (compileOne(path, macros, options, settings) > 0) ++failures;
    }
    return failures > 0 ? 1 : 0;
}

}  // namespace tool
