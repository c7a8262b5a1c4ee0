// The selection tree: chapters, their branch points (in pages) and the scenes
// of a branch point, opened from passed nodes only; a scene starts as a scene
// replay whose end brings the player back to the level the tree was left on.
#include "screens/selection_tree.h"

#include <cstdio>

#include "data/archive_set.h"
#include "data/definition_text.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/image_helpers.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "kit/menu_bar.h"
#include "kit/render.h"
#include "scenario/interpreter.h"
#include "screens/backlog.h"
#include "screens/gallery_parts.h"
#include "screens/save_data.h"
#include "screens/screen_mode.h"
#include "screens/window_menu.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "script/script_slots.h"
#include "sound/sound_channels.h"
#include "text/glyph_draw.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

// Runs the tree as a three-level screen on one shared state: the level, the chosen chapter and
// branch point in choices, the page, and the nodes shown. Opening reads the definition and takes a
// snapshot of the passed flags, then showLevel prepares each level's pictures. The hover handler
// stores what lies under the mouse, and the click handler acts on that stored value, moving
// between levels, turning pages or starting a scene. Starting a scene keeps the place in
// returnPoint, which the "CONTINUE" parameter restores. Closing releases the pictures and hands
// control back to the scenario mode.
constexpr char kDefinition[] = "seltree";
constexpr char kChapterBackground[] = "CP01";
constexpr char kBlack[] = "S000";
constexpr int32_t kTreeMusic = 35;
constexpr int32_t kScreenTransition = 2;
constexpr int32_t kReplayBackground = 3;      // the replay's first background fades in slowly
constexpr int32_t kMusicStopStep = 500;
// The offset is from the chapter node's own corner, not from the screen's.
constexpr int32_t kCountX = 304, kCountY = 14, kCountSize = 20;   // "[passed/total]" beside a chapter
constexpr int32_t kSaveControlOff = 1, kSaveControlReplay = 2;

SelectionTreeState& state(Engine& e) { return e.selectionTree; }

void report(Engine& e, const std::string& text) { engine::reportScriptError(e, engine::kErrorKindPlain, text); }

void reportProblems(Engine& e, const std::vector<TreeProblem>& problems) {
    for (const TreeProblem& p : problems) report(e, std::string(kDefinition) + " line " + std::to_string(p.line) + ": " + p.text);
}

// A negative flag number, or one past the tree's range, counts as not passed.
bool flagSet(const Engine& e, int32_t flag) { return flag >= 0 && flag < kTreeFlagCount && e.banks.E[size_t(flag)] != 0; }

// A game without the file (its absence is reported by the loader) has a tree
// with no chapters, which the player can still leave.
void readDefinition(Engine& e) {
    SelectionTreeState& s = state(e);
    s.tree = TreeDefinition{};
    std::vector<TreeProblem> problems;
    if (scenario::loadScript(e, kDefinition, script::kDefinitionSlot))
        s.tree = readTreeDefinition(e.interp.slots[script::kDefinitionSlot].texts, problems);
    // Called only for the problems it finds; the pages are thrown away and built again, without a
    // problem list, when a chapter is shown.
    for (int32_t c : chapters(s.tree)) chapterPages(s.tree, c, &problems);
    reportProblems(e, problems);
    // passed runs parallel to the nodes and is filled once per reading, so a flag set later shows
    // only after the definition is read again.
    s.passed.assign(s.tree.nodes.size(), false);
    for (size_t i = 0; i < s.tree.nodes.size(); ++i) s.passed[i] = flagSet(e, s.tree.nodes[i].flag);
}

// ---- Pictures

void releaseLevelPictures(Engine& e) {
    // These three belong to one level and are replaced by each showLevel; the exit and page
    // buttons stay loaded until the tree closes.
    SelectionTreeState& s = state(e);
    for (text::WindowPicture* p : {&s.background, &s.hoverPicture, &s.mask}) text::releaseWindowPart(e, *p);
}

void releaseAllPictures(Engine& e) {
    SelectionTreeState& s = state(e);
    releaseLevelPictures(e);
    for (text::WindowPicture* p : {&s.exit, &s.exitHover, &s.pageLeft, &s.pageLeftHover, &s.pageRight, &s.pageRightHover})
        text::releaseWindowPart(e, *p);
    for (auto* list : {&s.pageButtons, &s.pageButtonsHover})
        for (text::WindowPicture& p : *list) text::releaseWindowPart(e, p);
}

void loadButtonPictures(Engine& e) {
    SelectionTreeState& s = state(e);
    text::loadWindowPart(e, "ST_EXIT", s.exit);
    text::loadWindowPart(e, "ST_EXIT_ONM", s.exitHover);
    text::loadWindowPart(e, "PG_L", s.pageLeft);
    text::loadWindowPart(e, "PG_L_ONM", s.pageLeftHover);
    text::loadWindowPart(e, "PG_R", s.pageRight);
    text::loadWindowPart(e, "PG_R_ONM", s.pageRightHover);
    for (int32_t k = 0; k < kTreePageButtons; ++k) {
        // The picture names count from 1 and the arrays from 0: "PG_P1" and "PG_P1_ONM" go to
        // entry 0.
        std::string name = "PG_P" + std::to_string(k + 1);
        text::loadWindowPart(e, name, s.pageButtons[size_t(k)]);
        text::loadWindowPart(e, name + "_ONM", s.pageButtonsHover[size_t(k)]);
    }
}

void drawLabel(Engine& e, kit::Image& image, const std::string& text, int32_t x, int32_t y, int32_t size) {
    if (text.empty()) return;
    // A positive size is used for both width and height, in the text colour held in S; zero or
    // less falls back to the game's own text size and pitch.
    if (size > 0) {
        text::drawSizedString(e.glyphAtlas, text, size, size, uint32_t(e.banks.S[script::kTextColour]), x, y, image);
        return;
    }
    text::drawStringInTextColour(e, text, textPitch(e), x, y, image);
}

// A passed node's label (and, for a scene, its picture; for a chapter, its
// scene counts) drawn into the level's background.
void drawNodeInto(Engine& e, kit::Image& image, int32_t index) {
    SelectionTreeState& s = state(e);
    const TreeNode& n = s.tree.nodes[size_t(index)];
    const auto& layout = s.tree.layout.labels[size_t(s.level)];
    std::vector<std::string> lines = labelLines(n.text);
    // Label lines beyond kTreeLabelLines are dropped, since the layout has no place for them.
    for (size_t k = 0; k < lines.size() && k < size_t(kTreeLabelLines); ++k)
        drawLabel(e, image, lines[k], n.x + layout[k].dx, n.y + layout[k].dy, layout[k].size);
    if (s.level == kLevelScenes && !n.picture.empty()) {
        // The scene picture comes through the picture cache and is not released here; it is
        // blended into the background image, so it needs no drawable of its own.
        int32_t picture = graphics::loadCachedPicture(e, n.picture);
        if (picture >= 0) graphics::alphaComposite(e.kit.images, s.background.image, n.pictureX, n.pictureY, picture);
        else graphics::reportMissingPicture(e, n.picture);
    }
    if (s.level == kLevelChapters) {
        // Counts read the E flags directly rather than the passed snapshot. Three passed scenes
        // out of twelve give "[03/12]".
        std::array<int32_t, 2> counts = chapterSceneCounts(s.tree, index, [&e](int32_t f) { return flagSet(e, f); });
        char text[32];
        std::snprintf(text, sizeof text, "[%02d/%02d]", int(counts[0]), int(counts[1]));
        drawLabel(e, image, text, n.x + kCountX, n.y + kCountY, kCountSize);
    }
}

// ---- Levels

std::vector<int32_t> shownNodes(Engine& e) {
    SelectionTreeState& s = state(e);
    // Only the branch level has pages, so the count is cleared first; otherwise the page buttons
    // of a chapter would stay active on the other levels.
    s.pageCount = 0;
    if (s.level == kLevelChapters) return chapters(s.tree);
    if (s.level == kLevelBranches) {
        std::vector<std::vector<int32_t>> pages = chapterPages(s.tree, s.choices[0]);
        // A single page counts as 0, which hides the arrows and page buttons and takes them out of
        // the hit test; three pages give 3.
        s.pageCount = pages.size() > 1 ? int32_t(pages.size()) : 0;
        // A remembered page can lie past the end once the definition has changed, and then the
        // first page is shown.
        if (s.page < 0 || s.page >= int32_t(pages.size())) s.page = 0;
        return pages[size_t(s.page)];
    }
    return branchScenes(s.tree, s.choices[1]);
}

std::string levelBackground(const SelectionTreeState& s) {
    if (s.level == kLevelChapters) return kChapterBackground;
    // The chosen node one level up names the background: choices[0], the chapter, for the branch
    // level and choices[1], the branch point, for the scenes. The level's choice must therefore be
    // valid before this is called.
    return s.tree.nodes[size_t(s.choices[size_t(s.level - 1)])].opens;
}

// Builds all that the current level, choices and page need, so a caller changes those first and
// then calls this. The labels of passed nodes are painted into the background image once here,
// which leaves only the masks and hover pictures to be drawn over it in each frame.
void showLevel(Engine& e) {
    SelectionTreeState& s = state(e);
    releaseLevelPictures(e);
    s.shown = shownNodes(e);
    // The old value names something on the level just left; kept, it would let the next click act
    // on a node that is no longer shown.
    s.hovered = kTreeHoverNone;
    std::string name = levelBackground(s);
    if (!text::loadWindowPart(e, name, s.background)) {
        graphics::reportMissingPicture(e, name);
        // A black image of the screen's size stands in, so that the labels still have something to
        // be drawn into and the level stays usable.
        s.background.image = kit::createImage(e.kit.images, e.settings.screenWidth, e.settings.screenHeight, true);
        kit::fillImage(e.kit.images, s.background.image, kit::bgra(0, 0, 0));
        s.background.width = e.settings.screenWidth;
        s.background.height = e.settings.screenHeight;
    }
    text::loadWindowPart(e, name + "_ONM", s.hoverPicture);
    if (!text::loadWindowPart(e, name + "_MASK", s.mask)) graphics::reportMissingPicture(e, name + "_MASK");
    if (kit::Image* image = kit::imageAt(e.kit.images, s.background.image))
        for (int32_t index : s.shown)
            if (s.passed[size_t(index)]) drawNodeInto(e, *image, index);
    // The drawable was made before the labels were painted, so it is replaced by one made from the
    // finished image.
    kit::kitDeleteDrawable(e.kit, s.background.drawable);
    s.background.drawable = kit::kitMakeDrawable(e.kit, s.background.image);
}

// ---- Hit test

bool inside(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t w, int32_t h) {
    return x >= x1 && x < x1 + w && y >= y1 && y < y1 + h;
}

// Nodes are tested before the exit and the page buttons, so they win where areas overlap. A hit on
// a node gives 1 plus its index in the whole tree, not its place among the shown nodes. Nodes not
// passed are never reported, and this is what keeps them from being opened by a click. Every
// node's area has the size of the level's mask picture.
int32_t hitTest(Engine& e, int32_t x, int32_t y) {
    SelectionTreeState& s = state(e);
    if (x < 0 || y < 0 || x >= e.settings.screenWidth || y >= e.settings.screenHeight) return kTreeHoverNone;
    for (int32_t index : s.shown) {
        const TreeNode& n = s.tree.nodes[size_t(index)];
        if (s.passed[size_t(index)] && inside(x, y, n.x, n.y, s.mask.width, s.mask.height)) return 1 + index;
    }
    const TreeRect& r = s.tree.layout.exit;
    if (r.x1 >= 0 && x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2) return kTreeHoverExit;
    if (s.pageCount == 0) return kTreeHoverNone;
    const TreeLayout& l = s.tree.layout;
    // Both arrows are tested at the left picture's size, and the page buttons below at the first
    // one's size; only their positions differ.
    if (inside(x, y, l.leftX, l.leftY, s.pageLeft.width, s.pageLeft.height)) return kTreeHoverPageLeft;
    if (inside(x, y, l.rightX, l.rightY, s.pageLeft.width, s.pageLeft.height)) return kTreeHoverPageRight;
    for (int32_t k = 0; k < s.pageCount; ++k) {
        const auto& at = l.pageButtons[size_t(k)];
        if (inside(x, y, at[0], at[1], s.pageButtons[0].width, s.pageButtons[0].height)) return kTreeHoverPageFirst + k;
    }
    return kTreeHoverNone;
}

// ---- Actions

void goUp(Engine& e) {
    SelectionTreeState& s = state(e);
    if (s.level == kLevelChapters) {
        closeSelectionTree(e);
        return;
    }
    --s.level;
    if (s.level == kLevelChapters) s.page = 0;
    showLevel(e);
}

void turnPage(Engine& e, int32_t page) {
    SelectionTreeState& s = state(e);
    // Adding the count before the remainder makes the pages wrap both ways: with three pages, page
    // -1 becomes 2 and page 3 becomes 0. The count must not be zero, which holds because page hits
    // are reported only when there are pages.
    s.page = (page + s.pageCount) % s.pageCount;
    showLevel(e);
}

// The scene's script must exist before the tree closes for it: otherwise the
// player would be left in a replay with nothing playing.
void startScene(Engine& e, int32_t index) {
    SelectionTreeState& s = state(e);
    // Only the place in the tree is updated; the script, position and nesting stay as they were
    // stored when the tree was opened.
    s.returnPoint.level = s.level;
    s.returnPoint.choices = s.choices;
    s.returnPoint.page = s.page;
    SceneTarget target = splitSceneTarget(s.tree.nodes[size_t(index)].opens);
    if (!replayTargetExists(e, target.script, target.label)) return;
    // Either failure returns with the tree still open on the same level.
    if (!scenario::jumpToScript(e, target.script, true)) return;
    // Closing sets the scenario mode and refreshes the window menu, so the replay's own state and
    // menu items have to be set after it.
    closeSelectionTree(e);
    resetBacklog(e);
    sound::fadeMusic(e, kMusicStopStep);
    auto& S = e.banks.S;
    S[script::kGameState] = script::kGameStateReplay;
    S[script::kWindowShown] = 0;
    // Without a label the scene plays from where the script jump left it.
    if (!target.label.empty()) scenario::jumpToLabel(e, target.label);
    graphics::setBackground(e, kBlack, kReplayBackground);
    S[script::kSaveControl] = kSaveControlReplay;
    setWindowMenuItems(e, kWindowMenuSaveLoadOff);
    if (e.settings.screenMode == kScreenWindow)
        kit::menuAddSubItem(e.kit.menu, kMenuEnd, kMenuEndReplay, kit::Encoding::Gbk);
}

// The range test also covers -1, the value of a choice not yet made.
bool isKind(const SelectionTreeState& s, int32_t index, int32_t kind) {
    return index >= 0 && index < int32_t(s.tree.nodes.size()) && s.tree.nodes[size_t(index)].kind == kind;
}

// A remembered level whose chosen nodes the file (read again) no longer has
// goes up to the deepest level it still has.
void keepChoicesInTree(SelectionTreeState& s) {
    // The deeper choice is checked first. If only the branch point is gone, a scene level becomes
    // the branch level of the same chapter; if the chapter is gone too, the next line takes it on
    // to the chapters. The last line catches a level outside the known range.
    if (s.level > kLevelBranches && !isKind(s, s.choices[1], kNodeBranch)) s.level = kLevelBranches;
    if (s.level > kLevelChapters && !isKind(s, s.choices[0], kNodeChapter)) s.level = kLevelChapters;
    if (s.level < kLevelChapters || s.level > kLevelScenes) s.level = kLevelChapters;
}

void openTree(Engine& e) {
    SelectionTreeState& s = state(e);
    readDefinition(e);
    // Must come between the reading and showLevel, which uses the choices as node indices without
    // checking them.
    keepChoicesInTree(s);
    loadButtonPictures(e);
    s.open = true;
    showLevel(e);
    e.banks.S[script::kSaveControl] = kSaveControlOff;
    setWindowMenuItems(e, kWindowMenuSaveOff);
    text::startNewPage(e);
    s.hovered = kTreeHoverNone;
    e.dispatch.gameMode = engine::kModeSelectionTree;
    sound::playMusic(e, kTreeMusic);
    graphics::startTransition(e, kScreenTransition);
}

// A game without a tree has nothing to mark: FULL passes over it quietly.
void markEveryNode(Engine& e) {
    SelectionTreeState& s = state(e);
    std::vector<uint8_t> bytes;
    int32_t readFlagBase = -1;
    // The bytes are not used: this only asks whether the file exists, because readDefinition would
    // have its absence reported.
    if (!data::readScriptEntry(e.archives, data::upperCase(kDefinition), bytes, readFlagBase)) return;
    readDefinition(e);
    if (s.tree.nodes.empty()) return;
    // Nodes with a negative flag number have nothing to set.
    for (const TreeNode& n : s.tree.nodes)
        if (n.flag >= 0) e.banks.E[size_t(n.flag)] = 1;
    writeSystemData(e);   // the E flags are shared by every game
}

}  // namespace

// "FULL" marks the nodes and opens nothing. "CONTINUE" comes back from a scene to the level it was
// started from. Anything else opens the chapters and stores the running scenario's place as the
// new return point.
void openSelectionTree(Engine& e, const std::string& parameter) {
    SelectionTreeState& s = state(e);
    if (parameter == "FULL") {
        markEveryNode(e);
        return;
    }
    if (parameter == "CONTINUE") {
        TreeReturnPoint& r = s.returnPoint;
        // The script is loaded first, then its position and block nesting are put back, as both
        // refer to that script. The tree's level is restored below even when there is no script to
        // return to.
        if (!r.script.empty() && scenario::jumpToScript(e, r.script, false)) {
            scenario::resumeAt(e, r.position);
            scenario::continueAt(e, r.position);
            scenario::leaveBlocksTo(e, r.nesting);
        }
        s.level = r.level;
        s.choices = r.choices;
        s.page = r.page;
    } else {
        if (!parameter.empty()) report(e, "SELTREE: unknown parameter " + parameter + "; the tree opens");
        const script::ScriptSlot& slot = e.interp.slots[script::kScenarioSlot];
        s.returnPoint = TreeReturnPoint{};
        // Taken while the scenario slot still holds the script that opened the tree; starting a
        // scene later puts another script there.
        s.returnPoint.script = slot.name;
        s.returnPoint.nesting = e.interp.nestingDepth;
        s.returnPoint.position = scenarioReturnPosition(e);
        s.level = kLevelChapters;
        s.choices = {-1, -1};
        s.page = 0;
    }
    openTree(e);
}

void selectionTreeClick(Engine& e) {
    SelectionTreeState& s = state(e);
    if (!s.open) return;
    int32_t bits = e.dispatch.buttonBits;
    // A right click goes up whatever lies under the mouse, and any button on the exit does the
    // same; the rest needs the left button.
    if ((bits & engine::kRightButton) || s.hovered == kTreeHoverExit) {
        goUp(e);
        return;
    }
    if (!(bits & engine::kLeftButton)) return;
    int32_t h = s.hovered;
    if (h == kTreeHoverPageLeft) turnPage(e, s.page - 1);
    else if (h == kTreeHoverPageRight) turnPage(e, s.page + 1);
    else if (h >= kTreeHoverPageFirst && h < kTreeHoverPageFirst + s.pageCount) turnPage(e, h - kTreeHoverPageFirst);
    else if (h >= 1 && h <= int32_t(s.tree.nodes.size())) {
        int32_t index = h - 1;
        if (s.level == kLevelScenes) {
            startScene(e, index);
            return;
        }
        // The level is also the index of its choice: a chapter clicked on level 0 goes to
        // choices[0], a branch point on level 1 to choices[1]. It is stored before the level moves
        // on, since showLevel looks it up one level back.
        s.choices[size_t(s.level)] = index;
        ++s.level;
        // A newly chosen chapter starts on its first page; entering the scenes keeps the page for
        // the way back.
        if (s.level == kLevelBranches) s.page = 0;
        showLevel(e);
    }
}

// The tree acts on the press; the release has nothing to finish.
void selectionTreeRelease(Engine&) {}

void selectionTreeHover(Engine& e) {
    SelectionTreeState& s = state(e);
    if (s.open) s.hovered = hitTest(e, e.dispatch.mouseX, e.dispatch.mouseY);
}

void drawSelectionTree(Engine& e) {
    SelectionTreeState& s = state(e);
    if (!s.open) return;
    // Node and button positions are relative to the game area, so the letterbox offset is added to
    // each of them.
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    auto draw = [&](int32_t x, int32_t y, const text::WindowPicture& p) {
        // A picture without a drawable is skipped, so the other parts are still drawn.
        if (p.drawable >= 0) kit::kitDrawPicture(e.kit, ox + x, oy + y, p.drawable, true);
    };
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    if (s.background.drawable >= 0) kit::kitDrawPicture(e.kit, ox, oy, s.background.drawable, false);
    for (int32_t index : s.shown) {
        const TreeNode& n = s.tree.nodes[size_t(index)];
        // A node not passed is covered by the mask and never lights up; a passed one shows its
        // label from the background, with the hover picture on top while the mouse is over it.
        if (!s.passed[size_t(index)]) draw(n.x, n.y, s.mask);
        else if (s.hovered == 1 + index) draw(n.x, n.y, s.hoverPicture);
    }
    const TreeLayout& l = s.tree.layout;
    if (l.exit.x1 >= 0) draw(l.exit.x1, l.exit.y1, s.hovered == kTreeHoverExit ? s.exitHover : s.exit);
    if (s.pageCount == 0) return;
    draw(l.leftX, l.leftY, s.hovered == kTreeHoverPageLeft ? s.pageLeftHover : s.pageLeft);
    draw(l.rightX, l.rightY, s.hovered == kTreeHoverPageRight ? s.pageRightHover : s.pageRight);
    for (int32_t k = 0; k < s.pageCount; ++k) {
        // The current page's button uses the hover picture too, which marks where the player is.
        bool lit = k == s.page || s.hovered == kTreeHoverPageFirst + k;
        draw(l.pageButtons[size_t(k)][0], l.pageButtons[size_t(k)][1],
             lit ? s.pageButtonsHover[size_t(k)] : s.pageButtons[size_t(k)]);
    }
}

void remakeSelectionTreeDrawables(Engine& e) {
    SelectionTreeState& s = state(e);
    // A closed tree has released its pictures, so there is nothing to make again.
    if (!s.open) return;
    // The kit let go of every drawable: forget the handles before making them again.
    auto remake = [&e](text::WindowPicture& p) { p.drawable = p.image >= 0 ? kit::kitMakeDrawable(e.kit, p.image) : -1; };
    // The images are kept, with the labels already painted into the background, so the level need
    // not be built again.
    for (text::WindowPicture* p : {&s.background, &s.hoverPicture, &s.mask, &s.exit, &s.exitHover, &s.pageLeft,
                                   &s.pageLeftHover, &s.pageRight, &s.pageRightHover})
        remake(*p);
    for (auto* list : {&s.pageButtons, &s.pageButtonsHover})
        for (text::WindowPicture& p : *list) remake(p);
}

// Used both for leaving the tree and for starting a scene, which then sets its replay state on
// top. The pictures are released before the graphics are rebuilt, and the transition starts last,
// once the scenario mode is back. Skip mode is switched off unless the setting for skipping
// through choices is on.
void closeSelectionTree(Engine& e) {
    SelectionTreeState& s = state(e);
    releaseAllPictures(e);
    s.open = false;
    s.shown.clear();
    graphics::rebuildGraphics(e, 0);
    if (e.banks.G[script::kSkipThroughChoices] == 0) text::setSkipMode(e, false);
    sound::stopEffects(e, 0);
    e.dispatch.gameMode = engine::kModeScenario;
    s.hovered = kTreeHoverNone;
    setWindowMenuItems(e, kWindowMenuRefresh);
    graphics::startTransition(e, kScreenTransition);
}

}  // namespace screens
