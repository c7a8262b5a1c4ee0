/*
 * Changes the slot files first and the engine's record of them second, so a failed file operation
 * returns before the slot table or the latest save is touched. Slot numbers count from 1 and the
 * tables from 0. An empty path from slotPath ends each operation before a slot number is used as
 * an index. The boxes on screen are not redrawn here; that is left to the caller.
 */
#include "screens/save_screen_files.h"

#include <string>

#include "data/save_file_moves.h"
#include "data/save_slot_file.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "engine/install_settings.h"
#include "kit/files.h"
#include "kit/settings_store.h"
#include "screens/save_data.h"
#include "screens/save_slot_boxes.h"

namespace screens {

namespace {

// Error texts in the engine's words (Shift-JIS).
const char kMsgCannotWrite[] = "\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xc8\x82\xa2";   // に書き込めない
const char kMsgCannotDelete[] = "\x82\xf0\x8d\xed\x8f\x9c\x82\xc5\x82\xab\x82\xc8\x82\xa2";  // を削除できない

// The player must know that a save did not move: a message box besides the report.
void tellPlayer(Engine& e, const std::string& text) {
    engine::reportScriptError(e, engine::kErrorKindPlain, text);
    kit::kitMessageBox(e.kit, e.settings.windowCaption, text);
}

// Only the caption of an emptied slot is changed here. For a slot that was filled, the caption and
// the damaged mark come from refreshSlotTable.
void slotChanged(Engine& e, int32_t slot, bool exists) {
    e.saves.slotExists[size_t(slot - 1)] = exists;
    if (!exists) e.saves.slotCaption[size_t(slot - 1)].clear();
    forgetSlotThumbnail(e, slot);
}

}  // namespace

void writeLatestSave(Engine& e, int32_t slot) {
    e.saves.latestSave = slot;
    kit::settingsWriteInt(e.kit.settings, engine::gameKeySection(e.settings), "LATEST_SAVE", slot);
}

bool deleteSaveSlot(Engine& e, int32_t slot) {
    std::string path = slotPath(e, slot);
    if (path.empty()) return false;
    // A file that was already gone counts as deleted, so the table still gets corrected. Only a
    // path that remains after the attempt is a failure.
    if (!kit::removeFile(path) && kit::pathKind(path) != kit::PathKind::None) {
        tellPlayer(e, data::slotFileName(slot) + kMsgCannotDelete);
        return false;
    }
    slotChanged(e, slot, false);
    // 0 names no slot, so no box carries the latest mark afterwards.
    if (e.saves.latestSave == slot) writeLatestSave(e, 0);
    return true;
}

bool copySaveSlot(Engine& e, int32_t from, int32_t to) {
    if (slotPath(e, from).empty() || slotPath(e, to).empty() || from == to) return false;
    if (!data::copySlotFile(slotPath(e, from), slotPath(e, to), e.saves.renameForTests)) {
        tellPlayer(e, data::slotFileName(to) + kMsgCannotWrite);
        return false;
    }
    // latestSave stays as it is: the copy is no newer than its source.
    slotChanged(e, to, true);
    return true;
}

bool moveSaveSlot(Engine& e, int32_t from, int32_t to) {
    if (slotPath(e, from).empty() || slotPath(e, to).empty() || from == to) return false;
    // Must be read before the move, because afterwards the target exists in either case.
    bool swapping = kit::pathKind(slotPath(e, to)) == kit::PathKind::Regular;
    std::string temporary = data::slotSwapPath(e.saves.saveFolder, from, to);
    if (!data::moveSlotFile(slotPath(e, from), slotPath(e, to), temporary, e.saves.renameForTests)) {
        tellPlayer(e, data::slotFileName(to) + kMsgCannotWrite);
        return false;
    }
    // After a swap the source slot holds the target's old save; after a plain move it is empty.
    slotChanged(e, from, swapping);
    slotChanged(e, to, true);
    int32_t latest = e.saves.latestSave;
    // With the latest save in slot 3, moving 3 to 7 makes it 7. With it in slot 7, swapping 3 and
    // 7 makes it 3.
    if (latest == from) latest = to;
    else if (latest == to && swapping) latest = from;
    writeLatestSave(e, latest);
    return true;
}

}  // namespace screens
