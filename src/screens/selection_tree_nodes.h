// The selection tree's definition ("seltree") and the arithmetic of its
// levels: the nodes in file order, the layout, which nodes a level shows, a
// chapter's pages and its scene counts. Pure: E flags come in as a test.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace screens {

constexpr int32_t kTreeNodeLimit = 700;    // the node table's size
constexpr int32_t kTreePageButtons = 10;   // page buttons on the screen, so at most ten pages a chapter
constexpr int32_t kTreeLevels = 3;         // chapters, branch points, scenes
constexpr int32_t kTreeLabelLines = 5;     // label lines of a node a level lays out
constexpr int32_t kTreeFlagCount = 1000;   // a node's flag lies in the E bank

enum TreeNodeKind : int32_t { kNodeChapter = 1, kNodeDivider = 2, kNodeBranch = 3, kNodeScene = 4 };

struct TreeNode {
    int32_t kind = kNodeChapter;
    int32_t flag = -1;          // E flag; -1 (a bad number) is never passed
    int32_t x = 0, y = 0;
    std::string text;           // the label, lines separated by "\N"
    std::string opens;          // the next level's background; for a scene its script[.label]
    std::string picture;        // a scene's picture, drawn at (pictureX, pictureY)
    int32_t pictureX = 0, pictureY = 0;
    int32_t line = 0;           // stored line of the file (1 = first)
};

struct TreeLabelLine {
    int32_t dx = 0, dy = 0, size = 0;
};

struct TreeRect {
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};

struct TreeLayout {
    TreeRect exit;
    int32_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    std::array<std::array<int32_t, 2>, kTreePageButtons> pageButtons{};
    std::array<std::array<TreeLabelLine, kTreeLabelLines>, kTreeLevels> labels{};
};

struct TreeDefinition {
    std::vector<TreeNode> nodes;
    TreeLayout layout;
};

// A definition error: the stored line (1 = the file's first line) and what is wrong.
struct TreeProblem {
    int32_t line = 0;
    std::string text;
};

using FlagSet = std::function<bool(int32_t)>;

// Reads the stored (upper-cased) lines of "seltree". Unknown lines, node lines
// without their flag and place, flags outside the E bank and nodes past the
// 700th are reported and left out (a bad flag keeps its node, never passed).
TreeDefinition readTreeDefinition(const std::vector<std::string>& lines, std::vector<TreeProblem>& problems);

// The label's lines ("\N" separates them).
std::vector<std::string> labelLines(const std::string& text);

// Node indices of a chapter's pages: page 0 the branch points before its first
// divider, page p those after divider p. At most ten pages; the branch points
// of later pages are reported once (as the divider that starts page 11).
std::vector<std::vector<int32_t>> chapterPages(const TreeDefinition& tree, int32_t chapter,
                                               std::vector<TreeProblem>* problems = nullptr);
// The scenes of a branch point: scene nodes after it up to the next other node.
std::vector<int32_t> branchScenes(const TreeDefinition& tree, int32_t branch);
// Every chapter's node index.
std::vector<int32_t> chapters(const TreeDefinition& tree);
// Scenes after a chapter up to the next chapter: {passed, total}.
std::array<int32_t, 2> chapterSceneCounts(const TreeDefinition& tree, int32_t chapter, const FlagSet& passed);

// A script target "NAME" or "NAME.LABEL" split at the first ".".
struct SceneTarget {
    std::string script, label;
};
SceneTarget splitSceneTarget(const std::string& target);

}  // namespace screens
