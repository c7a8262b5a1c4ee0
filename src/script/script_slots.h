// The interpreter's script slots: a compiled image loaded for running.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "script/compiled_script.h"

namespace script {

constexpr int kSlotCount = 4;          // 0 scenario, 1 definitions and CALL2, 3 run-time expressions
constexpr int kScenarioSlot = 0;
constexpr int kDefinitionSlot = 1;
constexpr int kExpressionSlot = 3;

struct ScriptSlot {
    std::vector<uint8_t> code;                 // the code area, at most kCodeBufferSize bytes
    int32_t position = 0;                      // offset of the next record
    int32_t line = 0;                          // source line of the record being run
    std::vector<std::string> texts;
    std::array<uint16_t, kMaxLabels> labels{}; // label offsets
    std::vector<std::string> labelNames;       // upper-cased, index = label number
    std::string name;                          // upper-cased script name
    bool loaded = false;
};

// Fills a slot from a compiled image; false (slot emptied) when the image is
// damaged or its code does not fit the code buffer.
bool loadSlotFromImage(ScriptSlot& slot, const std::string& name, const uint8_t* data, size_t size);
// The label's number in the slot, or -1 (letter case ignored).
int32_t findLabel(const ScriptSlot& slot, const std::string& name);
// The text of an index; empty for 0xFFFF or an index past the table (ok = false then, unless 0xFFFF).
const std::string& slotText(const ScriptSlot& slot, uint16_t index, bool& ok);

}  // namespace script
