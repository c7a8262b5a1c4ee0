// The authors' reference: docs/reference/*.md is what `orbe-tool doc` prints,
// and what it prints covers every command, every named bank variable and
// every key the engine's readers take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "screens/system_settings.h"
#include "screens/system_texts.h"
#include "script/command_descriptions.h"
#include "system_key_notes.h"
#include "test_support.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using tool_run::has;
using tool_run::tool;

// Compares what the doc subcommand prints with three other sources: the committed pages, the
// command table and bank headers, and the keys the engine's readers report. A change to a command,
// a bank constant or a key therefore fails here until the documentation follows. The first test is
// an exact comparison of whole pages; the opcode and bank tests search the printed text for what
// the sources declare; the last compares key lists without running the tool.
TEST(Reference, TheCommittedPagesAreWhatTheToolPrints) {
    for (const char* topic : {"commands", "banks", "config", "system"}) {
        tool_run::Streams s = tool(std::string("doc ") + topic);
        ASSERT_EQ(s.status, 0) << topic << ": " << s.err;
        fs::path page = fs::path(ORBE_SOURCE_DIR) / "docs" / "reference" / (std::string(topic) + ".md");
        EXPECT_EQ(s.out, testing_support::readText(page.string()))
            << page << " is out of date: write it again with `orbe-tool doc " << topic << " > " << page.string() << "`";
    }
}

TEST(Reference, EveryOpcodeHasItsRowWithEveryName) {
    std::string page = tool("doc commands").out;
    // The names field holds alternatives parted by bars, and a space ends a name early. With "A
    // x|B" the first name is A and the alias is B.
    for (const script::CommandDescription& row : script::kCommandDescriptions) {
        std::string names(row.names);
        std::string first = names.substr(0, names.find_first_of(" |"));
        // The pattern cannot cross a newline, so the first name and the opcode must stand in the
        // same table row. Aliases are looked for anywhere on the page.
        std::regex line("\\| `" + first + "`[^\\n]*\\| " + std::to_string(row.opcode) + " \\|");
        EXPECT_TRUE(std::regex_search(page, line)) << row.name << " (opcode " << int(row.opcode) << ")";
        for (size_t at = names.find('|'); at != std::string::npos; at = names.find('|', at + 1)) {
            // After the last bar nothing ends the name, so the search gives npos and the count
            // becomes huge; substr then stops at the end of the string.
            std::string alias = names.substr(at + 1, names.find_first_of(" |", at + 1) - at - 1);
            EXPECT_TRUE(has(page, "`" + alias + "`")) << alias;
        }
    }
}

TEST(Reference, EveryNamedBankVariableIsListedBesideItsNumber) {
    std::string page = tool("doc banks").out;
    // Captures the constant's name, its value and the bank letter from the comment. A line such as
    // "constexpr int kX = 12;  // S12" asks the page for "| S12" and for kX in backquotes. The
    // number comes from the value, not from the comment.
    std::regex named(R"(constexpr int (k\w+) = (\d+);\s*// ([A-Z])\d+)");
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ORBE_SOURCE_DIR) / "src" / "script")) {
        if (entry.path().filename().string().find("_bank.h") == std::string::npos) continue;
        std::istringstream header(testing_support::readText(entry.path().string()));
        std::string line;
        while (std::getline(header, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, named)) continue;
            ++seen;
            EXPECT_TRUE(has(page, "| " + m[3].str() + m[2].str()) && has(page, "`" + m[1].str() + "`"))
                << entry.path().filename() << ": " << m[1];
        }
    }
    EXPECT_TRUE(has(page, "| `kSkipMode` |") || has(page, "`kSkipMode`"));
    // Without this, a change in the headers' style that matched no line at all would let the loop
    // pass having checked nothing.
    EXPECT_GT(seen, 0);
}

TEST(Reference, TheSystemKeysAreTheKeysTheEnginesReadersTake) {
    std::vector<std::string> documented, messages;
    for (const tool::SystemKeyNote& note : tool::kSystemKeyNotes) {
        // FLTnn stays out of the comparison, so the readers' list must not contain it either or
        // the equality below fails.
        if (std::string(note.section) == "_system" && std::string(note.key) != "FLTnn") documented.push_back(note.key);
        if (std::string(note.section) == "_sys_mes") messages.push_back(note.key);
    }
    std::vector<std::string> read = screens::systemKeyNames();
    // Sorting makes order irrelevant, but a key listed twice on one side still fails, since whole
    // vectors are compared.
    std::sort(documented.begin(), documented.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(documented, read);

    std::vector<std::string> taken;
    for (const screens::ConfirmTextRow& row : screens::kConfirmTextRows) taken.push_back(row.key);
    // The picture key is not one of the text rows, so it is added by hand before the lists are
    // compared.
    taken.push_back(screens::kConfirmPictureKey);
    std::sort(messages.begin(), messages.end());
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(messages, taken);
}

}  // namespace
