// The script interpreter as the dispatcher sees it.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace script {

struct InterpreterState {
    std::string scriptName;   // CP932, the script in slot 0
    int32_t position = 0;     // read position in slot 0's code
    int32_t line = 0;         // source line of the record at the position
};

// Runs one record; 0 = command done, 1 = end the frame.
int32_t interpreterStep(Engine& engine);
void clearCallStack(Engine& engine);
// A plain jump (not a call) to the start of the named script.
void jumpToScript(Engine& engine, const std::string& name);

}  // namespace script
