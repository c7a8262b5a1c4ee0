// compile: script sources to compiled images.
#include <cstdio>

#include "tool_commands.h"

namespace tool {

int runCompileCommand(const Args&, const ToolOptions&) {
    std::fprintf(stderr, "orbe-tool: compile is not available in this build\n");
    return 1;
}

}  // namespace tool
