// pack, list, extract and picture.
#include <cstdio>

#include "tool_commands.h"

namespace tool {

static int notYet(const char* what) {
    std::fprintf(stderr, "orbe-tool: %s is not available in this build\n", what);
    return 1;
}

int runPackCommand(const Args&, const ToolOptions&) { return notYet("pack"); }
int runListCommand(const Args&, const ToolOptions&) { return notYet("list"); }
int runExtractCommand(const Args&, const ToolOptions&) { return notYet("extract"); }
int runPictureCommand(const Args&, const ToolOptions&) { return notYet("picture"); }

}  // namespace tool
