// The scenario commands that reach the screens: galleries,
// title-specific screens, the selection tree, player names and WEB. Screens
// that are not built yet get the smallest real behaviour the command needs
// (an empty screen that a right click closes) and keep recording themselves.
// Declared in screens/gallery.h.
#include "engine/engine.h"
#include "engine/error_report.h"
#include "engine/startup.h"
#include "kit/desktop_open.h"
#include "screens/config_screen.h"
#include "screens/dictionary.h"
#include "screens/gallery.h"
#include "screens/player_names.h"
#include "screens/save_data.h"
#include "screens/save_screens.h"
#include "screens/screen_mode.h"
#include "screens/selection_tree.h"
#include "screens/title_screens.h"
#include "script/compiled_script.h"
#include "script/error_sink.h"
#include "script/s_bank.h"
#include "script/script_messages.h"

namespace screens {

namespace {

const char kMsgMissing[] = " \x82\xaa\x82\xc8\x82\xa2";   // " がない"

// An operand outside what the command can name: reported, and nothing happens.
void reportBadOperand(Engine& e, const script::Command& c) {
    engine::reportScriptError(e, script::kErrorKindScript, std::string(c.name) + " " + script::kMsgBadParameter);
}

// WEB: only web pages and mail addresses, handed to the desktop's opener as
// one argument; full screen gives way to the window first so the page is seen.
void openWebAddress(Engine& e, const script::Command& c) {
    if (e.settings.screenMode == kScreenFull) switchScreenMode(e, kScreenWindow);
    std::string address = c.text(0);
    if (address.empty()) return;
    switch (kit::kitOpenAddress(e.kit, address)) {
    case kit::OpenResult::Opened: break;
    case kit::OpenResult::Refused:
        engine::reportScriptError(e, script::kErrorKindScript, "WEB: " + address + " " + script::kMsgBadParameter);
        break;
    case kit::OpenResult::Failed:
        engine::reportScriptError(e, script::kErrorKindScript, "WEB: " + e.kit.opener.program + kMsgMissing);
        break;
    }
}

}  // namespace

void runScreenCommand(Engine& e, const script::Command& c) {
    using namespace script;
    switch (c.opcode) {
    case kOpConfig: openConfigScreen(e, false); break;
    case kOpViewer: openViewer(e, c.value(0)); break;
    case kOpExitKaiso:
        if (e.banks.S[kGameState] == kGameStateReplay) endReplay(e);
        break;
    case kOpGraEntry: recordSeenPicture(e, c.text(0)); break;
    case kOpFullOpen:
        openEveryGalleryEntry(e);
        writeSystemData(e);
        break;
    case kOpMap: openTitleScreen(e, c.text(0)); break;
    case kOpDict:
        if (!dictionaryEntry(e, c.value(0))) reportBadOperand(e, c);
        break;
    case kOpSelTree: openSelectionTree(e, c.text(0)); break;
    case kOpWeb: openWebAddress(e, c); break;
    case kOpSetName:
        if (!askPlayerName(e, c.value(0), c.text(0), c.value(1))) reportBadOperand(e, c);
        break;
    default: notBuilt(e, c.name); break;
    }
}

}  // namespace screens
