// orbe-tool's own command line: help, version, usage errors and exit statuses.
#include <gtest/gtest.h>

#include "test_support.h"
#include "tool_run.h"

namespace {

using tool_run::has;
using tool_run::Streams;
using tool_run::tool;

// Pins down the contract of the command line that scripts rely on: help and version print to
// standard output with status 0, misuse prints to standard error with status 2, and a command that
// was understood but failed ends with status 1. In each case the other stream must stay empty. The
// argument strings go to the shell unquoted, so one string may hold several words.
TEST(ToolCommandLine, HelpGoesToStandardOutputWithStatusZero) {
    struct Case {
        const char* args;
        const char* shows;
    } cases[] = {
        {"help", "usage: orbe-tool [--key HEX28] COMMAND"},
        {"--help", "usage: orbe-tool [--key HEX28] COMMAND"},
        {"-h", "usage: orbe-tool [--key HEX28] COMMAND"},
        {"help list", "usage: orbe-tool list ARCHIVE"},
        {"list --help", "usage: orbe-tool list ARCHIVE"},
        {"compile --help", "usage: orbe-tool compile"},
        {"pack --help", "usage: orbe-tool pack"},
        {"extract -h", "usage: orbe-tool extract"},
        {"picture --help", "usage: orbe-tool picture"},
        {"config --help", "usage: orbe-tool config build"},
        {"--key 00 config --help", "orbe-tool config dump _CONFIG.ORB"},
        {"help new", "usage: orbe-tool new DIR"},
        {"build --help", "usage: orbe-tool build DIR [-o OUT]"},
        {"check -h", "usage: orbe-tool check DIR [--game GAME_DIR]"},
        {"doc --help", "usage: orbe-tool doc commands|banks|config|system"},
        {"--version", "orbe-tool "},
    };
    // The table mixes the ways of asking for help: the help command, and the long and short flags
    // before or after a command's name. The case with --key 00 shows that config's help appears
    // although 00 is far from the 28 digits a key needs.
    for (const Case& c : cases) {
        Streams s = tool(c.args);
        EXPECT_EQ(s.status, 0) << c.args;
        EXPECT_TRUE(has(s.out, c.shows)) << c.args << ": " << s.out;
        EXPECT_EQ(s.err, "") << c.args;
    }
    // The overview names every command.
    Streams overview = tool("help");
    // Two spaces before the name and one after it match a row of the command list, so a name that
    // merely occurs inside a sentence or a longer word does not count.
    for (const char* command : {"compile", "pack", "list", "extract", "picture", "config", "new", "build", "check", "doc"})
        EXPECT_TRUE(has(overview.out, std::string("  ") + command + " ")) << command;
}

TEST(ToolCommandLine, UsageErrorsGoToStandardErrorWithStatusTwo) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"", "orbe-tool: no command given"},
        {"frobnicate", "orbe-tool: unknown command frobnicate"},
        {"help frobnicate", "orbe-tool: unknown command frobnicate"},
        {"--key", "orbe-tool: --key needs a value"},
        {"list", "usage: orbe-tool list ARCHIVE"},
        {"extract a.orb", "usage: orbe-tool extract"},
        {"config shuffle x", "usage: orbe-tool config build"},
        {"compile --no-such-option dir", "usage: orbe-tool compile"},
        {"pack scripts", "usage: orbe-tool pack"},
        {"new", "usage: orbe-tool new DIR"},
        {"new a b", "usage: orbe-tool new DIR"},
        {"build", "usage: orbe-tool build DIR"},
        {"build --fast dir", "usage: orbe-tool build DIR"},
        {"check", "usage: orbe-tool check DIR"},
        {"doc", "usage: orbe-tool doc"},
        {"doc recipes", "orbe-tool: doc: no topic recipes (commands, banks, config or system)"},
    };
    // An unknown command is named back to the user, while a known command with wrong arguments
    // answers with its own usage line. The cases cover too few arguments, too many, unknown
    // options and an unknown topic.
    for (const Case& c : cases) {
        Streams s = tool(c.args);
        EXPECT_EQ(s.status, 2) << c.args;
        EXPECT_TRUE(has(s.err, c.says)) << c.args << ": " << s.err;
        EXPECT_EQ(s.out, "") << c.args;
    }
}

TEST(ToolCommandLine, AFailedCommandEndsWithStatusOne) {
    // The arguments are well formed and only the file is absent, which is what separates status 1
    // from the usage errors' status 2. The message has to name the path.
    Streams s = tool("list /nonexistent/ob_scr.orb");
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(has(s.err, "/nonexistent/ob_scr.orb")) << s.err;
    EXPECT_EQ(s.out, "");
}

}  // namespace
