/*
 * Rewrites block-style set descriptions into one flat list of lines, a "#" header followed by its
 * picture lines. expandSetDefinitions gathers the entries between braces into a Block, and the
 * closing brace makes expandBlock write the combinations through emitSet. Prefixes outlive a
 * block, while its four lists are emptied at the next opening brace. Lines outside blocks that
 * carry no known tag pass through in their place.
 */
#include "engine/set_definitions.h"

#include "data/definition_text.h"

namespace engine {

namespace {

struct SetEntry {
    std::string name;
    std::string file;
    int32_t x = 0;
    int32_t y = 0;
};

struct Block {
    std::vector<SetEntry> bodies, faces, parts, parts2;
    std::string prefix;       // P: kept from block to block
    std::string pathPrefix;   // S: kept from block to block
};

SetEntry entryFrom(const std::string& line) {
    return {data::field(line, 1), data::field(line, 2), data::numberField(line, 3), data::numberField(line, 4)};
}

// The offset is left out when both parts are zero; otherwise both are written, so file A at 0,12
// becomes "A,0,12".
std::string pictureLine(const Block& b, const SetEntry& e) {
    std::string line = b.pathPrefix + e.file;
    if (e.x != 0 || e.y != 0) line += "," + std::to_string(e.x) + "," + std::to_string(e.y);
    return line;
}

// The pointers refer to entries inside the block and are used during the call alone. Pictures in
// the second list are skipped when their file is empty, but the set's name still includes that
// entry's name.
void emitSet(std::vector<std::string>& out, const Block& b, const std::string& name,
             std::initializer_list<const SetEntry*> always, std::initializer_list<const SetEntry*> unlessEmpty) {
    out.push_back("#" + b.prefix + name);
    for (const SetEntry* e : always) out.push_back(pictureLine(b, *e));
    for (const SetEntry* e : unlessEmpty)
        if (!e->file.empty()) out.push_back(pictureLine(b, *e));
}

// Bodies vary slowest and second parts fastest. Two bodies, three faces and two parts give 12
// sets; a block without bodies gives none.
void expandBlock(const Block& b, std::vector<std::string>& out) {
    for (const SetEntry& body : b.bodies) {
        if (b.faces.empty()) {
            // Without faces every part is written, even one with an empty file.
            for (const SetEntry& part : b.parts) emitSet(out, b, body.name + part.name, {&body, &part}, {});
            continue;
        }
        for (const SetEntry& face : b.faces) {
            if (b.parts.empty()) {
                emitSet(out, b, body.name + face.name, {&body, &face}, {});
            } else if (b.parts2.empty()) {
                for (const SetEntry& part : b.parts)
                    emitSet(out, b, body.name + face.name + part.name, {&body, &face}, {&part});
            } else {
                for (const SetEntry& part : b.parts)
                    for (const SetEntry& second : b.parts2)
                        emitSet(out, b, body.name + face.name + part.name + second.name, {&body, &face},
                                {&part, &second});
            }
        }
    }
}

// A "//" anywhere discards the whole line, not just the text after it. The caller tests for an
// empty line first.
bool isComment(const std::string& line) { return line.find("//") != std::string::npos || line[0] == ';'; }

}  // namespace

std::vector<std::string> expandSetDefinitions(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    Block block;
    bool inside = false;
    for (size_t i = 1; i < texts.size(); ++i) {
        // Upper case makes the tags match however they were typed, and makes the names match
        // setBackground, which looks sets up by an upper-cased name.
        std::string line = data::upperCase(texts[i]);
        if (line.empty() || isComment(line)) continue;
        if (line[0] == '{') {
            block.bodies.clear();
            block.faces.clear();
            block.parts.clear();
            block.parts2.clear();
            inside = true;
        } else if (line[0] == '}') {
            expandBlock(block, out);
            inside = false;
        } else if (line.find("PREFIX:") != std::string::npos) {
            block.prefix = data::field(line, 1);
            block.pathPrefix = data::field(line, 2);
        } else if (line.find("BODY:") != std::string::npos) {
            block.bodies.push_back(entryFrom(line));
        } else if (line.find("FACE:") != std::string::npos) {
            block.faces.push_back(entryFrom(line));
        } else if (line.find("PARTS:") != std::string::npos) {
            block.parts.push_back(entryFrom(line));
        } else if (line.find("PARTS2:") != std::string::npos) {
            block.parts2.push_back(entryFrom(line));
        } else if (!inside) {
            out.push_back(line);
        }
    }
    // A block still open at the end of the texts has written nothing, since expansion happens at
    // the closing brace.
    return out;
}

}  // namespace engine
