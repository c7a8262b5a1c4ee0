// The back-scroll: earlier pages shown again in the message window itself,
// with their background, sprites, speaker and voice, and the screen put back
// exactly as it was when the player scrolls past the newest page.
#include <algorithm>

#include "data/definition_text.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "graphics/layers.h"
#include "graphics/movies.h"
#include "screens/backlog.h"
#include "screens/window_menu.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kBackScrollTransition = 4;   // the change shows with the next frame
constexpr int32_t kMovieBackgroundMode = 4;    // S150 while a movie is the background

std::vector<std::string> pageTextLines(const std::string& text) {
    std::vector<std::string> lines = data::splitText(text, '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

// Page text and speaker share this colour during the back-scroll; their own colours come back from
// the kept screen.
uint32_t backlogColour(const Engine& e) { return uint32_t(e.banks.S[script::kBacklogTextColour]); }

// Pages of one scene share their background: setting it again would only
// redo the same picture, so an unchanged plain background is left as it is.
void showBackground(Engine& e, const std::string& state) {
    // The fields are the name and then three zoom numbers; a missing number counts as 0.
    std::vector<std::string> f = data::splitText(state, ',');
    auto number = [&](size_t i) { return i < f.size() ? data::parseNumber(f[i]) : 0; };
    std::string name = f.empty() ? std::string() : data::upperCase(f[0]);
    // The screen's present mode counts too: a plain page after a zoomed one must set the
    // background even under the same name, or the zoom would stay.
    bool zoomed = number(1) != 0 || e.banks.S[script::kBgMode] != 0;
    if (!zoomed && !name.empty() && name == e.layers.background.name) return;
    graphics::presetBackgroundZoom(e, number(1), number(2), number(3));
    graphics::setBackground(e, name, kBackScrollTransition);
}

void showSprites(Engine& e, const std::string& state) {
    std::vector<std::string> names;
    int32_t line = 0;
    for (const std::string& field : data::splitText(state, ',')) {
        if (!field.empty() && field[0] >= '0' && field[0] <= '9') {
            line = data::parseNumber(field);
            break;
        }
        names.push_back(field);
    }
    int32_t count = 0;
    std::vector<std::string> shown;
    int32_t shownLine = 0;
    graphics::spriteState(e, count, shown, shownLine);
    // The count is tested first so that std::equal runs only when the counts agree; it relies on
    // shown holding at least count names.
    bool same = count == int32_t(names.size()) && std::equal(names.begin(), names.end(), shown.begin());
    if (!same) graphics::setSpriteState(e, int32_t(names.size()), names, line, kBackScrollTransition);
}

void showSpeaker(Engine& e, const std::string& state) {
    std::vector<std::string> f = data::splitText(state, ',');
    if (f.size() > 1 && !f[1].empty()) sound::playVoice(e, f[1]);
    text::showNamePlate(e, f.empty() ? std::string() : f[0], backlogColour(e));
}

// Page pages - position, oldest first from 0.
void showPosition(Engine& e) {
    const BacklogState& b = e.backlog;
    // With 5 pages, position 1 is index 4, the newest, and position 5 is index 0; position 0 would
    // fall just past the end.
    int32_t index = int32_t(b.pages.size()) - b.scrollPosition;
    if (index < 0 || index >= int32_t(b.pages.size())) return;
    const BacklogPage& page = b.pages[size_t(index)];
    text::restorePage(e, pageTextLines(page.pageText), backlogColour(e));
    showBackground(e, page.background);
    showSprites(e, page.sprites);
    showSpeaker(e, page.speakerAndVoices);
}

// Has to run before the first page is shown, as showPosition changes the window text, background,
// sprites and name plate that are read here.
void keepScreen(Engine& e) {
    BackScrollKept& k = e.backlog.kept;
    const text::MessageWindowState& w = e.messageWindow;
    graphics::spriteState(e, k.spriteCount, k.spriteNames, k.spriteLine);
    k.background = e.layers.background.name;
    k.zoomWords = graphics::backgroundZoomWords(e);
    // The movie name is kept only while a movie is the background; an empty name tells
    // closeBackScroll not to start one.
    k.movie = k.zoomWords[0] == kMovieBackgroundMode ? e.layers.movieName : std::string();
    k.speaker = w.namePlate != text::kNamePlateNone ? w.speaker : std::string();
    k.speakerColour = w.speakerColour;
    k.namePlate = w.namePlate;
    k.face = w.faceName;
    k.lines = text::pageLines(e);
    k.lineColour = w.lineColour;
}

}  // namespace

void openBackScroll(Engine& e) {
    engine::DispatcherState& d = e.dispatch;
    bool scene = d.gameMode == engine::kModeScenario || d.gameMode == engine::kModeChoice ||
                 d.gameMode == engine::kModeClickMap;
    // With no pages showPosition would have nothing to show, and a second opening would overwrite
    // the kept screen with a page from the backlog.
    if (!scene || d.overlay != engine::kOverlayNone || e.backlog.pages.empty()) return;
    keepScreen(e);
    setWindowMenuItems(e, kWindowMenuAllOff);
    text::finishTyping(e);
    d.overlay = engine::kOverlayBackScroll;
    text::forgetFaceName(e);
    e.banks.S[script::kWindowShown] = 1;
    e.backlog.scrollPosition = 1;
    showPosition(e);
}

void backScrollWheel(Engine& e) {
    BacklogState& b = e.backlog;
    int32_t delta = e.dispatch.wheelDelta;
    if (delta > 0) {
        if (b.scrollPosition < int32_t(b.pages.size())) {
            ++b.scrollPosition;
            showPosition(e);
        }
    } else if (delta < 0) {
        // Position 1 is the newest page, so one more notch down leaves the back-scroll; at the
        // oldest page a notch up does nothing.
        if (b.scrollPosition <= 1) {
            closeBackScroll(e);
            return;
        }
        --b.scrollPosition;
        showPosition(e);
    }
}

void backScrollClick(Engine& e, int32_t pressed) {
    if (pressed & engine::kRightButton) {
        closeBackScroll(e);
    } else if (pressed & engine::kLeftButton) {
        // A left click acts as one notch down, so on the newest page it closes the back-scroll.
        // The right button wins when both are pressed.
        e.dispatch.wheelDelta = -1;
        backScrollWheel(e);
    }
}

void closeBackScroll(Engine& e) {
    // The kept values hold good only while the overlay is open; a second close would put back an
    // empty screen.
    if (e.dispatch.overlay != engine::kOverlayBackScroll) return;
    BackScrollKept& k = e.backlog.kept;
    text::setFace(e, k.face, 0);
    text::restorePage(e, k.lines, k.lineColour);
    graphics::restoreBackgroundZoomWords(e, k.zoomWords);
    graphics::setBackground(e, k.background, kBackScrollTransition);
    if (!k.movie.empty()) graphics::setMovieBackground(e, k.movie);
    graphics::setSpriteState(e, k.spriteCount, k.spriteNames, k.spriteLine, kBackScrollTransition);
    text::restoreNamePlate(e, k.speaker, k.speakerColour, k.namePlate);
    e.dispatch.overlay = engine::kOverlayNone;
    text::setSkipMode(e, false);
    setWindowMenuItems(e, kWindowMenuRefresh);
    // k refers to the kept values themselves, so they can be emptied only after the last restore
    // has read them.
    k = BackScrollKept{};
}

}  // namespace screens
