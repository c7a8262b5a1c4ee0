// The name entry (panel kind 1): the prompt, an OK button at the second
// button's place and the kit's text field of at most 12 bytes. Enter or OK
// takes the name, Escape gives the slot its default, a right click closes it
// with the names as they were. The confirmation panel (confirm_panel.h) opens,
// lays out, draws and closes it; this part owns the text field and the name.
#pragma once

#include <cstdint>
#include <string>

#include "screens/panel_state.h"

struct Engine;

namespace screens {

struct NamePanelState {
    int32_t nameSlot = 0;                // the slot being edited (0-3)
    PanelPicture typed, candidate;       // the typed name and the input method's text
    std::string typedShown, candidateShown;   // what the two text pictures hold
};

// Opens the panel for a slot with a prompt.
void openNamePanel(Engine& engine, int32_t slot, const std::string& message);
void closeNamePanel(Engine& engine);

// Called by the confirmation panel for kind 1.
void nameEntryOpened(Engine& engine);
void nameEntryClosed(Engine& engine);
// Every frame: takes the text field's events; Enter accepts, Escape restores the default.
void nameEntryFrame(Engine& engine);
// The typed text and the input method's text over the panel.
void drawNameEntry(Engine& engine);
// The OK button: takes the typed name; a refused one empties the field and the panel stays.
void nameEntryAccept(Engine& engine);

}  // namespace screens
