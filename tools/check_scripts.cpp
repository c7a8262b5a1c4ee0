// Declared in game_check.h: the checks of the compiled scripts.
#include <algorithm>
#include <cstdio>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "game_check.h"
#include "kit/files.h"
#include "kit/image.h"
#include "kit/text_encoding.h"
#include "data/game_files.h"
#include "script/command.h"
#include "script/command_descriptions.h"
#include "script/compiled_script.h"
#include "script/operand_layout.h"
#include "script/script_slots.h"

namespace tool {

namespace {

using namespace script;

// What a command's text operands name.
enum class Names { Picture, Movie, Voice, Effect, ScriptAndLabel, Label };

// One row of the table below: which command has name operands and what they name. The default for
// none never matches anything, because walkRecord skips empty texts before it compares.
struct NamedOperands {
    uint8_t opcode;
    Names names;
    const char* none = "";   // a name that stands for nothing to find ("stop", "take away")
};

// A command that is missing here gets no check of its text operands, so a new command that names a
// file or label needs a row. Jumps listed as ScriptAndLabel may leave the script; Label stays
// within the current one.
constexpr NamedOperands kNamedOperands[] = {
    {kOpBg, Names::Picture},          {kOpBgKeep, Names::Picture},      {kOpSpr, Names::Picture},
    {kOpOverlay, Names::Picture, "OFF"}, {kOpObjSet, Names::Picture},   {kOpChar, Names::Picture},
    {kOpMask, Names::Picture},        {kOpMaskFade, Names::Picture},    {kOpScroll, Names::Picture},
    {kOpFace, Names::Picture},        {kOpSaveThumb, Names::Picture},   {kOpChangeWindow, Names::Picture},
    {kOpAnim, Names::Movie},          {kOpBgAnim, Names::Movie},        {kOpVoice, Names::Voice},
    {kOpBgVoice, Names::Voice, "OFF"}, {kOpSe, Names::Effect},          {kOpSeLoop, Names::Effect, "0"},
    {kOpLoopSeFadeIn, Names::Effect}, {kOpLoopSeCross, Names::Effect},  {kOpJump, Names::ScriptAndLabel},
    {kOpCall, Names::ScriptAndLabel}, {kOpCall2, Names::ScriptAndLabel}, {kOpGo, Names::Label},
};

// Returns null for a command whose texts name nothing to look up.
const NamedOperands* namedOperands(uint8_t opcode) {
    for (const NamedOperands& n : kNamedOperands)
        if (n.opcode == opcode) return &n;
    return nullptr;
}

constexpr size_t kRecordHeader = 3;   // source line (2 bytes) and body length (1 byte)
constexpr uint8_t kKindText = 1;
constexpr uint8_t kKindLabel = 7;
constexpr uint8_t kKindOption = 10;
constexpr int kVoiceArchivesSearched = data::kKitArchives;
constexpr int kEffectArchivesSearched = 3;   // ob_se3 down to ob_se, as the engine looks

// Names and labels are compared without regard to case by passing both sides through this. The
// cast avoids negative values, for which toupper is undefined.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Names that stand for no file: nothing, "keep", a solid colour or a set entry.
bool namesNoFile(const std::string& name, Names names) {
    if (name.empty() || name == "-" || name[0] == '#') return true;
    // A picture name of 'S' followed only by upper-case hexadecimal digits, such as "S1F", is not
    // looked up. "SKY" is, since K is no such digit, and so is a lone "S".
    if (names == Names::Picture && name.size() > 1 && name[0] == 'S' &&
        name.find_first_not_of("0123456789ABCDEF", 1) == std::string::npos)
        return true;
    return false;
}

// Holds the state shared by one run over all scripts. The walk fills jumpedTo and the cache,
// collectDefinitionWords fills definitionWords, and reportLabelsNobodyReaches reads both sets, so
// it must come last. checkScripts initialises the members by position, so their order matters.
struct Walker {
    CheckInput& in;
    std::vector<Finding>& findings;
    kit::ImageTable images;
    std::map<std::string, bool> known;            // "kind:name" -> found
    std::set<std::string> jumpedTo;               // "SCRIPT:LABEL"
    std::set<std::string> definitionWords;        // fields of the definition files' lines

    // Takes the 0-based line stored in the code and makes it 1-based. A line of -1, as labelLine
    // returns for a label it cannot find, becomes 0 and is printed without a number.
    void report(const SourceScript& s, int line, bool error, const std::string& text) {
        findings.push_back({s.path, line + 1, error, text});
    }

    // The name may come in any case, but the stored names must already be upper case. The pointer
    // leads into the input's script list, which must not change while it is in use.
    const SourceScript* script(const std::string& name) const {
        for (const SourceScript& s : in.scripts)
            if (s.name == upper(name)) return &s;
        return nullptr;
    }

    bool soundExists(const std::array<std::string, data::kKitArchives>& prefixes, int searched, const std::string& file) {
        std::vector<uint8_t> bytes;
        // Goes from the last searched prefix down to the first, 2, 1, 0 for effects, and stops at
        // the first that holds the file.
        for (int k = searched - 1; k >= 0; --k)
            if (data::readGameFile(in.archives, prefixes[size_t(k)] + file, bytes)) return true;
        return false;
    }

    // A name with ".MPG" may be a loose file, which is tried first under its full name. For the
    // archive the suffix is cut out, so "OP.MPG" is looked up as "OP", while the patch lookup gets
    // the name unchanged.
    bool movieExists(const std::string& name) {
        std::string entry = name;
        size_t mpg = entry.find(".MPG");
        if (mpg != std::string::npos) {
            if (kit::fileExists(name)) return true;
            entry.erase(mpg, 4);
        }
        std::string path;
        data::ArchiveEntry found;
        return data::findEntry(in.archives.anim, entry) != nullptr || data::findPatchEntry(in.archives, name, 7, path, found);
    }

    bool exists(Names names, const std::string& name) {
        // The kind is part of the key because a picture and a voice may share a name: "0:A" and
        // "2:A" are separate answers. Caching means a name used in many lines is loaded once,
        // though each line that uses a missing one is still reported.
        std::string key = std::to_string(int(names)) + ":" + name;
        auto it = known.find(key);
        if (it != known.end()) return it->second;
        bool found = false;
        switch (names) {
        case Names::Picture: {
            // The picture is really loaded, so one that is present but cannot be loaded counts as
            // missing too. It is released at once, so a long run does not gather images.
            int32_t handle = data::loadPicture(in.archives, images, name);
            found = handle >= 0;
            kit::deleteImage(images, handle);
            break;
        }
        case Names::Movie: found = movieExists(name); break;
        case Names::Voice: found = soundExists(in.archives.voicePrefixes, kVoiceArchivesSearched, name + ".ogg"); break;
        case Names::Effect: {
            // An effect name that already contains ".MP3" is used as it is; others get ".ogg", as
            // voices do.
            std::string file = name.find(".MP3") != std::string::npos ? name : name + ".ogg";
            found = soundExists(in.archives.soundEffectPrefixes, kEffectArchivesSearched, file);
            break;
        }
        // Jump targets do not come this way: walkRecord sends them to checkJump.
        default: break;
        }
        known[key] = found;
        return found;
    }

    // Numbered music plays from ob_bgm.orb when the game has one, else from the kit's ob_ogm folder.
    void checkMusic(const SourceScript& s, int line, int32_t number) {
        // At least two digits: 5 gives "BGM05.OGG" and 123 gives "BGM123.OGG". Even the longest
        // int32_t fits in the 24 bytes.
        char name[24];
        std::snprintf(name, sizeof name, "BGM%02d.OGG", number);
        // Shares the cache with exists; keys made there begin with a digit, so the two cannot
        // collide.
        std::string key = std::string("music:") + name;
        if (!known.count(key)) {
            std::string path;
            data::ArchiveEntry entry;
            std::vector<uint8_t> bytes;
            // The two lookups signal success differently: findNumberedMusic with 0, readGameFile
            // with true.
            known[key] = in.archives.numberedMusicFromBgm
                             ? data::findNumberedMusic(in.archives, number, path, entry) == 0
                             : data::readGameFile(in.archives, in.gameDir + "/ob_ogm\\" + name, bytes);
        }
        if (known[key]) return;
        std::string track = in.archives.numberedMusicFromBgm ? data::numberedMusicName(number) + " in ob_bgm.orb"
                                                              : std::string(name) + " in ob_ogm.orb";
        report(s, line, true, "no music track " + std::to_string(number) + " (" + track + ")");
    }

    const char* what(Names names) {
        switch (names) {
        case Names::Picture: return "picture";
        case Names::Movie: return "movie";
        case Names::Voice: return "voice";
        case Names::Effect: return "sound effect";
        default: return "file";
        }
    }

    // NAME in these texts is a placeholder that checkName replaces with the missing name; only its
    // first occurrence is replaced.
    const char* whereToPut(Names names) {
        switch (names) {
        case Names::Picture: return "add NAME.png to pictures/ (names compare in upper case)";
        case Names::Movie: return "add it to ob_anim.orb (orbe-tool pack anim)";
        case Names::Voice: return "add NAME.ogg to voices/";
        case Names::Effect: return "add NAME.ogg to effects/";
        default: return "";
        }
    }

    void checkName(const SourceScript& s, int line, Names names, const std::string& name) {
        // The test for names without a file goes first, so that "-" or a colour is never searched
        // for and reported as missing.
        if (namesNoFile(name, names) || exists(names, name)) return;
        std::string advice = whereToPut(names);
        size_t at = advice.find("NAME");
        if (at != std::string::npos) advice.replace(at, 4, name);
        report(s, line, true, std::string("no ") + what(names) + " named " + kit::cp932ToUtf8(name) + ": " + advice);
    }

    void checkJump(const SourceScript& s, int line, Names names, const std::string& target) {
        // A Label target is a label of the script being walked. Otherwise the first field is the
        // script and the second the label; a target without a colon names a script alone, and the
        // label stays empty.
        std::string scriptName = names == Names::Label ? s.name : data::field(target, 0);
        std::string label = names == Names::Label ? target : (target.find(':') != std::string::npos ? data::field(target, 1) : "");
        const SourceScript* to = script(scriptName);
        if (!to) {
            report(s, line, true, "no script named " + kit::cp932ToUtf8(scriptName) + ": add scripts/" +
                                      kit::cp932ToUtf8(scriptName) + ".S or correct the name");
            return;
        }
        // For a jump to a script as a whole, the script's existence is enough.
        if (label.empty()) return;
        // Noted before the label is known to exist. That does no harm, because
        // reportLabelsNobodyReaches asks only about labels that are defined. Both parts are upper
        // case, to match the key built there.
        jumpedTo.insert(to->name + ":" + upper(label));
        for (const std::string& defined : to->image.labelNames)
            if (upper(defined) == upper(label)) return;
        report(s, line, true, "script " + kit::cp932ToUtf8(to->name) + " has no label " + kit::cp932ToUtf8(label) +
                                  ": correct the name or add the line :" + kit::cp932ToUtf8(label));
    }

    // The half-width columns a message line takes: two for each double-byte
    // character; one-byte characters are not shown and tags take none.
    static int columnsOf(const std::string& text) {
        int columns = 0;
        // Walks the bytes of CP932 text. A tag is skipped up to its ']', and an unclosed '[' ends
        // the count. Two double-byte characters after "[cv A01]" therefore give 4 columns.
        for (size_t i = 0; i < text.size(); ++i) {
            uint8_t c = uint8_t(text[i]);
            if (c == '[') {
                size_t close = text.find(']', i);
                if (close == std::string::npos) break;
                i = close;
            } else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                columns += 2;
                // Skips the second byte of the character. It can have the value of '[' or of a
                // lead byte and would otherwise be read as a tag or as another character.
                ++i;
            }
        }
        return columns;
    }

    void checkVoiceTags(const SourceScript& s, int line, const std::string& text) {
        // Finds each voice tag of the line and checks its name in upper case. In "[cv a01]" the
        // name starts 4 after the bracket and is 7 - 0 - 4 = 3 long, giving "A01". A tag without
        // ']' is passed over.
        for (size_t at = text.find("[cv "); at != std::string::npos; at = text.find("[cv ", at + 1)) {
            size_t close = text.find(']', at);
            if (close != std::string::npos) checkName(s, line, Names::Voice, upper(text.substr(at + 4, close - at - 4)));
        }
    }

    void checkTextLine(const SourceScript& s, int line, const std::string& text, const WindowGeometry& window) {
        checkVoiceTags(s, line, text);
        // Without a configured count, the characters per line follow from the text width and the
        // pitch: 600 / 24 gives 25. The test of pitch also prevents a division by zero.
        int32_t perLine = window.perLine > 0 ? window.perLine : (window.pitch > 0 ? window.textWidth / window.pitch : 0);
        if (perLine <= 0 || window.lines <= 0) return;   // the window itself is reported
        // The indent costs one full-width character, two columns, and is counted once for the
        // whole line.
        int columns = columnsOf(text) + (in.indent ? 2 : 0);
        // Division rounded up, with two columns to a character. At 25 characters a row has 50
        // columns: 100 columns need (100 + 49) / 50 = 2 rows, and 102 need 3. Exactly filling the
        // window is allowed.
        int rows = (columns + perLine * 2 - 1) / (perLine * 2);
        if (rows > window.lines)
            report(s, line, true,
                   "this line needs " + std::to_string(rows) + " rows, but the window shows " +
                       std::to_string(window.lines) + " lines of " + std::to_string(perLine) +
                       " characters: split it into lines that each end a page");
    }

    void checkChoice(const SourceScript& s, int line, const ScriptSlot& slot, const Command& c) {
        // Block forms: head, option count, option positions, end position.
        size_t countIndex = c.opcode == kOpSwitch ? 0 : 1;
        // kOpSwitch has no head value, so its count is operand 0 and its positions start at 1; the
        // other block forms have them one further on.
        int32_t count = c.value(countIndex);
        int offered = 0;
        for (int32_t i = 0; i < count; ++i) {
            // The stored position is that of an option's record, so the header is added to reach
            // its kind byte. Position 40 gives the kind at 43 and the text index, low byte first,
            // at 44 and 45. Positions whose three bytes would pass the end of the code are
            // skipped.
            size_t at = size_t(c.value(countIndex + 1 + size_t(i))) + kRecordHeader;
            if (at + 3 > slot.code.size() || slot.code[at] != kKindOption) continue;
            bool ok = true;
            uint16_t index = uint16_t(slot.code[at + 1] | slot.code[at + 2] << 8);
            // A CANCEL entry does not count as an option, so a block holding nothing else is
            // reported as empty.
            if (upper(slotText(slot, index, ok)) != "CANCEL") ++offered;
        }
        if (offered == 0)
            report(s, line, true, "this choice offers no option: add \"<\" lines inside its { block }");
    }

    // Steps through the records in the order they are stored, without following jumps. The window
    // therefore starts as the normal one in each script and changes when a kOpTwMode record is
    // passed.
    void walk(const SourceScript& s) {
        ScriptSlot slot;
        slot.code = s.image.code;
        slot.texts = s.image.texts;
        const WindowGeometry* window = &in.normalWindow;
        size_t pos = 0;
        while (pos + kRecordHeader < slot.code.size()) {
            int line = slot.code[pos] | slot.code[pos + 1] << 8;
            size_t end = pos + kRecordHeader + slot.code[pos + 2];
            // A record that claims more bytes than the code has stops the walk, as no later
            // position can be relied on.
            if (end > slot.code.size()) break;
            // An empty body has no opcode byte to read.
            if (end > pos + kRecordHeader) walkRecord(s, slot, line, pos + kRecordHeader, end, window);
            pos = end;
        }
    }

    // Checks one record whose body runs from body up to, but not including, end. The window
    // pointer is passed by reference because a mode change here must hold for the text records
    // that follow.
    void walkRecord(const SourceScript& s, const ScriptSlot& slot, int line, size_t body, size_t end,
                    const WindowGeometry*& window) {
        uint8_t opcode = slot.code[body];
        bool ok = true;
        // A text record needs its kind byte and a two-byte text index, low byte first. It has no
        // command operands, so it is finished here.
        if (opcode == kKindText && end >= body + 3) {
            uint16_t index = uint16_t(slot.code[body + 1] | slot.code[body + 2] << 8);
            checkTextLine(s, line, slotText(slot, index, ok), *window);
            return;
        }
        const CommandDescription* row = describeCommand(opcode);
        if (!row) return;
        Command c;
        c.opcode = opcode;
        int32_t position = int32_t(body + 1);
        // Reading starts after the opcode and is bounded by the record's end. If the operands do
        // not fit the command's layout, the record is left without checks rather than judged on
        // partial values.
        if (!readOperands(slot, position, int32_t(end), row->layout, c)) return;
        // Only numbers above zero are looked up as tracks.
        if (opcode == kOpMusic && c.value(0) > 0) checkMusic(s, line, c.value(0));
        if (opcode == kOpTwMode) window = c.value(0) == 1 ? &in.fullScreenText : &in.normalWindow;
        // kOpClickMap has the block form too but is exempt from the demand for options.
        if (row->form == OperandForm::BlockForm && opcode != kOpClickMap) checkChoice(s, line, slot, c);
        const NamedOperands* named = namedOperands(opcode);
        if (!named) return;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            if (c.texts[i].empty()) continue;
            // For kOpBgAnim a leading '!' is not part of the name: "!OP" is looked up as "OP".
            std::string text = opcode == kOpBgAnim && !c.texts[i].empty() && c.texts[i][0] == '!' ? c.texts[i].substr(1)
                                                                                                 : c.texts[i];
            // Words such as "OFF" count only for the commands whose table row lists them;
            // elsewhere they are looked up like any other name.
            if (text == named->none) continue;
            if (named->names == Names::ScriptAndLabel || named->names == Names::Label)
                checkJump(s, line, named->names, text);
            else
                checkName(s, line, named->names, text);
        }
    }

    // Labels of scenario scripts that no jump names and no definition file mentions.
    void reportLabelsNobodyReaches() {
        // Must run after all scripts have been walked, since a jump may come from any of them. The
        // findings are warnings and do not change the exit status by themselves.
        for (const SourceScript& s : in.scripts) {
            if (s.definitions) continue;
            for (size_t n = 0; n < s.image.labelNames.size(); ++n) {
                std::string label = upper(s.image.labelNames[n]);
                if (jumpedTo.count(s.name + ":" + label) || definitionWords.count(label)) continue;
                report(s, labelLine(s, n), false, "nothing jumps to the label " + kit::cp932ToUtf8(label));
            }
        }
    }

    // The source line of label n: the line of its label record.
    static int labelLine(const SourceScript& s, size_t n) {
        const std::vector<uint8_t>& code = s.image.code;
        // Uses the same record steps as walk. A label record holds its kind and then the label's
        // number in one byte, so the body must have at least 2 bytes.
        for (size_t pos = 0; pos + kRecordHeader < code.size(); pos += kRecordHeader + code[pos + 2])
            if (code[pos + 2] >= 2 && code[pos + 3] == kKindLabel && code[pos + 4] == n) return code[pos] | code[pos + 1] << 8;
        return -1;
    }

    // Gathers the words through which definition files may refer to labels. Any field that equals
    // a label's name counts as a mention, whatever the field is for, so the check leans towards
    // staying quiet.
    void collectDefinitionWords() {
        for (const SourceScript& s : in.scripts) {
            if (!s.definitions) continue;
            for (const std::string& text : s.image.texts)
                for (int k = 0;; ++k) {
                    // The present flag, not an empty word, ends the loop, so an empty field in the
                    // middle of a line does not hide those after it.
                    bool present = false;
                    std::string word(data::fieldView(text, k, &present));
                    if (!present) break;
                    // "SCRIPT.LABEL" (a scene replay of _view) names the label too.
                    definitionWords.insert(upper(word));
                    // The last dot decides: "A.B.C" adds the whole word and "C".
                    size_t dot = word.rfind('.');
                    if (dot != std::string::npos) definitionWords.insert(upper(word.substr(dot + 1)));
                }
        }
    }
};

}  // namespace

// Definition files give only their words and are not walked. Labels are reported in a separate
// step at the end, because a script late in the list can still jump to a label in an early one.
void checkScripts(CheckInput& input, std::vector<Finding>& findings) {
    Walker walker{input, findings, {}, {}, {}, {}};
    walker.collectDefinitionWords();
    for (const SourceScript& s : input.scripts)
        if (!s.definitions) walker.walk(s);
    walker.reportLabelsNobodyReaches();
}

}  // namespace tool
