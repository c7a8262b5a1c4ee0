/*
 * Moves command operands between a list of values and record bytes. Writing and reading both walk
 * the same layout string, in which a letter stands for one operand, "#" for a count, "*" for
 * repeating the next letter that many times and "?" for a place where the operands may end. The
 * two walks must treat each sign alike, or records would be read back shifted.
 */
#include "script/operand_layout.h"

#include <algorithm>

#include "kit/byte_order.h"
#include "script/command_table.h"
#include "script/compiled_script.h"

namespace script {
namespace {

constexpr int kMaxCount = 255;   // a count is one byte

void putOne(ByteWriter& body, char type, int32_t value) {
    switch (type) {
    case 't': putByte(body, transitionCode(value)); break;
    case 'b': putByte(body, value & 0xFF); break;
    case 'd': putDword(body, value); break;
    default: putWord(body, value & 0xFFFF); break;   // w v s p
    }
}

struct Reader {
    const ScriptSlot& slot;
    // Refers to the caller's position, so each byte read moves the caller on as well.
    int32_t& position;
    int32_t end;
    Command& command;
    bool textsOk = true;

    uint8_t byte() {
        if (position < end) return slot.code[position++];
        // Past the end, operands read as 0 and the position stays put; the caller learns of it
        // through complete.
        command.complete = false;
        return 0;
    }
    uint16_t word() {
        // A braced list is evaluated from left to right, which keeps the bytes in order; function
        // arguments would not guarantee that.
        const uint8_t raw[2] = {byte(), byte()};
        return kit::readU16(raw);
    }
    void push(int32_t value, std::string text = std::string()) {
        // Both lists grow together, so an index means the same operand in each.
        command.values.push_back(value);
        command.texts.push_back(std::move(text));
    }
    void one(char type) {
        switch (type) {
        case 't':
        case 'b': push(byte()); break;
        case 'w': push(static_cast<int16_t>(word())); break;
        case 'v':
        // Kept unsigned: a variable code such as 55112 would turn into -10424 as a signed word.
        case 'p': push(word()); break;
        case 'd': {
            const uint8_t raw[4] = {byte(), byte(), byte(), byte()};
            push(kit::readI32(raw));
            break;
        }
        case 's': {
            uint16_t index = word();
            bool ok = true;
            std::string text = slotText(slot, index, ok);
            textsOk = textsOk && ok;
            push(index == kNoText ? -1 : index, std::move(text));
            break;
        }
        default: break;
        }
    }
};

}  // namespace

const char* operandLayout(uint8_t opcode) {
    const CommandDescription* row = describeCommand(opcode);
    return row != nullptr ? row->layout : nullptr;
}

// On false, body may already hold some of the operands.
bool putOperands(ByteWriter& body, const char* layout, const std::vector<int32_t>& values) {
    if (layout == nullptr) return false;
    size_t next = 0;
    int32_t count = 0;
    for (const char* p = layout; *p; ++p) {
        switch (*p) {
        case '?':
            if (next == values.size()) return true;
            break;
        case '#':
            if (next == values.size() || values[next] < 0 || values[next] > kMaxCount) return false;
            count = values[next++];
            putByte(body, count);
            // In "#b" the letter belongs to the count and takes no value of its own.
            if (p[1] == 'b') ++p;
            break;
        case '*':
            if (p[1] == '\0') return false;
            ++p;
            // With layout "#b*w", the values 2, 10, 20 give a count byte of 2 and two words; a
            // count of 0 writes no words.
            for (int32_t i = 0; i < count; ++i) {
                if (next == values.size()) return false;
                putOne(body, *p, values[next++]);
            }
            break;
        case 'e': return false;   // the compiler writes expressions itself
        default:
            if (next == values.size()) return false;
            putOne(body, *p, values[next++]);
        }
    }
    // Values left over are a failure too.
    return next == values.size();
}

bool readOperands(const ScriptSlot& slot, int32_t& position, int32_t end, const char* layout, Command& command) {
    if (layout == nullptr) return true;
    // The end is capped at the code size, so a larger end cannot lead reads outside the code.
    Reader in{slot, position, std::min<int32_t>(end, static_cast<int32_t>(slot.code.size())), command};
    int32_t count = 0;
    for (const char* p = layout; *p; ++p) {
        switch (*p) {
        case '?':
            if (position >= in.end) return in.textsOk;
            break;
        case '#':
            count = in.byte();
            in.push(count);
            if (p[1] == 'b') ++p;
            break;
        case '*':
            if (p[1] == '\0') return in.textsOk;
            ++p;
            for (int32_t i = 0; i < count; ++i) in.one(*p);
            break;
        // The position is left at the first byte of the expression.
        case 'e': return in.textsOk;
        default: in.one(*p);
        }
    }
    return in.textsOk;
}

}  // namespace script
