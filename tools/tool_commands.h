// The subcommands of orbe-tool. Each returns the process exit status.
#pragma once

#include <string>
#include <vector>

namespace tool {

struct ToolOptions {
    std::string scriptKeyHex;   // --key: overrides the built-in script mask key (28 hex digits)
};

using Args = std::vector<std::string>;

// Prints the command's usage to standard error; returns the status of a usage error (2).
int commandUsageError(const char* name);

int runConfigCommand(const Args& args, const ToolOptions& options);
int runCompileCommand(const Args& args, const ToolOptions& options);
int runPackCommand(const Args& args, const ToolOptions& options);
int runListCommand(const Args& args, const ToolOptions& options);
int runExtractCommand(const Args& args, const ToolOptions& options);
int runPictureCommand(const Args& args, const ToolOptions& options);
int runSaveCommand(const Args& args, const ToolOptions& options);
int runWadyCommand(const Args& args, const ToolOptions& options);
int runDocCommand(const Args& args, const ToolOptions& options);
int runNewCommand(const Args& args, const ToolOptions& options);
int runBuildCommand(const Args& args, const ToolOptions& options);
int runCheckCommand(const Args& args, const ToolOptions& options);

}  // namespace tool
