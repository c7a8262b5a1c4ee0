// docs/authoring.md, followed from an empty folder: its "sh" blocks are run
// in order, an "output" block must be what the block before it printed, a
// "path=" block is written to that file and a "shows=" block must be that
// file as the tools made it; the pictures the guide shows must be the
// screenshots the run took. ORBE_UPDATE_GUIDE_PICTURES=1 writes the pictures
// again from the run (look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kit/image.h"
#include "kit/png_io.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Splits the guide into fenced blocks and walks them once, in order, inside one temporary folder.
// The folder and the output of the latest command block carry over from block to block, so each
// step builds on those before it. The first matching kind decides what a block does, and a block
// of no known kind is passed over. Once all blocks have run, the screenshots left in the folder
// are compared with the guide's pictures, pixel by pixel.
const fs::path kGuide = fs::path(ORBE_SOURCE_DIR) / "docs" / "authoring.md";
// The limit itself still passes: a channel that is off by 8 is accepted, one off by 9 is not.
constexpr int kChannelTolerance = 8;   // glyph edges may round differently

struct Block {
    std::string info;   // the words after the opening fence
    std::string text;
    int line = 0;       // of the opening fence, for messages
};

// A line that starts with three backticks opens a block or closes the open one; an indented fence
// is not seen. The pointer into the vector stays valid because a block is added only while none is
// open. A fence left open takes in the rest of the text.
std::vector<Block> fencedBlocks(const std::string& markdown) {
    std::vector<Block> blocks;
    std::istringstream in(markdown);
    std::string line;
    Block* open = nullptr;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("```", 0) == 0) {
            if (open) {
                open = nullptr;
            } else {
                blocks.push_back({line.substr(3), "", n});
                open = &blocks.back();
            }
        } else if (open) {
            open->text += line + "\n";
        }
    }
    return blocks;
}

// The value of "key=VALUE" among a block's words, or "".
std::string attribute(const std::string& info, const std::string& key) {
    // The key must be at the start or after a space, so "path" does not match inside "xpath=". It
    // goes into the pattern unescaped, so it must hold no regex characters.
    std::smatch m;
    if (std::regex_search(info, m, std::regex("(^| )" + key + "=(\\S+)"))) return m[2];
    return "";
}

// The word must end at a space or at the end of the text. Without that, "shows=a.txt" would count
// as "sh" and be run as a script.
bool hasWord(const std::string& info, const std::string& word) {
    return std::regex_search(info, std::regex("(^| )" + word + "( |$)"));
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the line ends as given. The unnamed stream closes at the end of the
    // statement, so the file is complete before the next step reads it.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> picturesShown(const std::string& markdown) {
    std::vector<std::string> names;
    // The pattern needs a name of its own because the iterator keeps a pointer to it.
    std::regex image(R"(!\[[^\]]*\]\(authoring/([A-Za-z0-9_-]+\.png)\))");
    for (auto it = std::sregex_iterator(markdown.begin(), markdown.end(), image); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// Both pictures must have the same size, since b is read at a's indexes. Alpha is ignored, and the
// break counts a pixel once even if several channels differ.
long pixelsThatDiffer(const kit::Image& a, const kit::Image& b) {
    long over = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            int d = std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF));
            if (d > kChannelTolerance) {
                ++over;
                break;
            }
        }
    return over;
}

TEST(AuthoringGuide, FollowedFromAnEmptyFolderItBuildsTestsAndPacksAGame) {
    std::string markdown = testing_support::readText(kGuide.string());
    ASSERT_FALSE(markdown.empty()) << kGuide;
    testing_support::TempDir dir;
    // The folders of the two programs come first, so the guide's commands can call them by bare
    // name.
    std::string path = fs::path(ORBE_TOOL_EXE).parent_path().string() + ":" +
                       fs::path(ORBE_EXE).parent_path().string() + ":" + std::getenv("PATH");
    std::string lastOutput;
    int commands = 0;
    for (const Block& block : fencedBlocks(markdown)) {
        std::string where = "authoring.md:" + std::to_string(block.line);
        if (hasWord(block.info, "sh")) {
            writeFile(dir.path / "step.sh", block.text);
            // Each block gets its own shell in the top folder, so a cd or variable from an earlier
            // block is gone. With -e the first failing command fails the block, and the error
            // stream goes to a file to keep it out of the compared output.
            auto r = testing_support::runCommand("cd " + testing_support::shellQuote(dir.path.string()) + " && (PATH=" +
                                                 testing_support::shellQuote(path) + " bash -e step.sh 2>step.err)");
            ASSERT_EQ(r.status, 0) << where << ":\n" << block.text << "printed:\n"
                                   << r.output << testing_support::readText(dir / "step.err");
            lastOutput = r.output;
            ++commands;
        } else if (hasWord(block.info, "output")) {
            EXPECT_EQ(trimmed(lastOutput), trimmed(block.text)) << where;
        } else if (std::string file = attribute(block.info, "path"); !file.empty()) {
            writeFile(dir.path / file, block.text);
        } else if (std::string file = attribute(block.info, "shows"); !file.empty()) {
            EXPECT_EQ(testing_support::readText(dir / file), block.text) << where << ": " << file;
        }
    }
    // Guards against a guide in which no command block is recognised, which would otherwise pass
    // this part without testing anything.
    EXPECT_GT(commands, 0);

    std::vector<std::string> pictures = picturesShown(markdown);
    EXPECT_FALSE(pictures.empty());
    // Only the presence of the variable counts, so setting it to 0 also updates the pictures.
    bool update = std::getenv("ORBE_UPDATE_GUIDE_PICTURES") != nullptr;
    for (const std::string& name : pictures) {
        fs::path shot = dir.path / "shots" / name, shown = kGuide.parent_path() / "authoring" / name;
        if (update) fs::copy_file(shot, shown, fs::copy_options::overwrite_existing);
        kit::Image taken, expected;
        ASSERT_TRUE(kit::readPngFile(shot.string(), taken)) << name << ": the run took no such screenshot";
        ASSERT_TRUE(kit::readPngFile(shown.string(), expected)) << name << ": the guide's picture is missing";
        // The sizes are settled first because the pixel comparison relies on them.
        ASSERT_EQ(taken.width, expected.width) << name;
        ASSERT_EQ(taken.height, expected.height) << name;
        EXPECT_EQ(pixelsThatDiffer(taken, expected), 0) << name << ": the screen differs from the guide's picture";
    }
}

}  // namespace
