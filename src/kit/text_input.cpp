// The kit's text field: text events from the backend (or the input script)
// become CP932 bytes within the field's byte limit.
#include <string>

#include "kit/kit.h"
#include "kit/scan_codes.h"
#include "kit/text_encoding.h"

namespace kit {

namespace {

// Events waiting beyond this many are dropped: nothing types that fast.
constexpr size_t kMaxPendingTextEvents = 256;

bool cp932Lead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Bytes of the UTF-8 character that starts with c; 0 for a byte that starts none.
size_t utf8Length(uint8_t c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 0;
}

// Each character on its own, so one that has no CP932 form (or would pass the
// limit) leaves the others in place; a limit of 0 takes everything.
std::string toCp932(const std::string& utf8, size_t room, bool limited) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = utf8Length(uint8_t(utf8[i]));
        if (n == 0 || i + n > utf8.size()) {
            ++i;
            continue;
        }
        std::string one;
        bool converted = convertText(utf8.substr(i, n), Encoding::Utf8, Encoding::Cp932, one);
        i += n;
        if (!converted || one.empty()) continue;
        if (limited && out.size() + one.size() > room) continue;
        out += one;
    }
    return out;
}

void removeLastCharacter(std::string& text) {
    size_t last = 0;
    for (size_t i = 0; i < text.size();) {
        last = i;
        i += cp932Lead(uint8_t(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    text.erase(text.empty() ? 0 : last);
}

void takeEvent(TextInput& field, const TextEvent& event) {
    // While the input method composes, Enter, Escape and Backspace are its own.
    bool composing = !field.candidate.empty();
    switch (event.kind) {
    case TextEventKind::Typed: {
        size_t room = field.text.size() < size_t(field.maxBytes) ? size_t(field.maxBytes) - field.text.size() : 0;
        field.text += toCp932(event.text, room, true);
        field.candidate.clear();
        break;
    }
    case TextEventKind::Editing: field.candidate = toCp932(event.text, 0, false); break;
    case TextEventKind::Backspace:
        if (!composing) removeLastCharacter(field.text);
        break;
    case TextEventKind::Enter:
        if (!composing) field.state = TextInputState::Finished;
        break;
    case TextEventKind::Escape:
        if (!composing) field.state = TextInputState::Cancelled;
        break;
    }
}

}  // namespace

void kitStartTextInput(Kit& kit, int32_t maxBytes) {
    kit.textInput = TextInput{};
    kit.textInput.state = TextInputState::Typing;
    kit.textInput.maxBytes = maxBytes > 0 ? maxBytes : 0;
    kit.input.textEvents.clear();
    if (kit.started && kit.backend) kit.backend->enableTextInput(kit, true);
}

void kitStopTextInput(Kit& kit) {
    if (kit.textInput.state == TextInputState::Closed) return;
    kit.textInput = TextInput{};
    kit.input.textEvents.clear();
    if (kit.started && kit.backend) kit.backend->enableTextInput(kit, false);
}

TextInputState kitUpdateTextInput(Kit& kit) {
    TextInput& field = kit.textInput;
    for (const TextEvent& event : kit.input.textEvents) {
        if (field.state != TextInputState::Typing) break;
        takeEvent(field, event);
    }
    kit.input.textEvents.clear();
    return field.state;
}

void kitRecordTextEvent(Kit& kit, TextEventKind kind, const std::string& utf8) {
    if (kit.textInput.state != TextInputState::Typing) return;
    if (kit.input.textEvents.size() >= kMaxPendingTextEvents) return;
    kit.input.textEvents.push_back(TextEvent{kind, utf8});
}

bool kitTextKey(int32_t scanCode, TextEventKind& kind) {
    switch (scanCode) {
    case kEnterScanCode:
    case kPadEnterScanCode: kind = TextEventKind::Enter; return true;
    case kEscapeScanCode: kind = TextEventKind::Escape; return true;
    case kBackspaceScanCode: kind = TextEventKind::Backspace; return true;
    default: return false;
    }
}

}  // namespace kit
