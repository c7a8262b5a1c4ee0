// config: _CONFIG.ORB to its readable text form and back.
// Declared in tool_commands.h with the other subcommands.
#include <cstdio>

#include "data/config_block.h"
#include "kit/files.h"
#include "tool_commands.h"

namespace tool {

namespace {

// Turns settings text into the fixed-size settings file, and such a file back into text on
// standard output; runConfigCommand picks the direction from the first word and the exact argument
// count. Both directions go through data::ConfigBlock and share no state. The text is parsed to
// its end before anything is written, so a text with an error leaves an earlier output file as it
// was.
int build(const std::string& textPath, const std::string& outPath) {
    std::string text;
    if (!kit::readWholeFile(textPath, text)) {
        std::fprintf(stderr, "%s: cannot read the file\n", textPath.c_str());
        return 1;
    }
    data::ConfigBlock block{};
    std::string error;
    if (!data::configBlockFromText(text, block, error)) {
        std::fprintf(stderr, "%s: %s\n", textPath.c_str(), error.c_str());
        return 1;
    }
    if (!kit::writeWholeFile(outPath, block.data(), block.size())) {
        std::fprintf(stderr, "%s: cannot write the file\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int dump(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!kit::readWholeFile(path, bytes)) {
        std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
        return 1;
    }
    // A wrong size is reported on stderr but does not stop the dump, which still returns 0. Stdout
    // carries the settings text alone.
    if (bytes.size() != data::kConfigBlockSize)
        std::fprintf(stderr, "%s: %zu bytes instead of %zu; the rest reads as zero\n", path.c_str(), bytes.size(),
                     data::kConfigBlockSize);
    std::string text = data::configBlockToText(data::configBlockFromBytes(bytes));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

int runConfigCommand(const Args& args, const ToolOptions&) {
    if (args.size() == 4 && args[0] == "build" && args[2] == "-o") return build(args[1], args[3]);
    if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
    return commandUsageError("config");
}

}  // namespace tool
