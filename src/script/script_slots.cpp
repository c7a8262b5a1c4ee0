/*
 * Loads a compiled image into a slot and looks things up in it; names are upper-cased on loading
 * and again on lookup, so a plain comparison ignores letter case.
 */
#include "script/script_slots.h"

#include "data/definition_text.h"

namespace script {

bool loadSlotFromImage(ScriptSlot& slot, const std::string& name, const uint8_t* data, size_t size) {
    slot = ScriptSlot{};
    CompiledScript image;
    // The labels array holds kMaxLabels entries, so the count is checked before the copy loop
    // below writes into it.
    if (!readCompiledScript(data, size, image) || image.code.size() > size_t(kCodeBufferSize) + 1 ||
        image.labelOffsets.size() > size_t(kMaxLabels))
        return false;
    slot.code = std::move(image.code);
    slot.texts = std::move(image.texts);
    for (size_t i = 0; i < image.labelOffsets.size(); ++i) slot.labels[i] = image.labelOffsets[i];
    slot.labelNames.reserve(image.labelNames.size());
    for (const std::string& label : image.labelNames) slot.labelNames.push_back(data::upperCase(label));
    slot.name = data::upperCase(name);
    slot.loaded = true;
    return true;
}

int32_t findLabel(const ScriptSlot& slot, const std::string& name) {
    std::string upper = data::upperCase(name);
    for (size_t i = 0; i < slot.labelNames.size() && i < size_t(kMaxLabels); ++i)
        if (slot.labelNames[i] == upper) return static_cast<int32_t>(i);
    return -1;
}

const std::string& slotText(const ScriptSlot& slot, uint16_t index, bool& ok) {
    // Static because the result is a reference, which must stay valid after the call returns.
    static const std::string kEmpty;
    ok = true;
    if (index == kNoText) return kEmpty;
    if (index >= slot.texts.size()) {
        ok = false;
        return kEmpty;
    }
    return slot.texts[index];
}

}  // namespace script
