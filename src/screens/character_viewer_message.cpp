// The character viewer's message window: its name and lines come from a text
// file the player writes beside the game ("メッセージ.txt"), read again
// whenever its time stamp changes. The file is the player's, not the game's:
// it is read in bounds, and what it holds is shown, never obeyed.
#include <algorithm>
#include <filesystem>

#include "data/definition_text.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "kit/files.h"
#include "kit/render.h"
#include "kit/text_encoding.h"
#include "screens/character_viewer.h"
#include "screens/gallery_parts.h"
#include "script/s_bank.h"
#include "text/glyph_draw.h"
#include "text/message_window.h"

namespace screens {

namespace {

constexpr char kMessageFile[] = "メッセージ.txt";       // UTF-8, as the file system names it
constexpr size_t kMessageFileLimit = 64 * 1024;         // far more than a window shows
constexpr uint32_t kDefaultColour = 0xFFFFFFFFu;        // the window's own text colour
const char* const kExplanation[] = {
    "インストールフォルダに以下のファイルを作成すると",
    "『メッセージ．ＴＸＴ 』（拡張子は半角）",
    "その内容が表示されます。",
};
constexpr char kExplanationName[] = "メッセージ機能の説明";
constexpr char kBlankName[] = "　";

std::string cp932(const char* utf8) { return kit::utf8ToCp932(utf8); }

void report(Engine& e, const std::string& utf8) {
    engine::reportScriptError(e, engine::kErrorKindPlain, kit::utf8ToCp932(utf8));
}

// The file's path, found without regard to the case of its extension.
std::string messageFilePath(const Engine& e) {
    std::string folder = messageFileFolder(e);
    std::error_code ignored;
    for (const char* name : {kMessageFile, "メッセージ.TXT"}) {
        std::string path = folder + "/" + name;
        if (std::filesystem::is_regular_file(path, ignored)) return path;
    }
    return folder + "/" + kMessageFile;
}

int64_t timeStamp(const std::string& path) {
    std::error_code error;
    auto t = std::filesystem::last_write_time(path, error);
    if (error) return 0;
    return int64_t(t.time_since_epoch().count());
}

void drawName(Engine& e, const std::string& name) {
    text::WindowPicture& p = e.characterViewer.nameImage;
    kit::Image* image = kit::imageAt(e.kit.images, p.image);
    if (!image) return;
    std::fill(image->pixels.begin(), image->pixels.end(), 0u);
    if (!name.empty()) {
        int32_t pitch = textPitch(e);
        int32_t x = e.settings.centredNames ? p.width / 2 - int32_t(name.size()) * pitch / 4 - pitch / 2 : 0;
        text::drawStringInTextColour(e, name, pitch, x, 0, *image);
    }
    kit::kitDeleteDrawable(e.kit, p.drawable);
    p.drawable = kit::kitMakeDrawable(e.kit, p.image);
}

void showExplanation(Engine& e) {
    CharacterViewerState& s = e.characterViewer;
    s.messageLines.clear();
    text::showNamePlate(e, cp932(kExplanationName), kDefaultColour);
    for (const char* line : kExplanation) s.messageLines.push_back(cp932(line));
    drawName(e, cp932(kExplanationName));
    text::restorePage(e, s.messageLines, kDefaultColour);
    s.messageStamp = 0;
}

// Reads at most the size limit of the file; false when it cannot be read.
bool readMessageFile(Engine& e, const std::string& path, std::string& bytes) {
    int64_t size = kit::fileSize(path);
    if (size < 0) return false;
    size_t wanted = std::min<size_t>(size_t(size), kMessageFileLimit);
    bytes.assign(wanted, '\0');
    if (wanted > 0 && !kit::readFileAt(path, 0, reinterpret_cast<uint8_t*>(bytes.data()), wanted)) return false;
    if (size_t(size) > kMessageFileLimit)
        report(e, std::string(kMessageFile) + ": " + std::to_string(size) + " bytes; the first " +
                      std::to_string(kMessageFileLimit) + " are read");
    return true;
}

void showFile(Engine& e, const std::string& path) {
    CharacterViewerState& s = e.characterViewer;
    std::string bytes;
    if (!readMessageFile(e, path, bytes)) {
        report(e, std::string(kMessageFile) + " cannot be read");
        showExplanation(e);
        return;
    }
    std::vector<std::string> problems;
    s.messageLines = messageFileLines(bytes, problems);
    for (const std::string& p : problems) report(e, std::string(kMessageFile) + ": " + p);
    if (s.messageLines.empty()) {
        text::showNamePlate(e, kit::utf8ToCp932(kBlankName), kDefaultColour);
        drawName(e, {});
        text::restorePage(e, {}, kDefaultColour);
        return;
    }
    std::string name = s.messageLines.front().empty() ? cp932(kBlankName) : s.messageLines.front();
    drawName(e, name);
    s.messageLines.erase(s.messageLines.begin());
    text::restorePage(e, s.messageLines, kDefaultColour);
}

// Brackets would start the window's tags: the player's text shows them as
// the full-width brackets instead.
void appendShown(std::string& line, char c) {
    if (c == '[') line += "\x81\x6D";
    else if (c == ']') line += "\x81\x6E";
    else line += c;
}

bool trailByte(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

}  // namespace

std::string messageFileFolder(const Engine& e) {
    // Saves in the game's own "save" folder: the file stands in the game
    // folder. Otherwise beside the user's save folder for this game.
    std::filesystem::path save(e.saves.saveFolder);
    if (save.empty() || save.is_relative()) return ".";
    return save.parent_path().string();
}

std::vector<std::string> messageFileLines(const std::string& raw, std::vector<std::string>& problems) {
    std::string bytes = raw;
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    size_t nuls = size_t(std::count(bytes.begin(), bytes.end(), '\0'));
    if (nuls > 0) {
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
        problems.push_back(std::to_string(nuls) + " NUL bytes left out");
    }
    // A file saved as UTF-8 (with letters beyond ASCII) is taken as such.
    bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) < 0x80; });
    if (!ascii && kit::isValidUtf8(bytes)) bytes = kit::utf8ToCp932(bytes);
    std::vector<std::string> lines;
    std::string line;
    int32_t broken = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t b = uint8_t(bytes[i]);
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        if (b == '\r') continue;
        if (data::isLeadByte(b)) {
            if (i + 1 < bytes.size() && trailByte(uint8_t(bytes[i + 1]))) {
                line += bytes[i];
                line += bytes[++i];
            } else {
                ++broken;
            }
            continue;
        }
        appendShown(line, char(b));
    }
    if (!line.empty()) lines.push_back(line);
    if (broken > 0) problems.push_back(std::to_string(broken) + " broken double-byte characters left out");
    return lines;
}

void runMessageFeature(Engine& e, bool first) {
    CharacterViewerState& s = e.characterViewer;
    std::string path = messageFilePath(e);
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) {
        int64_t stamp = timeStamp(path);
        if (!first && stamp == s.messageStamp) return;
        s.messageStamp = std::max<int64_t>(stamp, 1);
        showFile(e, path);
        return;
    }
    if (first || s.messageStamp != 0) showExplanation(e);
}

}  // namespace screens
