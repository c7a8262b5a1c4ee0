// The text table of one compiled script: every string a record refers to by
// a 16-bit index. Equal strings share one entry unless a new one is asked for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/error_sink.h"

namespace script {

struct TextTable {
    std::vector<std::string> texts;
    std::unordered_map<std::string, uint16_t> lookup;
    bool fullReported = false;
};

// The index of text, added if new; kNoText (and one report) when the table is full.
uint16_t internText(TextTable& table, std::string_view text, const ErrorSink& errors, int line);
// Always a new entry (SETNAME names, definition-section lines).
uint16_t addNewText(TextTable& table, std::string_view text, const ErrorSink& errors, int line);
// An operand text: kNoText for an empty text, else internText.
uint16_t textOperand(TextTable& table, std::string_view text, const ErrorSink& errors, int line);

}  // namespace script
