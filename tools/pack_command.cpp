// pack: writes each archive kind of the engine from files.
// Declared in tool_commands.h with the other subcommands.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive_tool_common.h"
#include "data/archive_writer.h"
#include "data/definition_text.h"
#include "data/picture_codec.h"
#include "kit/files.h"
#include "kit/png_io.h"
#include "kit/zip_archive.h"
#include "script/compiled_script.h"
#include "tool_commands.h"

namespace tool {

namespace {

// The number of source lines a compiled script was made from (its header says).
bool compiledScriptSourceLines(const std::vector<uint8_t>& bytes, int32_t& lines) {
    // When the header cannot be read, lines keeps the value the caller gave it, so callers start
    // it at 0.
    script::CompiledScriptHeader header;
    if (!script::readCompiledScriptHeader(bytes.data(), bytes.size(), header)) return false;
    lines = header.lineCount;
    return true;
}

// A compiled script's header says how many bytes follow it.
bool looksLikeCompiledScript(const std::vector<uint8_t>& bytes) {
    script::CompiledScriptHeader header;
    // The header is read first and the size is compared only when that worked. The comparison is
    // exact: a file with one byte missing or one byte too many after the header does not count as
    // a compiled script.
    return script::readCompiledScriptHeader(bytes.data(), bytes.size(), header) &&
           header.totalSize == bytes.size() - size_t(script::kHeaderSize);
}

// The length is passed separately because a magic may hold NUL bytes, as the MPEG ones do, where
// strlen would give 0. The size test comes first so that memcmp does not read past the end of a
// short or empty file.
bool startsWith(const std::vector<uint8_t>& bytes, const char* magic, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

bool isPng(const std::vector<uint8_t>& bytes) { return startsWith(bytes, "\x89PNG\r\n\x1a\n", 8); }
bool isOgg(const std::vector<uint8_t>& bytes) { return startsWith(bytes, "OggS", 4); }
// MPEG data opens with a start code: 00 00 01 BA begins a multiplexed program stream, 00 00 01 B3
// a bare video stream. Either one is taken.
bool isMpeg(const std::vector<uint8_t>& bytes) {
    return startsWith(bytes, "\x00\x00\x01\xba", 4) || startsWith(bytes, "\x00\x00\x01\xb3", 4);
}
// A JPEG file opens with the marker FF D8, and the third FF already belongs to the marker after
// it.
bool isJpeg(const std::vector<uint8_t>& bytes) { return startsWith(bytes, "\xff\xd8\xff", 3); }

// A PNG file as a compressed picture entry; the result is decoded again and compared.
bool encodePngFile(const std::string& path, const std::vector<uint8_t>& png, std::vector<uint8_t>& out) {
    kit::Image image;
    if (!kit::decodePng(png.data(), png.size(), image)) {
        std::fprintf(stderr, "orbe-tool: %s: not a readable PNG picture\n", path.c_str());
        return false;
    }
    if (!data::encodePicture(image, out)) {
        std::fprintf(stderr, "orbe-tool: %s: the picture cannot be stored (%dx%d)\n", path.c_str(), image.width,
                     image.height);
        return false;
    }
    // This turns a wrong encoding into an error before an archive is written. out is already
    // filled at this point, so callers must go by the return value and not by whether out holds
    // bytes.
    kit::Image check;
    if (!data::decodePicture(out.data(), out.size(), check) || check.pixels != image.pixels) {
        std::fprintf(stderr, "orbe-tool: %s: internal error: the encoded picture does not decode to the same pixels\n",
                     path.c_str());
        return false;
    }
    return true;
}

// One row ties the kind word of the command line to the three values that buildArchive needs. The
// word "kit" has no row because it makes a zip archive through packKit.
struct PackKind {
    const char* name;
    uint8_t kind;
    uint8_t marker;
    data::RecordLayout layout;
};

// music, anim and ogm have equal values, so these words differ in name only. A new row also needs
// a branch in runPackCommand if its files must be checked or converted; without one they are
// stored as they are.
constexpr PackKind kPackKinds[] = {
    {"scripts", data::kKindScripts, data::kMaskedMarker, data::RecordLayout::Script},
    {"pictures", data::kKindPictures, 'N', data::RecordLayout::Plain},
    {"jpeg", data::kKindJpeg, 'N', data::RecordLayout::Plain},
    {"patch", data::kKindPatch, 'N', data::RecordLayout::Patch},
    {"music", data::kKindUnchecked, 'N', data::RecordLayout::Plain},
    {"anim", data::kKindUnchecked, 'N', data::RecordLayout::Plain},
    {"ogm", data::kKindUnchecked, 'N', data::RecordLayout::Plain},
};

// One file as a patch entry, its type taken from what the file holds.
bool patchEntry(const std::string& path, std::vector<uint8_t>& bytes, data::ArchiveInput& entry, int32_t& lineBase,
                bool trackLines) {
    // A picture leaves early because its entry holds the encoder's output. The other types share
    // the move at the end, which stores the file's own bytes.
    if (isPng(bytes)) {
        entry.entryType = data::kEntryPicture;
        return encodePngFile(path, bytes, entry.bytes);
    }
    if (isOgg(bytes)) {
        entry.entryType = data::kEntryMusic;
    } else if (isMpeg(bytes)) {
        entry.entryType = data::kEntryMovie;
    } else if (looksLikeCompiledScript(bytes)) {
        // looksLikeCompiledScript has just read the same header, so the result of this second read
        // is not tested.
        int32_t lines = 0;
        compiledScriptSourceLines(bytes, lines);
        entry.entryType = data::kEntryScript;
        // Without --read-flag-base a patch script gets -1 in place of a base. With a base of 1000,
        // a first script of 40 lines gets 1000 and the next script gets 1040, because lineBase is
        // shared across calls through the reference.
        entry.readFlagBase = trackLines ? lineBase : -1;
        lineBase += lines;
    } else {
        std::fprintf(stderr, "orbe-tool: %s: not a compiled script, PNG picture, Ogg Vorbis or MPEG file\n",
                     path.c_str());
        return false;
    }
    // The move takes the caller's buffer, so the caller must not use bytes after this call.
    entry.bytes = std::move(bytes);
    return true;
}

int packKit(const std::string& out, const std::vector<std::string>& files) {
    std::vector<kit::ZipInput> entries;
    for (const std::string& path : files) {
        kit::ZipInput entry;
        // Both separators count on every platform: "art/ui\a.png" is stored as "a.png". A path
        // without a separator is the name itself.
        size_t slash = path.find_last_of("/\\");
        entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!kit::readWholeFile(path, entry.bytes)) {
            std::fprintf(stderr, "orbe-tool: %s: cannot read the file\n", path.c_str());
            return 1;
        }
        entries.push_back(std::move(entry));
    }
    if (!kit::writeZipArchive(out, entries)) {
        std::fprintf(stderr, "orbe-tool: %s: cannot write the archive\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Returns 2 for wrong arguments, an unknown kind or a refused key, and 1 when a file cannot be
// read, converted or written. The whole archive is built in memory and written last, so a bad
// input file leaves an existing output file untouched.
int runPackCommand(const Args& argsIn, const ToolOptions& options) {
    Args args;
    int32_t lineBase = 0;
    bool baseGiven = false;
    for (size_t i = 0; i < argsIn.size(); ++i) {
        // The option may stand anywhere among the arguments and is taken out here, so the
        // positions of kind, output and files below do not shift. baseGiven is kept apart from the
        // number because 0 is a usable base.
        if (argsIn[i] == "--read-flag-base" && i + 1 < argsIn.size()) {
            lineBase = data::parseNumber(argsIn[++i]);
            baseGiven = true;
            continue;
        }
        args.push_back(argsIn[i]);
    }
    if (args.size() < 2) return commandUsageError("pack");
    const std::string& kindName = args[0];
    const std::string& out = args[1];
    std::vector<std::string> files(args.begin() + 2, args.end());
    // A kit archive needs no script key, so it branches off before one is chosen.
    if (kindName == "kit") return packKit(out, files);
    const PackKind* kind = nullptr;
    for (const PackKind& k : kPackKinds)
        if (kindName == k.name) kind = &k;
    if (!kind) {
        std::fprintf(stderr, "orbe-tool: pack: unknown archive kind \"%s\"\n", kindName.c_str());
        return 2;
    }
    data::ScriptKey key;
    // The key is settled for every remaining kind, so a refused key ends the command even when no
    // script is to be masked.
    if (!chooseScriptKey(options, key)) return 2;
    std::vector<data::ArchiveInput> entries;
    for (const std::string& path : files) {
        data::ArchiveInput entry;
        entry.name = entryNameOf(path);
        std::vector<uint8_t> bytes;
        if (!kit::readWholeFile(path, bytes)) {
            std::fprintf(stderr, "orbe-tool: %s: cannot read the file\n", path.c_str());
            return 1;
        }
        // Names are compared in upper case, so "Bg01" and "BG01" clash. This is only a warning:
        // the later entry is still packed.
        for (const data::ArchiveInput& earlier : entries)
            if (data::upperCase(earlier.name) == data::upperCase(entry.name))
                std::fprintf(stderr, "orbe-tool: %s: warning: a second entry named %s is never found\n", path.c_str(),
                             entry.name.c_str());
        if (kindName == "scripts") {
            int32_t lines = 0;
            if (!looksLikeCompiledScript(bytes) || !compiledScriptSourceLines(bytes, lines)) {
                std::fprintf(stderr, "orbe-tool: %s: not a compiled script\n", path.c_str());
                return 1;
            }
            // Each script's base is the sum of the line counts before it: scripts of 120 and 80
            // lines get 0 and 120, and a third would get 200. The order of files on the command
            // line therefore decides the bases.
            entry.readFlagBase = lineBase;
            lineBase += lines;
            // Masking changes the bytes in place, so the header must have been checked and its
            // line count taken before this step.
            data::maskScript(bytes.data(), bytes.size(), key);
            entry.bytes = std::move(bytes);
        } else if (kindName == "pictures") {
            if (!encodePngFile(path, bytes, entry.bytes)) return 1;
        } else if (kindName == "jpeg") {
            if (!isJpeg(bytes)) {
                std::fprintf(stderr, "orbe-tool: %s: not a JPEG file\n", path.c_str());
                return 1;
            }
            entry.bytes = std::move(bytes);
        } else if (kindName == "patch") {
            if (!patchEntry(path, bytes, entry, lineBase, baseGiven)) return 1;
        } else {
            // The music, anim and ogm kinds come here: their files go in without a look at the
            // contents.
            entry.bytes = std::move(bytes);
        }
        entries.push_back(std::move(entry));
    }
    std::vector<uint8_t> archive;
    if (!data::buildArchive(kind->kind, kind->marker, kind->layout, entries, archive)) {
        std::fprintf(stderr, "orbe-tool: %s: too many entries, a name with a NUL byte, or more than 2 GB of data\n",
                     out.c_str());
        return 1;
    }
    if (!kit::writeWholeFile(out, archive)) {
        std::fprintf(stderr, "orbe-tool: %s: cannot write the archive\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tool
