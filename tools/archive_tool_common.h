// Helpers shared by orbe-tool's archive subcommands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/script_key.h"
#include "tool_commands.h"

namespace tool {

// The key from --key, or the build's key; false (after a message) when --key is malformed.
bool chooseScriptKey(const ToolOptions& options, data::ScriptKey& key);
// "dir/bg01.png" -> "BG01".
std::string entryNameOf(const std::string& path);
// True when the bytes start like a ZIP file (kit-format archive).
bool looksLikeZip(const std::vector<uint8_t>& bytes);

}  // namespace tool
