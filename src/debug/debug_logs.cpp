#include "debug/debug_logs.h"

#include "engine/engine.h"
#include "kit/files.h"
#include "kit/text_encoding.h"

namespace debug {

namespace {

// One entry a line, CRLF as the files have always been written, bytes as kept (Shift-JIS).
bool writeLines(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return kit::writeWholeFile(kit::resolvePath(kit::cp932ToUtf8(name)), text);
}

}  // namespace

void recordErrorLine(Engine& engine, const std::string& line) {
    if (engine.logs.errorLogOn) engine.logs.errorLines.push_back(line);
}

void recordSequenceLine(Engine& engine, const std::string& line) {
    if (engine.logs.sequenceLogOn) engine.logs.sequenceLines.push_back(line);
}

void writeDebugLogs(Engine& engine) {
    if (engine.logs.errorLogOn) writeLines(kErrorLogFile, engine.logs.errorLines);
    if (engine.logs.sequenceLogOn) writeLines(kSequenceLogFile, engine.logs.sequenceLines);
}

void logStartupStep(Engine& engine, const std::string& line) {
    if (!engine.logs.startupLogOn) return;
    engine.logs.startupLines.push_back(line);
    writeLines(kStartupLogFile, engine.logs.startupLines);
}

}  // namespace debug
