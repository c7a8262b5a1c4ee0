/*
 * Gives strings 16-bit indices by their position in texts, with lookup mapping a string back to
 * its index so that internText can reuse an entry.
 */
#include "script/text_table.h"

#include "script/compiled_script.h"
#include "script/script_messages.h"

namespace script {
namespace {

bool hasRoom(TextTable& table, const ErrorSink& errors, int line) {
    if (table.texts.size() < size_t(kMaxTexts)) return true;
    // The flag keeps a full table from repeating the error for each further text.
    if (!table.fullReported) reportError(errors, kErrorKindCompile, line, kMsgTooManyTexts);
    table.fullReported = true;
    return false;
}

}  // namespace

uint16_t internText(TextTable& table, std::string_view text, const ErrorSink& errors, int line) {
    std::string key(text);
    auto found = table.lookup.find(key);
    // A known text is found before the room check, so it still gets its index when the table is
    // full.
    if (found != table.lookup.end()) return found->second;
    if (!hasRoom(table, errors, line)) return kNoText;
    // The index is the size before the push, so the first text gets 0.
    uint16_t index = uint16_t(table.texts.size());
    table.texts.push_back(key);
    table.lookup.emplace(std::move(key), index);
    return index;
}

uint16_t addNewText(TextTable& table, std::string_view text, const ErrorSink& errors, int line) {
    if (!hasRoom(table, errors, line)) return kNoText;
    uint16_t index = uint16_t(table.texts.size());
    table.texts.emplace_back(text);
    table.lookup.emplace(std::string(text), index);  // keeps the first entry for look-ups
    return index;
}

uint16_t textOperand(TextTable& table, std::string_view text, const ErrorSink& errors, int line) {
    return text.empty() ? kNoText : internText(table, text, errors, line);
}

}  // namespace script
