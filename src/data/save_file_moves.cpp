/*
 * Copies, moves and swaps save files by path, and at start-up repairs swaps that stopped halfway.
 * A swap is three renames through a temporary name that records both slots, so which of the two
 * slot files is missing tells the recovery how far the swap got. Every rename goes through one
 * helper, which lets a caller replace the system call.
 */
#include "data/save_file_moves.h"

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "data/save_slot_file.h"

namespace data {

namespace {

bool renamed(kit::RenameFunction renameFile, const std::string& from, const std::string& to) {
    return (renameFile ? renameFile : std::rename)(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string slotSwapPath(const std::string& folder, int from, int to) {
    char tail[24];
    // Slots 3 and 7 as from and to give ".save07.sav.from03.swap".
    std::snprintf(tail, sizeof tail, ".from%02d.swap", from);
    return folder + "/." + slotFileName(to) + tail;
}

std::vector<std::string> recoverSlotSwaps(const std::string& folder, kit::RenameFunction renameFile) {
    std::vector<std::string> said;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        int to = 0, from = 0, end = 0;
        // The end position rejects names with trailing characters, and rebuilding the path rejects
        // other spellings of the numbers, such as a missing leading zero.
        if (std::sscanf(name.c_str(), ".save%d.sav.from%d.swap%n", &to, &from, &end) != 2 ||
            end != static_cast<int>(name.size()) || slotSwapPath(folder, from, to) != folder + "/" + name)
            continue;
        std::string swap = folder + "/" + name;
        std::string toPath = folder + "/" + slotFileName(to), fromPath = folder + "/" + slotFileName(from);
        // The swap file holds the target's old save. If the target is missing, only the first
        // rename happened; if the source is missing, the second happened too and only the last
        // remains. With both present, nothing is overwritten.
        if (kit::pathKind(toPath) == kit::PathKind::None && renamed(renameFile, swap, toPath))
            said.push_back(slotFileName(to) + ": a move that was cut short was taken back");
        else if (kit::pathKind(fromPath) == kit::PathKind::None && renamed(renameFile, swap, fromPath))
            said.push_back(slotFileName(from) + " and " + slotFileName(to) + ": a swap that was cut short was finished");
        else
            said.push_back(name + " is left from a swap that was cut short; it was kept as it is");
    }
    return said;
}

bool copySlotFile(const std::string& from, const std::string& to, kit::RenameFunction renameFile) {
    std::vector<uint8_t> bytes;
    if (kit::pathKind(from) != kit::PathKind::Regular || !kit::readWholeFile(from, bytes)) return false;
    return kit::writeFileAtomically(to, bytes, renameFile);
}

bool moveSlotFile(const std::string& from, const std::string& to, const std::string& temporary,
                  kit::RenameFunction renameFile) {
    if (kit::pathKind(from) != kit::PathKind::Regular) return false;
    std::vector<std::pair<std::string, std::string>> steps;
    kit::PathKind target = kit::pathKind(to);
    if (target == kit::PathKind::Regular) {
        // A file left under the temporary name by an earlier failure is never written over.
        if (kit::pathKind(temporary) != kit::PathKind::None) return false;
        // The target steps aside first, so no rename lands on an existing save.
        steps = {{to, temporary}, {from, to}, {temporary, from}};
    } else if (target == kit::PathKind::None) {
        steps = {{from, to}};
    } else {
        return false;   // a folder or something else under the slot's name is left alone
    }
    for (size_t done = 0; done < steps.size(); ++done) {
        // On failure the finished steps are reversed, newest first: if the third rename fails, the
        // second is undone, then the first.
        if (renamed(renameFile, steps[done].first, steps[done].second)) continue;
        while (done-- > 0) renamed(renameFile, steps[done].second, steps[done].first);
        return false;
    }
    return true;
}

}  // namespace data
