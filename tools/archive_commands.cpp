// list, extract and picture: looking into archives the way the engine does.
// Declared in tool_commands.h with the other subcommands.
#include <cstdio>
#include <string>
#include <vector>

#include "archive_tool_common.h"
#include "compile_advice.h"
#include "data/archive_index.h"
#include "data/archive_set.h"
#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "kit/files.h"
#include "kit/png_io.h"
#include "kit/text_encoding.h"
#include "kit/zip_archive.h"
#include "tool_commands.h"

namespace tool {

// Looks into archives for the list, extract and picture subcommands, and supplies the key, naming
// and ZIP helpers shared with other subcommands. List and extract first test the opening bytes: a
// ZIP goes to the kit functions, anything else through readIndex, which settles the layout from
// the header and prints its own message on failure. Picture instead opens a whole game folder and
// loads by name as the engine does. Commands return 0 on success, 1 when the work fails and 2 for
// bad arguments or a malformed key. This function falls back to the default key when none was
// given.
bool chooseScriptKey(const ToolOptions& options, data::ScriptKey& key) {
    key = data::defaultScriptKey();
    if (options.scriptKeyHex.empty()) return true;
    if (data::parseScriptKey(options.scriptKeyHex, key)) return true;
    std::fprintf(stderr, "orbe-tool: --key wants 28 hex digits (14 bytes), got \"%s\"\n", options.scriptKeyHex.c_str());
    return false;
}

std::string entryNameOf(const std::string& path) {
    // Either kind of slash ends the folder part, and a path without one is taken whole.
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.rfind('.');
    // Only the last extension goes, so "bg.v2.png" becomes "BG.V2". A dot in first place is kept,
    // since cutting there would leave an empty name.
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    // File names here are UTF-8 while the engine asks for names in Shift-JIS:
    // a name such as "？？？.png" is stored the way a script will ask for it.
    std::string cp932;
    // A name that does not read as UTF-8, or that CP932 cannot express, keeps its bytes.
    // Upper-casing follows the conversion so that it works on the bytes that will be stored.
    if (guessEncoding(base) == SourceEncoding::Utf8 &&
        kit::convertText(base, kit::Encoding::Utf8, kit::Encoding::Cp932, cp932))
        base = cp932;
    return data::upperCase(base);
}

bool looksLikeZip(const std::vector<uint8_t>& bytes) {
    // The length is tested first, so shorter input gives false without reading past the end.
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

namespace {

// The record layout an own-format archive's kind byte implies.
data::RecordLayout layoutOfKind(uint8_t kind) {
    if (kind == data::kKindScripts) return data::RecordLayout::Script;
    if (kind == data::kKindPatch) return data::RecordLayout::Patch;
    // Every other kind byte falls here, including whatever stands at that place in a file that
    // lacks the magic, because readIndex calls this before judging the magic.
    return data::RecordLayout::Plain;
}

// Reads an own-format archive's index; false after a message when it cannot.
bool readIndex(const std::string& path, data::ArchiveHeader& header, data::ArchiveIndex& index) {
    std::vector<uint8_t> start;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "orbe-tool: %s: cannot open the archive\n", path.c_str());
        return false;
    }
    uint8_t bytes[data::kArchiveHeaderSize];
    // A short file is not an error at this point: the count read is passed on, and the header
    // parser refuses when it is too small.
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (!data::parseArchiveHeader(bytes, got, header)) {
        std::fprintf(stderr, "orbe-tool: %s: not an archive (too short for an archive header)\n", path.c_str());
        return false;
    }
    // The kind is left unchecked because its byte has already chosen the layout, and music
    // archives must get through too. The table is read even when the magic is wrong, as the
    // decision below needs both results.
    data::IndexRead result = data::readArchiveIndexFile(path, data::kKindUnchecked, layoutOfKind(header.kind), index);
    bool read = result == data::IndexRead::Read;
    bool magic = header.magic0 == data::kArchiveMagic0 && header.magic1 == data::kArchiveMagic1;
    // With the right magic an empty table is acceptable, and list then prints just its heading.
    if (read && magic) return true;
    // The engine reads music and movie archives without looking at the magic;
    // without it, only a table that reads and names entries makes an archive.
    if (read && !index.entries.empty()) {
        std::fprintf(stderr, "orbe-tool: %s: warning: does not start with \"OB\"; read as a music or movie archive\n",
                     path.c_str());
        return true;
    }
    // A file without the magic is called foreign whether its table failed or merely came out
    // empty. Damage is reported only for a file that does start with "OB".
    if (!magic)
        std::fprintf(stderr, "orbe-tool: %s: not an archive (it does not start with \"OB\")\n", path.c_str());
    else
        std::fprintf(stderr, "orbe-tool: %s: the record table is damaged or reaches past the end of the file\n",
                     path.c_str());
    return false;
}

int listZip(const std::string& path) {
    std::vector<std::string> names;
    if (!kit::listZipEntries(path, names)) {
        std::fprintf(stderr, "orbe-tool: %s: not a readable ZIP archive\n", path.c_str());
        return 1;
    }
    std::printf("NAME\n");
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
    return 0;
}

bool fileStartsLikeZip(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened counts as no ZIP, so the caller goes on to readIndex, which
    // reports the failure to open it.
    if (!file) return false;
    std::vector<uint8_t> bytes(4);
    // Shrinks the buffer to what was really read, so a file of fewer than four bytes fails the
    // length test instead of being compared with padding zeros.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return looksLikeZip(bytes);
}

int writeOut(const std::string& out, const std::vector<uint8_t>& bytes) {
    if (kit::writeWholeFile(out, bytes)) return 0;
    std::fprintf(stderr, "orbe-tool: %s: cannot write the file\n", out.c_str());
    return 1;
}

// Splits "... -o FILE" off the arguments.
bool takeOutput(const Args& args, Args& rest, std::string& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        // A trailing -o without a value is kept as an ordinary argument, and if it is given twice
        // the last one wins. "extract a.orb X -o" leaves out empty, so the caller answers with its
        // usage.
        if (args[i] == "-o" && i + 1 < args.size()) {
            out = args[++i];
            continue;
        }
        rest.push_back(args[i]);
    }
    return !out.empty();
}

}  // namespace

int runListCommand(const Args& args, const ToolOptions&) {
    if (args.size() != 1) return commandUsageError("list");
    const std::string& path = args[0];
    if (fileStartsLikeZip(path)) return listZip(path);
    data::ArchiveHeader header;
    data::ArchiveIndex index;
    if (!readIndex(path, header, index)) return 1;
    // The same layout steers the heading and the rows, so the two stay in step: three columns for
    // plain archives, four for scripts and five for patches.
    data::RecordLayout layout = layoutOfKind(header.kind);
    // The columns, named: script and patch archives add the read-flag base, patches the entry type.
    std::printf("NAME OFFSET SIZE%s%s\n", layout != data::RecordLayout::Plain ? " READ_FLAG_BASE" : "",
                layout == data::RecordLayout::Patch ? " TYPE" : "");
    for (const data::ArchiveEntry& entry : index.entries) {
        std::printf("%s %d %d", entry.name.c_str(), entry.offset, entry.size);
        if (layout != data::RecordLayout::Plain) std::printf(" %d", entry.readFlagBase);
        if (layout == data::RecordLayout::Patch) std::printf(" %d", entry.entryType);
        std::printf("\n");
    }
    return 0;
}

int runExtractCommand(const Args& args, const ToolOptions& options) {
    Args rest;
    std::string out;
    if (!takeOutput(args, rest, out) || rest.size() != 2) return commandUsageError("extract");
    const std::string& path = rest[0];
    const std::string& name = rest[1];
    std::vector<uint8_t> bytes;
    // ZIP entries are written as they are, and this branch returns before the key is looked at, so
    // a malformed --key does not matter for them.
    if (fileStartsLikeZip(path)) {
        if (!kit::readZipEntry(path, name, bytes)) {
            std::fprintf(stderr, "orbe-tool: %s: no entry named %s\n", path.c_str(), name.c_str());
            return 1;
        }
        return writeOut(out, bytes);
    }
    data::ScriptKey key;
    // A malformed key ends with 2 like other bad arguments, before the archive is opened.
    if (!chooseScriptKey(options, key)) return 2;
    data::ArchiveHeader header;
    data::ArchiveIndex index;
    if (!readIndex(path, header, index)) return 1;
    // The entry belongs to the index, which must therefore stay alive and unchanged until the
    // bytes have been read.
    const data::ArchiveEntry* entry = data::findEntry(index, name);
    if (!entry) {
        std::fprintf(stderr, "orbe-tool: %s: no entry named %s\n", path.c_str(), name.c_str());
        return 1;
    }
    if (!data::readEntryBytes(index.fileName, *entry, bytes)) {
        std::fprintf(stderr, "orbe-tool: %s: entry %s reaches past the end of the file\n", path.c_str(), name.c_str());
        return 1;
    }
    // Unmasks in place, and only when the archive is of the script kind and its header carries the
    // masked marker. Other entries are written just as stored; running this on them would scramble
    // good data.
    if (header.kind == data::kKindScripts && header.marker == data::kMaskedMarker)
        data::unmaskScript(bytes.data(), bytes.size(), key);
    return writeOut(out, bytes);
}

int runPictureCommand(const Args& args, const ToolOptions&) {
    Args rest;
    std::string out;
    if (!takeOutput(args, rest, out) || rest.size() != 2) return commandUsageError("picture");
    data::ArchiveSet set;
    // Missing main archives only bring a warning, since whether the command succeeds is decided by
    // the picture lookup that follows.
    if (data::openAllArchives(set, rest[0], "") != 0)
        std::fprintf(stderr, "orbe-tool: %s: warning: ob_scr.orb or ob_gra.orb is missing\n", rest[0].c_str());
    kit::ImageTable images;
    int32_t handle = data::loadPicture(set, images, rest[1]);
    // A failed load is noticed here, through the missing image, rather than by testing the
    // handle's value. The image belongs to the table, which has to outlive the PNG write below.
    const kit::Image* image = kit::imageAt(images, handle);
    if (!image) {
        // The engine's own report is quoted, so an author finds it in the engine's log too.
        std::fprintf(stderr, "orbe-tool: %s: no picture named %s (the engine reports \"GRA:%s がない\")\n",
                     rest[0].c_str(), rest[1].c_str(), rest[1].c_str());
        return 1;
    }
    if (!kit::writePngFile(*image, out)) {
        std::fprintf(stderr, "orbe-tool: %s: cannot write the picture\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tool
