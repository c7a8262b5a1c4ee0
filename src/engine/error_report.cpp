/*
 * Builds one message from the running script's name and line, then hands the same string to the
 * error reporter and the debug record, whether the report came straight from a game unit or
 * through the script side's untyped sink.
 */
#include "engine/error_report.h"

#include <cstdio>

#include "debug/debug_logs.h"
#include "engine/engine.h"
#include "scenario/interpreter.h"
#include "script/error_reporter.h"

namespace engine {

void reportFromSink(void* engine, int kind, int line, const std::string& text) {
    reportScriptError(*static_cast<Engine*>(engine), kind, text, line);
}

void reportScriptError(Engine& e, int kind, const std::string& text, int line) {
    const script::ScriptSlot& slot = scenario::runningSlot(e);
    int shownLine = line == script::kNoLine ? slot.line : line;
    char prefix[64];
    std::string formatted;
    switch (kind) {
    case script::kErrorKindScript:
        std::snprintf(prefix, sizeof prefix, ".S(%d): ", shownLine);
        formatted = slot.name + prefix + text;
        break;
    case script::kErrorKindCompile:
    case script::kErrorKindDefine:
    case kErrorKindDebug:
    case kErrorKindDebug + 1:
        std::snprintf(prefix, sizeof prefix, "(%d):%s", shownLine,
                      kind == script::kErrorKindCompile ? "(COMPILE) " : kind == script::kErrorKindDefine ? "(DEFINE) " : " ");
        formatted = slot.name + prefix + text;
        break;
    default: formatted = text; break;
    }
    script::reportError(e.errors, kind, formatted);
    debug::recordErrorLine(e, formatted);
}

}  // namespace engine
