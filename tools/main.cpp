// orbe-tool: the authoring build step and the inspector.
// The program entry: its subcommands are declared in tool_commands.h.
#include <cstdio>
#include <cstring>

#include "tool_commands.h"

namespace {

// Routes the command line to one subcommand through a single table. main first takes --key out of
// the arguments, reads the first word left as the command, answers help from the table itself, and
// otherwise hands the remaining words to the row's run function. The same rows feed the overview
// and commandUsageError, which subcommands call back when their arguments do not fit. Results
// travel as the process exit status: 0, 1 or 2.
struct ToolCommand {
    const char* name;
    // Gets the words after the command name, with --key and its value already removed; what it
    // returns becomes the exit status.
    int (*run)(const tool::Args& args, const tool::ToolOptions& options);
    const char* summary;   // one line for the overview
    // Printed with fputs, which adds no newline, so the text must end with its own.
    const char* usage;     // the command's own help
};

// A row here is enough to make a command run, appear in the overview and answer --help. Rows are
// listed in this order, and names must differ because findCommand stops at the first match.
constexpr ToolCommand kCommands[] = {
    {"new", tool::runNewCommand, "a new game folder that builds and plays as it stands",
     "usage: orbe-tool new DIR\n"
     "Makes DIR (new or empty) with _CONFIG.txt, scripts/_DEF.S, scripts/_start.S, two pictures and a\n"
     "README: one background, two pages and one choice. Build it with `orbe-tool build DIR`.\n"},
    {"build", tool::runBuildCommand, "a game's source folder to its playable folder in one step",
     "usage: orbe-tool build DIR [-o OUT] [--encoding auto|cp932|utf-8]\n"
     "Makes OUT (default DIR/game) from DIR/_CONFIG.txt (_CONFIG.ORB), DIR/scripts/*.S with _DEF.S\n"
     "(compiled with the text mode of _CONFIG.txt and packed into ob_scr.orb), DIR/pictures/*.png\n"
     "(ob_gra.orb) and, when present, DIR/effects/*.ogg (ob_se.orb) and DIR/voices/*.ogg (ob_cv.orb).\n"
     "Each script is read as UTF-8 or Shift-JIS as its bytes show, unless --encoding says.\n"},
    {"check", tool::runCheckCommand, "static checks of a game before it ships",
     "usage: orbe-tool check DIR [--game GAME_DIR]\n"
     "Checks the game whose sources are in DIR (laid out as `orbe-tool new` makes it) against its\n"
     "built folder GAME_DIR (default DIR/game): every picture, sound, voice, movie and script a\n"
     "script names is found as the engine finds it, every jump reaches a label, the message window\n"
     "can show text, text lines fit the window and choices offer an option; labels nothing jumps\n"
     "to are warnings. Prints FILE:LINE: error|warning: REASON for each; status 1 when there are errors.\n"},
    {"doc", tool::runDocCommand, "the reference: commands, banks, config or system",
     "usage: orbe-tool doc commands|banks|config|system\n"
     "Prints the reference generated from the engine's own tables as Markdown: every script command,\n"
     "every variable bank with its named variables, every _CONFIG field, every _sys_mes/_system key.\n"
     "docs/reference/*.md is this output.\n"},
    {"compile", tool::runCompileCommand, "script sources (NAME.S) to compiled images (NAME.CMP)",
     "usage: orbe-tool compile [--text-mode N] [--bracket-mode N] [--config _CONFIG.ORB] [--changed-only]\n"
     "                         [--encoding cp932|utf-8|auto] SOURCE_DIR [NAME ...]\n"
     "Compiles every NAME.S of SOURCE_DIR (or the NAMEs given) to NAME.CMP beside it, with the\n"
     "macros of SOURCE_DIR/_DEF.S. Sources are Shift-JIS unless --encoding utf-8 or a UTF-8\n"
     "byte-order mark says otherwise (auto: each file as its bytes show). The text and bracket modes\n"
     "come from --config or the options; without either, text mode 0 is assumed (and a warning given\n"
     "when a script ends pages with backslash lines).\n"
     "Errors read \"FILE:LINE: NAME.S(N):(COMPILE) TEXT\": LINE counts from 1 as editors do, N from 0\n"
     "as the engine does. A source with errors writes no NAME.CMP (an older one stays).\n"
     "  --changed-only   skip sources whose NAME.CMP is newer\n"},
    {"pack", tool::runPackCommand, "files to an archive of the engine",
     "usage: orbe-tool pack scripts|pictures|jpeg|patch|music|anim|ogm|kit [--read-flag-base N] OUT.orb FILE...\n"
     "Writes an archive of the given kind: scripts (compiled .CMP, masked with the script key),\n"
     "pictures (PNG files, stored in the engine's compressed format), jpeg, patch (entry types\n"
     "from the files' content), music, anim, ogm, or kit (a ZIP archive). Entry names are the\n"
     "file names, upper-cased, without their extension.\n"},
    {"list", tool::runListCommand, "the entries of an archive, one a line",
     "usage: orbe-tool list ARCHIVE\n"
     "Prints a header line, then one line per entry: name, offset and size in bytes; script and\n"
     "patch archives add the read-flag base (-1: lines not tracked), patch archives the entry type.\n"
     "A kit archive (ZIP) lists its entry names.\n"},
    {"extract", tool::runExtractCommand, "one entry of an archive to a file",
     "usage: orbe-tool extract ARCHIVE NAME -o FILE\n"
     "Writes the entry NAME (any case) to FILE; scripts come out unmasked.\n"},
    {"picture", tool::runPictureCommand, "a picture found as the engine finds it, as PNG",
     "usage: orbe-tool picture GAME_DIR NAME -o OUT.png\n"
     "Looks NAME up in the archives of GAME_DIR in the engine's order (patches first) and writes it.\n"},
    {"config", tool::runConfigCommand, "_CONFIG.ORB to its readable text and back",
     "usage: orbe-tool config build TEXT_FILE -o _CONFIG.ORB\n"
     "       orbe-tool config dump _CONFIG.ORB\n"
     "dump prints every field by name; build makes the 4096-byte file from that text again.\n"},
    {"save", tool::runSaveCommand, "a save file (slot or save00.sav) printed readably",
     "usage: orbe-tool save dump FILE [--thumb-size WxH] [--thumbnail OUT.png]\n"
     "Prints a slot file (caption, script, names, backlog, variables that are not zero, colours\n"
     "also as #RRGGBB) or the system-data file save00.sav (marks, E, G and the shared B bytes,\n"
     "with the checksum checked). A slot's thumbnail size is taken from --thumb-size, else from\n"
     "the file's size. --thumbnail writes the thumbnail as PNG at --thumb-size or the game's size\n"
     "(_CONFIG.ORB in the folder above the save folder, or beside the file).\n"},
    {"wady", tool::runWadyCommand, "streamed music (WADY) from and to WAV",
     "usage: orbe-tool wady encode IN.wav -o OUT [--loop-start SAMPLE] [--scale N]\n"
     "       orbe-tool wady decode IN -o OUT.wav\n"
     "encode writes a WADY track (mono or stereo, any rate) with its loop start in samples per\n"
     "channel; --scale fixes the delta scale instead of searching for the best one.\n"
     "decode writes the track's samples as a 16-bit WAV.\n"},
};

// Matches the exact name, case included. The pointer leads into the constant table, so it stays
// valid for the whole run; nullptr means no such command, and callers must test for it.
const ToolCommand* findCommand(const std::string& name) {
    for (const ToolCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

// The stream is a parameter because the same text is an answer on stdout when help is asked for,
// and part of an error on stderr after a wrong call.
void overview(std::FILE* out) {
    std::fprintf(out, "usage: orbe-tool [--key HEX28] COMMAND ...\n"
                      "       orbe-tool help [COMMAND]     orbe-tool COMMAND --help     orbe-tool --version\n\n");
    // Names are padded to nine columns so that the summaries line up: "new" gets six spaces after
    // it. A name longer than nine would push its summary out of the column.
    for (const ToolCommand& command : kCommands) std::fprintf(out, "  %-9s %s\n", command.name, command.summary);
    std::fprintf(out, "\n  --key HEX28   the 14-byte script mask key as 28 hex digits (default: the build's key)\n"
                      "Exit status: 0 done, 1 a command failed, 2 a usage error.\n");
}

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// For mistakes found before a command is known, hence the whole overview instead of one command's
// usage. It returns the status so that main can report and leave in one statement.
int usageError(const char* message) {
    std::fprintf(stderr, "orbe-tool: %s\n", message);
    overview(stderr);
    return 2;
}

}  // namespace

namespace tool {

// Outside the unnamed namespace so that the subcommands' own source files can link to it. The name
// must be spelled as in the table: with an unknown one nothing is printed, though the status is
// still 2.
int commandUsageError(const char* name) {
    const ToolCommand* command = findCommand(name);
    if (command) std::fputs(command->usage, stderr);
    return 2;
}

}  // namespace tool

int main(int argc, char** argv) {
    tool::ToolOptions options;
    tool::Args args;
    for (int i = 1; i < argc; ++i) {
        // --key is accepted before or after the command, and the last one given wins. `list A.orb
        // --key K` leaves the words "list" and "A.orb", so no subcommand has to know the option.
        // The value is only stored here, not checked.
        if (std::strcmp(argv[i], "--key") == 0) {
            if (i + 1 >= argc) return usageError("--key needs a value");
            options.scriptKeyHex = argv[++i];
            continue;
        }
        args.emplace_back(argv[i]);
    }
    // Must come before front() and erase(), which are undefined on an empty list. `orbe-tool --key
    // K` alone also ends here, since both of its words were taken out.
    if (args.empty()) return usageError("no command given");
    std::string name = args.front();
    args.erase(args.begin());
    if (name == "--version") {
        std::printf("orbe-tool %s\n", ORBE_VERSION);
        return 0;
    }
    // `help pack` is rewritten as `pack --help`, so the lookup and the help loop below serve both
    // forms. An unknown name after help therefore gets the usual "unknown command" error with
    // status 2. Words after that name are dropped.
    if (name == "help" || isHelp(name)) {
        if (args.empty()) {
            overview(stdout);
            return 0;
        }
        name = args.front();
        args = {"--help"};
    }
    const ToolCommand* command = findCommand(name);
    if (!command) return usageError(("unknown command " + name).c_str());
    // Help wins wherever it stands among the arguments, and is answered before run is called:
    // `pack scripts --help` prints the usage and writes no archive.
    for (const std::string& arg : args) {
        if (!isHelp(arg)) continue;
        std::fputs(command->usage, stdout);
        return 0;
    }
    return command->run(args, options);
}
