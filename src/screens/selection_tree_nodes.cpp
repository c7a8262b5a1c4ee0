/*
 * Turns the stored text lines of the selection tree into a flat list of nodes plus a screen
 * layout, and answers questions about that list. Lines pass one at a time through a reader that
 * tells node lines by their leading mark and layout lines by their key, and that collects problems
 * instead of stopping at one. No parent or child link is stored: a node belongs to a suitable node
 * before it, so file order is the structure. The range queries rely on this, scanning forward from
 * a node index until a node kind ends the range, and return indices into the same list.
 */
#include "screens/selection_tree_nodes.h"

#include <string_view>

#include "data/definition_text.h"

namespace screens {

namespace {

// The marks that begin a node line, in Shift-JIS, by node kind.
struct NodeMark {
    const char* bytes;
    int32_t kind;
};
constexpr NodeMark kNodeMarks[] = {
    {"\x81\x9C", kNodeChapter},   // ●
    {"\x81\xA3", kNodeDivider},   // ▲
    {"\x81\x9B", kNodeBranch},    // ○
    {"\x81\x45", kNodeScene},     // ・
};
constexpr int32_t kNodeFields = 8;    // flag, x, y, text, second text, third text, picture x, picture y
constexpr int32_t kPlaceFields = 3;   // a node needs at least its flag and place
constexpr int32_t kPageValues = 4 + 2 * kTreePageButtons;
constexpr int32_t kLabelValues = 3 * kTreeLabelLines;

// Working byte by byte cannot split a Shift-JIS character: a second byte there is 0x40 or higher,
// above space, tab and CR.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Probes field after field until one does not exist. The stop at 64 bounds the loop and lies above
// the largest count compared with it, the 24 values of PAGE.
int32_t fieldCount(std::string_view line) {
    int32_t n = 0;
    bool exists = true;
    while (n < 64) {
        data::fieldView(line, n, &exists);
        if (!exists) break;
        ++n;
    }
    return n;
}

struct Reader {
    TreeDefinition tree;
    std::vector<TreeProblem>& problems;
    int32_t line = 0;
    bool reportedFull = false;

    void problem(const std::string& text) { problems.push_back({line, text}); }

    // The values after "KEY:"; too few are reported and the rest stay 0.
    std::vector<int32_t> values(std::string_view rest, int32_t wanted, const char* key) {
        // Full size from the start, so callers may index up to wanted - 1 even after a short line.
        // Surplus values are ignored without a report.
        std::vector<int32_t> out(size_t(wanted), 0);
        int32_t given = fieldCount(rest);
        if (given < wanted) problem(std::string(key) + " needs " + std::to_string(wanted) + " values, has " + std::to_string(given));
        for (int32_t i = 0; i < wanted && i < given; ++i) out[size_t(i)] = data::numberField(rest, i);
        return out;
    }

    void readExit(std::string_view rest) {
        std::vector<int32_t> v = values(rest, 4, "EXIT");
        tree.layout.exit = {v[0], v[1], v[2], v[3]};
    }

    void readPages(std::string_view rest) {
        std::vector<int32_t> v = values(rest, kPageValues, "PAGE");
        TreeLayout& l = tree.layout;
        l.leftX = v[0], l.leftY = v[1], l.rightX = v[2], l.rightY = v[3];
        // Button k takes values 4 + 2k and 5 + 2k: button 0 has values 4 and 5, button 9 has 22
        // and 23.
        for (int32_t k = 0; k < kTreePageButtons; ++k) l.pageButtons[size_t(k)] = {v[size_t(4 + 2 * k)], v[size_t(5 + 2 * k)]};
    }

    // "DESC" and a digit 1-3; any other digit lays out the chapter level.
    void readLabels(std::string_view line) {
        // "DESC2" gives '2' - '1' = 1, the branch level. In "DESC:" the colon stands in the
        // digit's place and gives 9, which the range check turns into 0.
        int32_t level = line.size() > 4 ? line[4] - '1' : 0;
        if (level < 0 || level >= kTreeLevels) level = 0;
        size_t colon = line.find_first_of(",:");
        std::string_view rest = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        std::vector<int32_t> v = values(rest, kLabelValues, "DESC");
        for (int32_t k = 0; k < kTreeLabelLines; ++k)
            tree.layout.labels[size_t(level)][size_t(k)] = {v[size_t(3 * k)], v[size_t(3 * k + 1)], v[size_t(3 * k + 2)]};
    }

    void readNode(int32_t kind, std::string_view rest) {
        // Tested before the line is parsed, so past the limit a malformed node line adds no report
        // of its own.
        if (int32_t(tree.nodes.size()) >= kTreeNodeLimit) {
            if (!reportedFull) problem("more than " + std::to_string(kTreeNodeLimit) + " nodes; the rest are left out");
            reportedFull = true;
            return;
        }
        // The mark may be followed by a separator before the flag.
        if (!rest.empty() && (rest.front() == ',' || rest.front() == ':')) rest.remove_prefix(1);
        // Dividers need these fields too, although paging uses only their kind and line.
        if (fieldCount(rest) < kPlaceFields) {
            problem("a node needs its flag, x and y; the line is left out");
            return;
        }
        TreeNode n;
        n.kind = kind;
        n.line = line;
        n.flag = data::numberField(rest, 0);
        if (n.flag < 0 || n.flag >= kTreeFlagCount) {
            problem("flag " + std::to_string(n.flag) + " is outside E0-E" + std::to_string(kTreeFlagCount - 1) +
                    "; the node is never passed");
            // The node is kept because later nodes belong to it by position; without a chapter or
            // branch its scenes would fall to the one before.
            n.flag = -1;
        }
        n.x = data::numberField(rest, 1);
        n.y = data::numberField(rest, 2);
        n.text = data::field(rest, 3);
        n.opens = data::field(rest, 4);
        n.picture = data::field(rest, 5);
        n.pictureX = data::numberField(rest, 6);
        n.pictureY = data::numberField(rest, 7);
        if (fieldCount(rest) > kNodeFields) problem("a node has " + std::to_string(kNodeFields) + " fields; the rest are ignored");
        tree.nodes.push_back(std::move(n));
    }

    void read(std::string_view raw) {
        std::string_view l = trimmed(raw);
        if (l.empty() || startsWith(l, "#RULE")) return;   // the section header the compiler stored
        for (const NodeMark& m : kNodeMarks)
            if (startsWith(l, m.bytes)) {
                // Each mark is two bytes long, hence the 2.
                readNode(m.kind, l.substr(2));
                return;
            }
        // The 5 drops a four-letter key and its separator. DESC lines go on whole, since the digit
        // after the key picks the level.
        if (startsWith(l, "EXIT:") || startsWith(l, "EXIT,")) readExit(l.substr(5));
        else if (startsWith(l, "PAGE:") || startsWith(l, "PAGE,")) readPages(l.substr(5));
        else if (startsWith(l, "DESC")) readLabels(l);
        else problem("unknown line \"" + std::string(l) + "\"");
    }
};

}  // namespace

TreeDefinition readTreeDefinition(const std::vector<std::string>& lines, std::vector<TreeProblem>& problems) {
    Reader r{TreeDefinition{}, problems};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Set before the read, because problem() stamps this number on whatever it reports.
        r.line = int32_t(i) + 1;
        r.read(lines[i]);
    }
    // A member of a local is not moved implicitly on return; without std::move the whole node list
    // would be copied.
    return std::move(r.tree);
}

std::vector<std::string> labelLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Steps by whole characters, because the second byte of a Shift-JIS character can be 0x5C, the
    // backslash, and must not be taken for a separator. "AB\NC" gives "AB" and "C"; a text without
    // a separator, even an empty one, gives one line.
    for (size_t i = 0; i < text.size(); i += data::charLength(text, i)) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'N' || text[i + 1] == 'n')) {
            out.push_back(text.substr(start, i - start));
            start = i + 2;
            ++i;   // with the step below, past both bytes
        }
    }
    out.push_back(text.substr(start));
    return out;
}

std::vector<std::vector<int32_t>> chapterPages(const TreeDefinition& tree, int32_t chapter,
                                               std::vector<TreeProblem>* problems) {
    // Starts with page 0, so a chapter without branch points still returns one empty page. For
    // chapter 0, branch 1, scenes 2 and 3, divider 4, branch 5, the result is {1} and {5}.
    std::vector<std::vector<int32_t>> pages(1);
    bool dropped = false;
    for (size_t i = size_t(chapter) + 1; i < tree.nodes.size(); ++i) {
        const TreeNode& n = tree.nodes[i];
        if (n.kind == kNodeChapter) break;
        if (n.kind == kNodeDivider) {
            // Nine dividers fill the ten pages. The tenth sets dropped, which also keeps later
            // branch points from piling up on the last page.
            if (int32_t(pages.size()) < kTreePageButtons) {
                pages.emplace_back();
            } else {
                if (problems && !dropped)
                    problems->push_back({n.line, "more than " + std::to_string(kTreePageButtons) +
                                                     " pages in a chapter; the later ones are left out"});
                dropped = true;
            }
            continue;
        }
        if (n.kind == kNodeBranch && !dropped) pages.back().push_back(int32_t(i));
    }
    return pages;
}

std::vector<int32_t> branchScenes(const TreeDefinition& tree, int32_t branch) {
    std::vector<int32_t> out;
    for (size_t i = size_t(branch) + 1; i < tree.nodes.size() && tree.nodes[i].kind == kNodeScene; ++i)
        out.push_back(int32_t(i));
    return out;
}

std::vector<int32_t> chapters(const TreeDefinition& tree) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < tree.nodes.size(); ++i)
        if (tree.nodes[i].kind == kNodeChapter) out.push_back(int32_t(i));
    return out;
}

std::array<int32_t, 2> chapterSceneCounts(const TreeDefinition& tree, int32_t chapter, const FlagSet& passed) {
    std::array<int32_t, 2> counts{0, 0};
    // Branch points and dividers are stepped over, so scenes count whatever page they are on.
    for (size_t i = size_t(chapter) + 1; i < tree.nodes.size() && tree.nodes[i].kind != kNodeChapter; ++i) {
        if (tree.nodes[i].kind != kNodeScene) continue;
        ++counts[1];
        // A node with a bad flag passes -1 here, so the test has to accept that number and answer
        // false.
        if (passed(tree.nodes[i].flag)) ++counts[0];
    }
    return counts;
}

// Later dots stay in the label: "A.B.C" gives "A" and "B.C". Without a dot the label is empty.
SceneTarget splitSceneTarget(const std::string& target) {
    size_t dot = target.find('.');
    if (dot == std::string::npos) return {target, {}};
    return {target.substr(0, dot), target.substr(dot + 1)};
}

}  // namespace screens
