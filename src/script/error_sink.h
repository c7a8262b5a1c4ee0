// The one path by which the compiler and the expression evaluator report
// errors. The engine's error reporter (or orbe-tool) plugs in here; with no
// receiver every report is dropped and the caller goes on, as in the game.
#pragma once

#include <string>

namespace script {

// Kinds of the error reporter; each has its own message form there.
constexpr int kErrorKindScript = 1;    // run time: "%s.S(%d): %s"
constexpr int kErrorKindCompile = 2;   // compiler: "%s(%d):(COMPILE) %s"
constexpr int kErrorKindDefine = 3;    // definition files: "%s(%d):(DEFINE) %s"

constexpr int kNoLine = -1;  // the reporter fills in the current script line itself

struct ErrorSink {
    // text is CP932 bytes; line is the 0-based source line or kNoLine.
    void (*report)(void* context, int kind, int line, const std::string& text) = nullptr;
    void* context = nullptr;
};

inline void reportError(const ErrorSink& sink, int kind, int line, const std::string& text) {
    if (sink.report != nullptr) sink.report(sink.context, kind, line, text);
}

}  // namespace script
