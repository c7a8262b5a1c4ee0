// Choice lists and click maps, and the block forms (SELECT, CLICKMAP, SWITCH,
// CJMP) that lead to them.
#pragma once

#include "script/command.h"

#include <cstdint>

struct Engine;

namespace screens {

// A click in the choice list or the click map (bits: 1 left, 2 right; Escape counts as right).
void choiceClick(Engine& engine, int32_t bits);
// The option or area under the mouse; system sound 4 when it changes to one.
void choiceHover(Engine& engine);
void closeChoice(Engine& engine);
void closeClickMap(Engine& engine);
// Lets go of every choice and click-map picture (the window parts are loaded again).
void resetChoicePictures(Engine& engine);
// Leaves the innermost choice block (an option body ended, or BREAK).
void jumpToChoiceBlockEnd(Engine& engine);
// The reset to scenario: no choice's cancel option waits for a right click any more.
void forgetCancelOption(Engine& engine);

// Reaching a block form: true when the frame ends (a choice list or click map opened).
bool startBlockForm(Engine& engine, const script::Command& command);

// Drawing, called by the frame composition.
void drawChoiceList(Engine& engine);
void drawClickMap(Engine& engine);

}  // namespace screens
