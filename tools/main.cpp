// orbe-tool: the authoring build step and the inspector.
#include <cstdio>
#include <cstring>

#include "tool_commands.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: orbe-tool [--key HEX28] COMMAND ...\n"
                 "  compile [--text-mode N] [--bracket-mode N] [--config _CONFIG.ORB] [--changed-only]\n"
                 "          [--encoding cp932|utf-8] SOURCE_DIR [NAME ...]\n"
                 "  pack scripts|pictures|jpeg|patch|music|anim|ogm|kit OUT.orb FILE...\n"
                 "  list ARCHIVE\n"
                 "  extract ARCHIVE NAME -o FILE\n"
                 "  picture GAME_DIR NAME -o OUT.png\n"
                 "  config build TEXT_FILE -o _CONFIG.ORB\n"
                 "  config dump _CONFIG.ORB\n"
                 "  wady encode IN.wav -o OUT [--loop-start SAMPLE] [--scale N]\n"
                 "  wady decode IN -o OUT.wav\n");
}

}  // namespace

int main(int argc, char** argv) {
    tool::ToolOptions options;
    tool::Args args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--key") == 0) {
            if (i + 1 >= argc) {
                usage();
                return 2;
            }
            options.scriptKeyHex = argv[++i];
            continue;
        }
        args.emplace_back(argv[i]);
    }
    if (args.empty()) {
        usage();
        return 2;
    }
    std::string command = args.front();
    args.erase(args.begin());
    if (command == "config") return tool::runConfigCommand(args, options);
    if (command == "compile") return tool::runCompileCommand(args, options);
    if (command == "pack") return tool::runPackCommand(args, options);
    if (command == "list") return tool::runListCommand(args, options);
    if (command == "extract") return tool::runExtractCommand(args, options);
    if (command == "picture") return tool::runPictureCommand(args, options);
    if (command == "wady") return tool::runWadyCommand(args, options);
    usage();
    return 2;
}
