// Slot files: the text header, the thumbnail and the bank blocks of one saved
// game, encoded from and decoded into plain values. The engine fills a
// SlotFile from its state before saving and puts it back after loading;
// orbe-tool reads the same values to print them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/save_format.h"

namespace data {

// One recorded page of the backlog, one text from each of its four lists.
// The file stores them in the order speakerAndVoices, background, sprites, pageText.
struct BacklogPage {
    std::string pageText;           // the page's lines joined by "\n"
    std::string background;         // background name, or name, zoom and pan targets
    std::string sprites;            // sprite names and the line of the last SPR
    std::string speakerAndVoices;   // speaker, then the voice names

    bool operator==(const BacklogPage&) const = default;
};

// Items 1 to 24 of the text header, by name.
struct SlotHeader {
    std::string caption;   // "YYYY/MM/DD hh:mm:ss\n" and the title (slotCaption)
    std::string script;    // the script to resume
    std::array<std::string, kCallStackEntries> callStackScripts;
    std::string background;
    std::string overlay;
    std::string maskFade;
    std::array<std::string, kSavedSprites> sprites;
    std::string nameBox;
    std::string lastVoice;
    std::string thumbnailPicture;   // set by SAVE_THMB; empty = none
    std::string pageText;           // the message window's lines joined by "\n"
    // Restored with the title into text slots 5 to 10 of the name table.
    std::array<std::string, kReservedHeaderTexts> reservedTexts;
    std::string title;   // stored unchanged, "0" included
    std::string loopSound;
    std::array<std::string, kSavedObjects> objects;
    std::string face;
    std::string windowStyle;
    std::string speaker;
    std::string voiceTags;   // comma-separated
    std::string backgroundAnimation;
    std::string currentVoice;
    std::array<std::string, kSavedMangaSymbols> mangaSymbols;
    // Readers skip these; the engine writes a copy of pageText into each.
    std::array<std::string, kSkippedHeaderTexts> skippedTexts;
    std::vector<BacklogPage> backlog;   // newest first; only those that fit are written

    bool operator==(const SlotHeader&) const = default;
};

// The banks a slot carries, one element per variable. F holds one flag per
// element (0 or 1; any non-zero value is written as a set bit).
struct SlotBanks {
    std::array<int16_t, kSavedVCount> V{};
    std::array<uint8_t, kSavedBCount> B{};
    std::array<uint8_t, kSavedFCount> F{};
    std::array<int32_t, kSavedDCount> D{};
    std::array<int32_t, kSavedRCount> R{};
    std::array<int16_t, kSavedLCount> L{};
    std::array<int32_t, kSavedSCount> S{};

    bool operator==(const SlotBanks&) const = default;
};

struct SlotFile {
    SlotHeader header;
    std::vector<uint8_t> thumbnail;   // thumbWidth x thumbHeight x 4 bytes, as stored
    SlotBanks banks;

    bool operator==(const SlotFile&) const = default;
};

// Local time of a save, for the caption.
struct SaveTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "%d/%02d/%02d %02d:%02d:%02d\n" and the title; a title of "0" is written as empty.
std::string slotCaption(const SaveTime& time, const std::string& title);

// "save%02d.sav" for slots 1 to kSlotCount; empty for any other number.
std::string slotFileName(int slot);

enum class SlotRead {
    Read,
    Missing,     // no such file (file reads only)
    WrongSize,   // not thumbnail bytes + 100018 bytes
    BadHeader,   // a text without its NUL inside the header, or a bad backlog count
};
const char* slotReadText(SlotRead result);

// Writes the header block. Texts end at their first NUL byte, as C texts do.
// Backlog entries are added while they fit; the number stored is returned in
// storedBacklog. False when items 1 to 23 alone do not fit, so a save never
// drops part of the scene.
bool encodeSlotHeader(const SlotHeader& header, std::array<uint8_t, kSlotHeaderSize>& out,
                      int* storedBacklog = nullptr, std::string* why = nullptr);
// Reads the header block; every text must end inside it.
SlotRead decodeSlotHeader(const uint8_t* block, SlotHeader& out, std::string* why = nullptr);

// Visits the texts of items 1 to 23 in file order as visit(item, index, text):
// item is the entry of kSlotHeaderItems, index the text's place inside it.
// The codec and the dump both walk this one list.
template <class Header, class Visit>
void forEachHeaderText(Header& h, Visit&& visit) {
    size_t item = 0;
    auto one = [&](auto& text) { visit(kSlotHeaderItems[item++], 0, text); };
    auto many = [&](auto& texts) {
        for (size_t i = 0; i < texts.size(); ++i) visit(kSlotHeaderItems[item], int(i), texts[i]);
        ++item;
    };
    one(h.caption);
    one(h.script);
    many(h.callStackScripts);
    one(h.background);
    one(h.overlay);
    one(h.maskFade);
    many(h.sprites);
    one(h.nameBox);
    one(h.lastVoice);
    one(h.thumbnailPicture);
    one(h.pageText);
    many(h.reservedTexts);
    one(h.title);
    one(h.loopSound);
    many(h.objects);
    one(h.face);
    one(h.windowStyle);
    one(h.speaker);
    one(h.voiceTags);
    one(h.backgroundAnimation);
    one(h.currentVoice);
    many(h.mangaSymbols);
    many(h.skippedTexts);
}

// The texts of a backlog page in the order the file stores them.
template <class Page, class Visit>
void forEachBacklogText(Page& page, Visit&& visit) {
    visit(page.speakerAndVoices);
    visit(page.background);
    visit(page.sprites);
    visit(page.pageText);
}

// The whole file; the thumbnail is written as it is (its size is P).
bool encodeSlotFile(const SlotFile& slot, std::vector<uint8_t>& out, int* storedBacklog = nullptr,
                    std::string* why = nullptr);
// Checks the size exactly (slotFileSize(thumbnailBytes)) before reading anything.
SlotRead decodeSlotFile(const uint8_t* bytes, size_t size, size_t thumbnailBytes, SlotFile& out,
                        std::string* why = nullptr);

// The caption from the first bytes of a slot file: the text at offset 2, cut
// at 254 bytes when no NUL comes earlier. Empty when there are too few bytes.
std::string captionFromSlotStart(const uint8_t* bytes, size_t size);

// Files. Reads check everything the decoders check; the write goes through a
// temporary file and a rename, so a failed save leaves the old file.
SlotRead readSlotFile(const std::string& path, size_t thumbnailBytes, SlotFile& out, std::string* why = nullptr);
bool writeSlotFile(const std::string& path, const SlotFile& slot, int* storedBacklog = nullptr,
                   std::string* why = nullptr);
// The caption of a slot file; false when the file cannot be opened.
bool readSlotCaption(const std::string& path, std::string& caption);
// The thumbnail pixels of a slot file with every fourth byte set to 255;
// false when the file cannot be opened or holds fewer bytes than the thumbnail needs.
bool readSlotThumbnail(const std::string& path, size_t thumbnailBytes, std::vector<uint8_t>& pixels);

}  // namespace data
