/*
 * Error and sequence lines collect in memory and reach disk only in writeDebugLogs, while each
 * start-up step rewrites its file at once. The files are written by writeLines at the place
 * logPath gives. errorSummary takes its count and texts from the error reporter, not from the
 * collected lines.
 */
#include "debug/debug_logs.h"

#include <filesystem>

#include "engine/engine.h"
#include "kit/files.h"
#include "kit/text_encoding.h"

namespace debug {

// With a log folder set, only the last part of the resolved path is kept: "a/b.txt" lands in that
// folder as "b.txt".
std::string logPath(const Engine& engine, const std::string& name) {
    std::string file = kit::resolvePath(kit::cp932ToUtf8(name));
    if (engine.logs.folder.empty()) return file;
    return (std::filesystem::path(engine.logs.folder) / std::filesystem::path(file).filename()).string();
}

namespace {

// One entry a line, CRLF as the files have always been written, bytes as kept (Shift-JIS).
bool writeLines(const Engine& engine, const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return kit::writeWholeFile(logPath(engine, name), text);
}

}  // namespace

void recordErrorLine(Engine& engine, const std::string& line) {
    if (engine.logs.errorLogOn) engine.logs.errorLines.push_back(line);
}

void recordSequenceLine(Engine& engine, const std::string& line) {
    if (engine.logs.sequenceLogOn) engine.logs.sequenceLines.push_back(line);
}

void writeDebugLogs(Engine& engine) {
    if (engine.logs.errorLogOn) writeLines(engine, kErrorLogFile, engine.logs.errorLines);
    if (engine.logs.sequenceLogOn) writeLines(engine, kSequenceLogFile, engine.logs.sequenceLines);
}

std::string errorSummary(const Engine& engine) {
    const script::ErrorReporter& r = engine.errors;
    // Dropped errors count although they have no text here: 100 kept and 20 dropped are reported
    // as 120, with the first 5 shown.
    int64_t total = int64_t(r.errors.size()) + r.dropped;
    if (total == 0) return "";
    std::string text = "orbe: the game reported " + std::to_string(total) + (total == 1 ? " error" : " errors") +
                       (total > kSummaryErrorsShown ? "; the first " + std::to_string(kSummaryErrorsShown) : "") +
                       ":\n";
    for (size_t i = 0; i < r.errors.size() && i < size_t(kSummaryErrorsShown); ++i)
        text += "orbe:   " + kit::cp932ToUtf8(r.errors[i].text) + "\n";
    if (engine.logs.errorLogOn) {
        // The error_code overload reports a failed look-up in ec instead of throwing
        // filesystem_error.
        std::error_code ec;
        std::string log = std::filesystem::absolute(logPath(engine, kErrorLogFile), ec).string();
        return text + "orbe: every error is in the error log " + log + "\n";
    }
    return text + "orbe: run with --verbose to see each error as it happens (or --dump-state PATH to keep them)\n";
}

void logStartupStep(Engine& engine, const std::string& line) {
    if (!engine.logs.startupLogOn) return;
    engine.logs.startupLines.push_back(line);
    // The whole list is written again after each step, so a start-up that stops halfway still
    // leaves the steps already written on disk.
    writeLines(engine, kStartupLogFile, engine.logs.startupLines);
}

}  // namespace debug
