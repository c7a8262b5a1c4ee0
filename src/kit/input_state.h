// The input that a backend gathers between frames and the engine reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

constexpr int kKeyCount = 256;   // key states are indexed by DirectInput scan code

// What reaches an open text field, in the order it happened.
enum class TextEventKind { Typed, Editing, Backspace, Enter, Escape };

struct TextEvent {
    TextEventKind kind = TextEventKind::Typed;
    std::string text;   // Typed: the characters; Editing: the input method's whole composition (UTF-8)
};

enum class TextInputState { Closed, Typing, Finished, Cancelled };

// The kit's one text field (kitStartTextInput in kit.h).
struct TextInput {
    TextInputState state = TextInputState::Closed;
    int32_t maxBytes = 0;
    std::string text;        // CP932 bytes typed so far, never more than maxBytes
    std::string candidate;   // CP932: what the input method is composing
};

struct InputState {
    int32_t mouseX = 0;        // window client pixels, already divided by the window scale
    int32_t mouseY = 0;
    int32_t buttons = 0;       // bit 0 left, bit 1 right, bit 2 middle
    int32_t wheel = 0;         // notches not yet taken; positive = away from the player
    std::array<uint8_t, kKeyCount> keys{};
    std::vector<std::string> droppedFiles;   // UTF-8 paths, oldest first
    std::vector<TextEvent> textEvents;        // gathered while a text field is open, oldest first
    bool active = true;        // the window has the input focus
    bool closeRequested = false;
};

}  // namespace kit
