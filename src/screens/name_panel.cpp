/*
 * Runs the typing side of the name entry while the confirmation panel supplies the frame around
 * it. Opening the panel leads to nameEntryOpened, which starts the kit's text field;
 * nameEntryFrame then polls that field and either refreshes the two text pictures, hands the text
 * to acceptName or restores the default. The slot being edited stays in namePanel.nameSlot from
 * opening until the name is taken. Closing stops the field and drops the pictures together with
 * the texts they were made from.
 */
#include "screens/name_panel.h"

#include <algorithm>

#include "engine/engine.h"
#include "kit/render.h"
#include "screens/confirm_panel.h"
#include "screens/player_names.h"
#include "text/glyph_draw.h"

namespace screens {

namespace {

constexpr int32_t kTypedX = 80;            // the typed name: from the corner, 3H / 4 - 20 down
constexpr int32_t kTypedRaise = 20;
constexpr int32_t kCandidateInset = 30;    // the input method's text: 30 in from the left and bottom edges

bool open(const Engine& e) { return e.dispatch.panelKind == engine::kPanelNameEntry; }

int32_t pitch(const Engine& e) { return e.glyphAtlas.font.size; }
bool glyphsReady(const Engine& e) { return text::atlasGlyphs(e.glyphAtlas).data != nullptr; }

// A line of text in a transparent picture just large enough for it.
void makeLine(Engine& e, PanelPicture& picture, const std::string& text) {
    // The old picture goes first, so a text that has become empty leaves nothing behind to draw.
    releasePanelPicture(e, picture);
    if (text.empty() || !glyphsReady(e)) return;
    // Each byte takes half the font size, so a double-byte character takes the whole of it, and
    // one cell is added at the end. With size 24 and cell width 24, 12 bytes give 12 * 24 / 2 + 24
    // = 168 pixels.
    int32_t w = std::max<int32_t>(1, int32_t(text.size()) * pitch(e) / 2 + e.glyphAtlas.cellWidth);
    kit::Image image = kit::makeImage(w, std::max(1, e.glyphAtlas.cellHeight), true);
    text::drawStringInTextColour(e, text, pitch(e), 0, 0, image);
    adoptPanelPicture(e, picture, kit::adoptImage(e.kit.images, std::move(image)));
}

void showTypedText(Engine& e) {
    NamePanelState& p = e.namePanel;
    const kit::TextInput& field = e.kit.textInput;
    // Pictures are rebuilt only when their text has changed, as this can run on every frame of
    // typing.
    if (field.text != p.typedShown) {
        p.typedShown = field.text;
        makeLine(e, p.typed, p.typedShown);
    }
    if (field.candidate != p.candidateShown) {
        p.candidateShown = field.candidate;
        makeLine(e, p.candidate, p.candidateShown);
    }
}

// Takes the typed name; a refused one empties the field and the panel stays.
void accept(Engine& e) {
    if (acceptName(e, e.namePanel.nameSlot, e.kit.textInput.text))
        closePanel(e);
    else
        kit::kitStartTextInput(e.kit, kTypedNameBytes);
}

}  // namespace

void openNamePanel(Engine& e, int32_t slot, const std::string& message) {
    // An entry already open is closed before nameSlot changes, so its field and pictures are not
    // carried over to the new slot.
    if (open(e)) closePanel(e);
    e.namePanel.nameSlot = slot;
    openPanel(e, engine::kPanelNameEntry, message);
}

void closeNamePanel(Engine& e) {
    // A panel of another kind is left open.
    if (open(e)) closePanel(e);
}

void nameEntryOpened(Engine& e) { kit::kitStartTextInput(e.kit, kTypedNameBytes); }

void nameEntryClosed(Engine& e) {
    NamePanelState& p = e.namePanel;
    kit::kitStopTextInput(e.kit);
    releasePanelPicture(e, p.typed);
    releasePanelPicture(e, p.candidate);
    // These must be cleared along with the pictures. Otherwise typing the same text at the next
    // opening would compare equal in showTypedText and no picture would be made.
    p.typedShown.clear();
    p.candidateShown.clear();
}

void nameEntryFrame(Engine& e) {
    if (!open(e)) return;
    switch (kit::kitUpdateTextInput(e.kit)) {
    // The panel is open but the field is not, so the field is started again.
    case kit::TextInputState::Closed: kit::kitStartTextInput(e.kit, kTypedNameBytes); break;
    case kit::TextInputState::Typing: showTypedText(e); break;
    case kit::TextInputState::Finished: accept(e); break;
    case kit::TextInputState::Cancelled:
        restoreDefaultName(e, e.namePanel.nameSlot);
        closePanel(e);
        break;
    }
}

void drawNameEntry(Engine& e) {
    if (!open(e)) return;
    const NamePanelState& p = e.namePanel;
    const PanelState& panel = e.panel;
    int32_t ox = e.screenMode.gameAreaOffsetX + panel.x, oy = e.screenMode.gameAreaOffsetY + panel.y;
    kit::kitDrawPicture(e.kit, ox + kTypedX, oy + 3 * panel.body.height / 4 - kTypedRaise, p.typed.drawable, true);
    kit::kitDrawPicture(e.kit, ox + kCandidateInset, oy + panel.body.height - kCandidateInset, p.candidate.drawable,
                        true);
}

void nameEntryAccept(Engine& e) {
    if (!open(e)) return;
    // The returned state is ignored, since accept takes whatever text the field now holds.
    kit::kitUpdateTextInput(e.kit);   // what was typed before the click counts
    accept(e);
}

}  // namespace screens
