// How the game units report an error: into the engine's error reporter, in the
// form of the message's kind, and from there to --verbose, the state dump and
// the error log.
#pragma once

#include <string>

#include "script/error_sink.h"

struct Engine;

namespace engine {

// Kinds beside the script kinds of the sink (script::kErrorKindScript ...).
constexpr int kErrorKindPlain = 0;   // the text as it is
constexpr int kErrorKindDebug = 4;   // debug output, with the script's name and line

// Reports in the reporter's form for the kind (kind 1 names the running script and line).
void reportScriptError(Engine& engine, int kind, const std::string& text, int line = script::kNoLine);

// The sink's receiver: engineErrorSink's context is the Engine.
void reportFromSink(void* engine, int kind, int line, const std::string& text);
// The error reporter as the compiler and the evaluator see it. Inline: every
// calculation record makes one.
inline script::ErrorSink engineErrorSink(Engine& engine) { return script::ErrorSink{reportFromSink, &engine}; }

}  // namespace engine
