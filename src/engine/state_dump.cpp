/*
 * Gathers a snapshot of the running engine into one JSON object and writes it to a file.
 * stateDumpJson fills the top level itself and takes larger sections from helpers that read the
 * const Engine and return a finished value, so a dump changes no game state. Game strings held in
 * code page 932 go through cp932ToUtf8 first, because nlohmann's dump() throws on bytes that are
 * not valid UTF-8. Braced lists of pairs that start with a string become objects, and other braced
 * lists become arrays.
 */
#include "engine/state_dump.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "kit/files.h"
#include "kit/text_encoding.h"

namespace engine {

namespace {

// The character viewer: each position's choices, the rows, the modes' state,
// the message window's lines and the sprites shown.
nlohmann::json characterViewerJson(const Engine& e) {
    const screens::CharacterViewerState& c = e.characterViewer;
    nlohmann::json positions = nlohmann::json::array(), lines = nlohmann::json::array(), sprites = nlohmann::json::array();
    // Three plain values in braces become an array, so character 2, body 0, face 5 is written as
    // [2,0,5]. Readers depend on that order, as the values carry no keys.
    for (const screens::CharacterChoice& p : c.positions) positions.push_back({p.character, p.body, p.face});
    for (const std::string& line : c.messageLines) lines.push_back(kit::cp932ToUtf8(line));
    // Stops at the smaller of the count and the number of names: a count of 5 with three names
    // writes three entries and does not read past the vector.
    for (int32_t i = 0; i < e.layers.spriteCount && i < int32_t(e.layers.spriteNames.size()); ++i)
        sprites.push_back(kit::cp932ToUtf8(e.layers.spriteNames[size_t(i)]));
    // characterCount is the size of the layout's list, not the list itself.
    return {{"open", c.open}, {"positions", positions}, {"axisSelection", c.axisSelection},
            {"background", c.background}, {"backgroundName", kit::cp932ToUtf8(e.layers.background.name)},
            {"hideFade", c.hideFade}, {"messageOn", c.messageOn}, {"messageLines", lines},
            {"scrollOffset", c.scrollOffset}, {"scrollAction", c.scrollAction}, {"spriteHeight", c.spriteHeight},
            {"sprites", sprites}, {"characterCount", c.layout.characters.size()}};
}

// The open viewer: which one, its set, what the pointer is on, the full-screen
// view and the item statuses of the set shown.
nlohmann::json viewerJson(const Engine& e) {
    const screens::ViewerState& v = e.viewer;
    nlohmann::json items = nlohmann::json::array();
    const auto& sets = v.definition.sets;
    // currentSet is checked against the definition before it is used as an index. With the viewer
    // closed or the index out of range, items stays an empty array, while the other fields are
    // still written with their current values.
    if (v.open && v.currentSet >= 0 && v.currentSet < int32_t(sets.size()))
        for (const screens::ViewerItem& item : sets[size_t(v.currentSet)].items)
            items.push_back({{"status", item.status}, {"seen", item.seen}, {"pictures", item.pictures}});
    // The pair under "totals" holds two numbers, so it becomes an array: seen first, then
    // pictures.
    return {{"open", v.open},
            {"number", v.definition.viewerNumber},
            {"lastNumber", v.lastViewerNumber},
            {"set", v.currentSet},
            {"hoverCode", v.viewerHoverCode},
            {"currentTrack", v.currentTrack},
            {"bigView", v.full.bigView},
            {"direction", v.full.direction},
            {"zoom", v.full.zoom},
            {"field", v.full.field},
            {"totals", {v.definition.totalSeen, v.definition.totalPictures}},
            {"items", items},
            {"characters", characterViewerJson(e)}};
}

// The recorded pages, the scroll position and the backlog screen's rows.
nlohmann::json backlogJson(const Engine& e) {
    // Pages are written in the order of the recorded list with their text in full, but "lines" is
    // just the number of lines laid out on the screen. rowVoices keeps its empty strings too, so
    // an index in the array is the row's index.
    const screens::BacklogState& b = e.backlog;
    nlohmann::json pages = nlohmann::json::array();
    for (const screens::BacklogPage& p : b.pages)
        pages.push_back({{"text", kit::cp932ToUtf8(p.pageText)},
                         {"background", kit::cp932ToUtf8(p.background)},
                         {"sprites", kit::cp932ToUtf8(p.sprites)},
                         {"speakerVoices", kit::cp932ToUtf8(p.speakerAndVoices)}});
    nlohmann::json rows = nlohmann::json::array();
    for (const std::string& voice : b.screen.rowVoices) rows.push_back(kit::cp932ToUtf8(voice));
    return {{"pages", pages},
            {"scrollPosition", b.scrollPosition},
            {"lines", b.screen.lines.size()},
            {"visibleRows", b.screen.visibleRows},
            {"rowVoices", rows},
            {"hovered", b.screen.hovered}};
}

// The dictionary screen and the status and map screens of game mode 4.
nlohmann::json titleScreensJson(const Engine& e) {
    const screens::DictionaryState& d = e.dictionary;
    const screens::TitleScreenState& t = e.titleScreen;
    // Two keys are returned side by side because the caller merges them into the top level of the
    // dump.
    return {{"dictionary", {{"currentEntry", d.currentEntry}, {"max", d.max}, {"textHeight", d.textHeight},
                            {"scrollOffset", d.scrollOffset}, {"dictHover", d.dictHover}, {"scrollMode", d.scrollMode}}},
            {"titleScreen", {{"kind", int32_t(t.kind)}, {"statusHover", t.status.statusHover},
                             {"statusFade", t.status.statusFade}, {"mapHover", t.map.mapHover},
                             {"pageView", t.map.pageView}, {"currentPage", t.map.currentPage}}}};
}

}  // namespace

namespace {

// The manga symbols' slots and the roll's lines, as the tests of both look at them.
nlohmann::json mangaJson(const Engine& e) {
    nlohmann::json slots = nlohmann::json::array();
    // No slot is filtered out, so a position in the array is the slot's index.
    for (const graphics::MangaSlot& s : e.manga.slots) {
        const graphics::MangaAnimation& a = s.animation;
        // The animation's offset is added to the slot's anchor, so an offset of 40 on an anchor of
        // 600 is reported as 640.
        slots.push_back({{"name", kit::cp932ToUtf8(s.name)}, {"state", a.state}, {"frame", a.frame},
                         {"opacity", a.opacity}, {"layer", a.layer}, {"x", a.x + s.anchorX},
                         {"y", a.y + s.anchorY}, {"frames", s.frameCount}});
    }
    return {{"slots", slots}, {"scriptHeld", e.manga.scriptHeld}};
}

nlohmann::json rollJson(const Engine& e) {
    const scenario::RollState& r = e.interp.roll;
    nlohmann::json lines = nlohmann::json::array(), backgrounds = nlohmann::json::array();
    // Unoccupied lines are left out, so an index in this array does not tell which line of the
    // roll it was. The backgrounds below are not filtered and keep their index; only their opacity
    // is written.
    for (const scenario::RollLine& line : r.lines)
        if (line.occupied) lines.push_back({{"x", line.x}, {"y", line.y}, {"opacity", line.opacity}});
    for (const scenario::RollBackground& b : r.backgrounds) backgrounds.push_back(b.opacity);
    return {{"lines", lines}, {"backgrounds", backgrounds}, {"fast", r.fast}, {"frozen", r.frozen},
            {"endingCounter", r.endingCounter}};
}

// A template, so that banks of different container types share one writer. Widening to int64_t
// writes the elements as whole numbers whatever their integer type, and an element's index in the
// array is the variable's number.
template <typename Array>
nlohmann::json bank(const Array& values) {
    nlohmann::json out = nlohmann::json::array();
    for (auto v : values) out.push_back(static_cast<int64_t>(v));
    return out;
}

}  // namespace

// nlohmann::json keeps object keys sorted, so the order of the assignments here does not affect
// the output. Two sections using the same key would overwrite each other.
std::string stateDumpJson(const Engine& e) {
    const script::VariableBanks& b = e.banks;
    nlohmann::json j;
    // The banks are written whole, zeros included. B alone has at least the 20000 entries that
    // resetGameState clears, so this section makes up much of the dump.
    j["banks"] = {{"V", bank(b.V)}, {"B", bank(b.B)}, {"F", bank(b.F)}, {"E", bank(b.E)}, {"D", bank(b.D)},
                  {"R", bank(b.R)}, {"S", bank(b.S)}, {"L", bank(b.L)}, {"G", bank(b.G)}};
    j["gameMode"] = int32_t(e.dispatch.gameMode);   // the numbers the dump has always written
    j["overlay"] = int32_t(e.dispatch.overlay);
    j["waitState"] = e.dispatch.waitState;
    j["panelKind"] = int32_t(e.dispatch.panelKind);
    j["transitionState"] = e.dispatch.transitionState;
    const graphics::TransitionState& t = e.transition;
    j["transition"] = {{"type", t.transitionType}, {"progress", t.transitionProgress}, {"total", t.transitionTotal},
                       {"shakeType", t.shake.type}, {"shakeCount", t.shake.count}};
    j["frameCounter"] = e.clock.frameCounter;
    j["framesToSkip"] = e.clock.framesToSkip;
    // A reference to the current scenario slot; its position and line tell where the script stood
    // when the dump was made.
    const script::ScriptSlot& slot = scenario::scenarioSlot(e);
    j["script"] = {{"name", kit::cp932ToUtf8(slot.name)}, {"position", slot.position}, {"line", slot.line}};
    nlohmann::json errors = nlohmann::json::array();
    for (const script::ReportedError& err : e.errors.errors)
        errors.push_back({{"kind", err.kind}, {"text", kit::cp932ToUtf8(err.text)}});
    j["errors"] = errors;
    j["skipMode"] = e.quickButtons.skipMode;
    j["autoMode"] = e.quickButtons.autoMode;
    j["screenMode"] = e.settings.screenMode;
    j["windowScale"] = e.clock.windowScale;
    j["window"] = {{"width", e.windowReport.width}, {"height", e.windowReport.height},
                   {"caption", e.windowReport.caption}};
    nlohmann::json sprites = nlohmann::json::array(), backgrounds = nlohmann::json::array();
    // These are the flat lists made by expandSetDefinitions, so "#" headers and picture lines
    // alternate in one array and a set runs up to the next header.
    for (const std::string& line : e.sets.spriteSets) sprites.push_back(kit::cp932ToUtf8(line));
    for (const std::string& line : e.sets.backgroundSets) backgrounds.push_back(kit::cp932ToUtf8(line));
    j["spriteSets"] = sprites;
    j["backgroundSets"] = backgrounds;
    j["pendingHandlers"] = e.pendingCalls;
    const graphics::MovieState& movie = e.movie;
    nlohmann::json extracted = nlohmann::json::array();
    // Walks pointers to avoid copying the strings. Empty paths are skipped, so the array holds
    // zero to two entries, with the media file before the patch file.
    for (const std::string* path : {&e.archives.lastMediaTempFile, &e.archives.lastPatchTempFile})
        if (!path->empty()) extracted.push_back(*path);
    // Movie handles count from 0, so a handle of 0 is an open movie and a negative one means none.
    // The dump gives true or false in place of the handle, and a comparison with > 0 would report
    // the first movie as closed.
    j["movies"] = {{"fullScreenState", movie.fullScreenMovieState},
                   {"fullScreenOpen", movie.movieHandle >= 0},
                   {"playerOpen", movie.playerMovie >= 0},
                   {"background", kit::cp932ToUtf8(e.layers.movieName)},
                   {"backgroundOpen", movie.backgroundMovie >= 0},
                   {"temporaryFiles", extracted}};
    j["webAddresses"] = e.kit.opener.handed;
    const text::MessageWindowState& w = e.messageWindow;
    nlohmann::json lines = nlohmann::json::array();
    for (const std::string& line : w.lines) lines.push_back(kit::cp932ToUtf8(line));
    // Of the face positions, element 0 alone is written.
    j["messageWindow"] = {{"textTyping", w.textTyping},
                          {"lines", lines},
                          {"glyphs", w.glyphCount},
                          {"speaker", kit::cp932ToUtf8(w.speaker)},
                          {"namePlate", w.namePlate},
                          {"face", kit::cp932ToUtf8(w.faceName)},
                          {"faceShown", w.faceShown},
                          {"faceX", w.faceX[0]},
                          {"faceY", w.faceY[0]},
                          {"pagesRecorded", w.pagesRecorded},
                          {"lastPage", {{"text", kit::cp932ToUtf8(w.lastPage.text)},
                                        {"voices", kit::cp932ToUtf8(w.lastPage.voices)},
                                        {"speakerVoices", kit::cp932ToUtf8(w.lastPage.speakerVoices)}}}};
    j["backlog"] = backlogJson(e);
    // update() copies "dictionary" and "titleScreen" into the top level. Assigning the result to a
    // key would nest them one level deeper and break readers of the dump.
    j.update(titleScreensJson(e));
    j["viewer"] = viewerJson(e);
    const screens::SelectionTreeState& tree = e.selectionTree;
    // "nodes" is a count; the tree's contents are not written.
    j["selectionTree"] = {{"open", tree.open}, {"level", tree.level}, {"choices", tree.choices},
                          {"page", tree.page}, {"pageCount", tree.pageCount}, {"hovered", tree.hovered},
                          {"shown", tree.shown}, {"nodes", tree.tree.nodes.size()}};
    j["manga"] = mangaJson(e);
    j["roll"] = rollJson(e);
    j["lastVoice"] = kit::cp932ToUtf8(e.sound.lastVoice);
    // Without an indent argument the whole object comes out on a single line.
    return j.dump();
}

// The JSON text is complete before the file is touched, so an exception while building it leaves
// an existing file as it was. The result is that of the write.
bool writeStateDump(const Engine& e, const std::string& path) { return kit::writeWholeFile(path, stateDumpJson(e)); }

}  // namespace engine
