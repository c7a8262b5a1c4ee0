// The seen marks of the gallery pictures: one bit per entry of the gallery
// picture list, which start-up builds from "_view" and the shared save data keeps.
#include <algorithm>

#include "data/archive_set.h"
#include "data/definition_text.h"
#include "engine/engine.h"
#include "scenario/interpreter.h"
#include "screens/gallery.h"
#include "screens/gallery_parts.h"

namespace screens {

namespace {

// Links the gallery's definition lines to its seen marks. A picture name is looked up in the
// gallery list, and its position there is also the number of its mark, so registerGalleries must
// fill the list before a lookup can find anything. countSeenItems turns marks and E flags into
// item states and totals, and can set marks while it counts. openEveryGalleryEntry walks the same
// definition lines and sets each mark and replay flag they name.
constexpr const char* kViewDefinitions = "_VIEW";
constexpr int kGallerySeenFlag = 998;   // E998: some gallery picture has been seen

}  // namespace

bool viewerDefinitionLines(Engine& e, std::vector<std::string>& lines) {
    lines.clear();
    data::ScriptEntry entry;
    // A game without viewers has no "_view", and says nothing about it.
    if (!data::findScriptEntry(e.archives, kViewDefinitions, entry)) return false;
    if (!scenario::loadScript(e, kViewDefinitions, script::kDefinitionSlot)) return false;
    // Copied out, because the definition slot is reused: the selection tree loads its own file
    // into it.
    lines = e.interp.slots[script::kDefinitionSlot].texts;
    return true;
}

namespace {

void countPictureItem(Engine& e, const ViewerDefinition& d, ViewerItem& item) {
    item.seen = item.pictures = 0;
    for (size_t k = size_t(d.startField()); k < item.fields.size(); ++k) {
        ++item.pictures;
        if (pictureSeen(e, withoutMarks(item.fields[k]))) ++item.seen;
    }
    // Without "PLATE2" an item is seen whole once any of its pictures is.
    if (d.plate2.empty() && item.seen != 0) {
        // With three pictures and one seen, all three are recorded and the item counts 3 of 3;
        // with "PLATE2" it stays at 1 of 3, partly seen.
        for (size_t k = size_t(d.startField()); k < item.fields.size(); ++k) recordSeenPicture(e, withoutMarks(item.fields[k]));
        item.seen = item.pictures;
    }
    // The zero test comes first so that an item without pictures is unseen, not all seen by 0 ==
    // 0.
    item.status = item.seen == 0 ? kItemUnseen : item.seen == item.pictures ? kItemAllSeen : kItemPartlySeen;
}

bool eBitSet(const Engine& e, int32_t bit) { return bit >= 0 && bit < int32_t(e.banks.E.size()) && e.banks.E[size_t(bit)] != 0; }

}  // namespace

void countSeenItems(Engine& e, ViewerDefinition& d) {
    d.totalPictures = d.totalSeen = 0;
    for (ViewerSet& set : d.sets)
        for (ViewerItem& item : set.items) {
            if (!item.defined) continue;
            switch (d.type) {
            case kViewerPictures:
                countPictureItem(e, d, item);
                d.totalPictures += item.pictures;
                d.totalSeen += item.seen;
                break;
            case kViewerReplay:
                item.status = eBitSet(e, item.openBit) ? kItemAllSeen : kItemUnseen;
                ++d.totalPictures;
                d.totalSeen += item.status == kItemAllSeen;
                break;
            // Adds nothing to the totals, so display-only items leave the seen ratio alone.
            case kViewerDisplayOnly: item.status = kItemPartlySeen; break;
            default: break;
            }
        }
}

void registerGalleries(Engine& e) {
    std::vector<std::string> lines;
    viewerDefinitionLines(e, lines);
    e.gallery.galleryPictureList = galleryPictureNames(lines);
}

int32_t galleryPictureIndex(const Engine& e, const std::string& name) {
    const auto& list = e.gallery.galleryPictureList;
    // The list holds upper-cased names, so the name is raised too; a duplicate gives its first
    // position.
    auto it = std::find(list.begin(), list.end(), data::upperCase(name));
    return it == list.end() ? -1 : int32_t(it - list.begin());
}

bool pictureSeen(const Engine& e, const std::string& name) {
    int32_t k = galleryPictureIndex(e, name);
    return k >= 0 && scenario::testSeenMark(e.interp, k);
}

void recordSeenPicture(Engine& e, const std::string& name) {
    int32_t k = galleryPictureIndex(e, name);
    // A name outside the list has no mark, and leaves E998 alone as well.
    if (k < 0) return;
    e.banks.E[kGallerySeenFlag] = 1;
    scenario::setSeenMark(e.interp, k, true);
}

void openEveryGalleryEntry(Engine& e) {
    std::vector<std::string> lines;
    if (!viewerDefinitionLines(e, lines)) return;
    walkGalleryItems(lines, [&](const GalleryItemLine& item) {
        if (item.type == kViewerPictures) {
            for (const std::string& f : pictureFields(item.value, item.startField)) recordSeenPicture(e, withoutMarks(f));
        } else if (item.type == kViewerReplay) {
            int32_t bit = data::numberField(item.value, 0);
            // The bit number comes from the definition text, so one outside the bank is passed
            // over.
            if (bit >= 0 && bit < int32_t(e.banks.E.size())) e.banks.E[size_t(bit)] = 1;
        }
    });
}

}  // namespace screens
