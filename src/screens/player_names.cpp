/*
 * Changes the player's names and keeps the settings, the edited flag and the settings store in
 * step. A script's request passes through askPlayerName to the name panel, which answers with
 * acceptName or restoreDefaultName; both end in storeNames when they change a slot.
 * boundStoredNames works apart from that path: it trims names already in memory and recomputes the
 * flag in the settings, without writing to the S bank or the store.
 */
#include "screens/player_names.h"

#include <algorithm>

#include "data/definition_text.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "kit/settings_store.h"
#include "screens/name_panel.h"
#include "screens/system_settings.h"
#include "script/s_bank.h"

namespace screens {

namespace {

bool validSlot(int32_t slot) { return slot >= 0 && slot < kNameSlots; }

// Slots count from 0 but keys from 1, so slot 0 is stored as "NAME1".
std::string storeKey(int32_t slot) { return "NAME" + std::to_string(slot + 1); }

// The longest prefix of whole characters that fits in limit bytes.
std::string wholeCharacters(const std::string& text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        uint32_t code = 0;
        int32_t n = data::characterAt(text, end, code);
        // A character that would cross the limit is left out whole: with limit 16 and 15 bytes
        // taken, a two-byte character would end at 17, so the result stays at 15 bytes.
        if (n == 0 || end + size_t(n) > limit) break;   // a lead byte at the very end is no character
        end += size_t(n);
    }
    return text.substr(0, end);
}

}  // namespace

bool askPlayerName(Engine& e, int32_t textIndex, const std::string& text, int32_t slot) {
    if (!validSlot(slot)) return false;
    // Only the low 16 bits count, read as signed: 65535 becomes -1 and selects the standard
    // prompt.
    bool noText = int16_t(uint16_t(textIndex)) < 0;
    openNamePanel(e, slot, noText ? confirmText(e, kConfirmChangeName) : text);
    return true;
}

bool isDoubleByteName(const std::string& text) {
    if (text.empty()) return false;
    // Looks at the lead byte of each pair. An odd length fails at the last byte, which has no
    // partner: with 3 bytes, i = 2 and i + 1 reaches the size.
    for (size_t i = 0; i < text.size(); i += 2)
        if (!data::isLeadByte(uint8_t(text[i])) || i + 1 >= text.size()) return false;
    return true;
}

bool acceptName(Engine& e, int32_t slot, const std::string& typed) {
    if (!validSlot(slot)) return false;
    // The default is taken as the game gives it; only what the player typed is checked.
    if (typed.empty()) {
        restoreDefaultName(e, slot);
        return true;
    }
    // Checked before anything is written, so a refused name leaves the slot and the store
    // untouched.
    if (!isDoubleByteName(typed)) return false;
    e.settings.names[size_t(slot)] = typed;
    storeNames(e, slot);
    return true;
}

void restoreDefaultName(Engine& e, int32_t slot) {
    if (!validSlot(slot)) return;
    e.settings.names[size_t(slot)] = e.settings.defaultNames[size_t(slot)];
    storeNames(e, slot);
}

void storeNames(Engine& e, int32_t fromSlot) {
    engine::InstallSettings& s = e.settings;
    bool edited = false;
    // Looks at all the slots, not just those from fromSlot on, because an earlier slot may still
    // differ from its default.
    for (int i = 0; i < kNameSlots; ++i) edited = edited || s.names[size_t(i)] != s.defaultNames[size_t(i)];
    s.namesEdited = edited;
    e.banks.S[script::kNamesEdited] = edited ? 1 : 0;
    std::string section = engine::gameKeySection(s);
    // A failed write is reported and the loop goes on to the next slot; the name in memory stays
    // changed.
    for (int32_t i = std::max(fromSlot, 0); i < kNameSlots; ++i)
        if (!kit::settingsWriteText(e.kit.settings, section, storeKey(i), s.names[size_t(i)]))
            engine::reportScriptError(e, engine::kErrorKindPlain, storeKey(i) + " cannot be written to the settings store");
}

void boundStoredNames(Engine& e) {
    engine::InstallSettings& s = e.settings;
    auto bound = [&](std::string& name, const std::string& what) {
        std::string bounded = wholeCharacters(name, kStoredNameBytes);
        if (bounded == name) return;
        engine::reportScriptError(e, engine::kErrorKindPlain,
                                  what + " is cut to " + std::to_string(bounded.size()) + " bytes of whole characters");
        name = bounded;
    };
    for (int i = 0; i < kNameSlots; ++i) {
        // Defaults come from the installation file's fixed field, which may end inside a character.
        bound(s.defaultNames[size_t(i)], "the default of " + storeKey(i));
        bound(s.names[size_t(i)], storeKey(i) + " of the settings store");
    }
    // Compared only after both sides are cut. A default of 17 bytes cut to 16 would otherwise
    // differ from its own 16-byte stored copy and count as edited.
    s.namesEdited = false;
    for (int i = 0; i < kNameSlots; ++i) s.namesEdited = s.namesEdited || s.names[size_t(i)] != s.defaultNames[size_t(i)];
}

}  // namespace screens
