// The dictionary: DICT registers entries in the shared E flags; the screen
// opens over the scenario on one registered entry and steps through them.
#include "screens/dictionary.h"

#include <algorithm>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "scenario/interpreter.h"
#include "screens/dictionary_entries.h"
#include "screens/dictionary_screen.h"
#include "screens/save_data.h"
#include "screens/title_layout.h"
#include "script/script_slots.h"
#include "script/v_bank.h"

namespace screens {

namespace {

// The highest flag used is 500 + 499 = 999, so an n inside 1 .. 499 can index the E bank without a
// further bounds check.
static_assert(kDictionaryFlagFirst + kDictionaryEntryLimit < script::kECount, "entry flags lie in the E bank");

constexpr int32_t kScrollStep = 8;    // a held scroll button, per frame
constexpr int32_t kWheelStep = 30;

constexpr char kDefinition[] = "mon_dic";

DictionaryState& state(Engine& e) { return e.dictionary; }

// The returned test holds a reference to the engine and must not outlive it; here it goes straight
// into a search. The range is checked before the bank is read, so a number outside 1 .. 499 counts
// as not registered.
EntryRegistered registeredIn(const Engine& e) {
    return [&e](int32_t n) { return n >= 1 && n <= kDictionaryEntryLimit && e.banks.E[size_t(kDictionaryFlagFirst + n)] != 0; };
}

void reportProblems(Engine& e, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
        engine::reportScriptError(e, engine::kErrorKindPlain, std::string(kDefinition) + " " + p);
}

// Runs at each opening, since closeDictionary drops the lines. If the script can't be loaded, the
// lines stay empty and max stays 0: step then keeps the current entry and no heading is found.
void readDefinition(Engine& e) {
    DictionaryState& s = state(e);
    s.lines.clear();
    s.max = 0;
    if (!scenario::loadScript(e, kDefinition, script::kDefinitionSlot)) return;
    s.lines = e.interp.slots[script::kDefinitionSlot].texts;
    std::vector<std::string> problems;
    s.max = readDictionaryMax(s.lines, problems);
    findUnknownDictionaryKeys(s.lines, problems);
    reportProblems(e, problems);
}

// With a text 900 pixels high the limit is 330, so a step of 8 from 328 stops at 330. A text that
// fits has limit 0 and can't move.
void scrollTo(DictionaryState& s, int32_t offset) { s.scrollOffset = std::clamp(offset, 0, scrollLimit(s.textHeight)); }

// When no other entry is registered the search returns the current one, which is then shown again
// from its top. If the entry found has no heading in the file, the number still moves on while the
// old pictures stay.
void step(Engine& e, int32_t direction) {
    DictionaryState& s = state(e);
    s.currentEntry = nearestRegistered(s.currentEntry, s.max, direction, registeredIn(e));
    showDictionaryEntry(e, s.currentEntry);
}

}  // namespace

bool dictionaryEntry(Engine& e, int32_t n) {
    if (n == 0) {
        openDictionary(e);
        return true;
    }
    if (n < 0 || n > kDictionaryEntryLimit) return false;
    uint8_t& flag = e.banks.E[size_t(kDictionaryFlagFirst + n)];
    // Set for known entries too, so the next opening starts at the entry the script named last.
    state(e).currentEntry = n;
    // 1 means already registered, 2 newly registered. The old flag has to be read here, before it
    // is set below.
    e.banks.V[script::kDictionaryResult] = flag != 0 ? 1 : 2;
    // A known entry changes no flag, so the system data is not written again.
    if (flag != 0) return true;
    flag = 1;
    writeSystemData(e);   // the E flags are shared by every game
    return true;
}

void openDictionary(Engine& e) {
    DictionaryState& s = state(e);
    if (e.dispatch.overlay != engine::kOverlayNone) return;
    // The definition comes first: firstEntryShown needs max, and showDictionaryEntry searches the
    // kept lines.
    readDefinition(e);
    loadDictionaryPictures(e);
    // 0 means no entry has been chosen yet. Closing leaves currentEntry alone, so a later opening
    // returns to the same entry. With nothing registered it stays 0.
    if (s.currentEntry == 0) s.currentEntry = firstEntryShown(s.max, registeredIn(e));
    s.dictHover = kDictNothing;
    s.scrollMode = kScrollNone;
    showDictionaryEntry(e, s.currentEntry);
    e.dispatch.overlay = engine::kOverlayDictionary;
}

void dictionaryFrame(Engine& e) {
    DictionaryState& s = state(e);
    if (s.scrollMode == kScrollUp) scrollTo(s, s.scrollOffset - kScrollStep);
    if (s.scrollMode == kScrollDown) scrollTo(s, s.scrollOffset + kScrollStep);
}

void dictionaryHover(Engine& e) {
    DictionaryState& s = state(e);
    int32_t x = 0, y = 0;
    layoutMouse(e, x, y);
    // While dragging, just the mouse's y counts and dictHover is left as it was, so the pointer
    // may stray sideways off the bar without losing it.
    if (s.scrollMode == kScrollDragging) {
        s.scrollOffset = dragOffset(y, s.textHeight);
        return;
    }
    s.dictHover = dictionaryRegionAt(x, y);
}

void dictionaryClick(Engine& e, int32_t pressed) {
    DictionaryState& s = state(e);
    // Tested first, so the right button wins when both bits are set.
    if (pressed & engine::kRightButton) {
        closeDictionary(e);
        return;
    }
    if (!(pressed & engine::kLeftButton)) return;
    // Acts on the region stored by the last dictionaryHover, not on a position of its own, so the
    // hover must be up to date before a click is handled.
    switch (s.dictHover) {
    case kDictScrollBar:
        if (scrollLimit(s.textHeight) > 0) {
            s.scrollMode = kScrollDragging;
            // Moves the text to the pressed place at once instead of waiting for the mouse to
            // move.
            dictionaryHover(e);
        }
        break;
    case kDictPrevious: step(e, -1); break;
    case kDictNext: step(e, +1); break;
    case kDictClose: closeDictionary(e); break;
    case kDictScrollUp: s.scrollMode = kScrollUp; break;
    case kDictScrollDown: s.scrollMode = kScrollDown; break;
    default: break;
    }
}

// Ends a drag and a held scroll button alike, as both live in scrollMode.
void dictionaryRelease(Engine& e) { state(e).scrollMode = kScrollNone; }

void dictionaryWheel(Engine& e) {
    DictionaryState& s = state(e);
    if (e.dispatch.wheelDelta < 0) scrollTo(s, s.scrollOffset + kWheelStep);
    else if (e.dispatch.wheelDelta > 0) scrollTo(s, s.scrollOffset - kWheelStep);
}

void closeDictionary(Engine& e) {
    DictionaryState& s = state(e);
    releaseDictionaryPictures(e);
    s.lines.clear();
    s.lines.shrink_to_fit();
    s.dictHover = kDictNothing;
    s.scrollMode = kScrollNone;
    e.dispatch.overlay = engine::kOverlayNone;
}

}  // namespace screens
