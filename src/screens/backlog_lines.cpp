/*
 * Turns recorded pages into the lines a scrolling view shows, and converts between scroll
 * positions, line indexes and thumb offsets. buildBacklogLines strips a page's tags, then
 * wrapBacklogText cuts the rest at line breaks and after that by byte width. Text is walked in
 * steps of one or two bytes, because a lead byte and its trail byte must stay together. Positions
 * count from the bottom starting at 1, while line indexes count from the top starting at 0.
 * Nothing is kept between calls.
 */
#include "screens/backlog_lines.h"

#include <algorithm>

#include "data/definition_text.h"
#include "text/message_window.h"

namespace screens {

namespace {

// A lead byte at the very end counts as one byte, so stepping by the result never passes the end
// of the text.
size_t characterBytes(const std::string& text, size_t at) {
    return data::isLeadByte(uint8_t(text[at])) && at + 1 < text.size() ? 2 : 1;
}

bool staysOnLine(const std::string& text, size_t at) {
    if (at + 1 >= text.size() || !data::isLeadByte(uint8_t(text[at]))) return false;
    return text::noLineStart((uint32_t(uint8_t(text[at])) << 8) | uint8_t(text[at + 1]));
}

// One piece without line breaks, cut into lines of at most wrapBytes bytes.
void wrapPiece(const std::string& piece, size_t wrapBytes, std::vector<BacklogLine>& out) {
    size_t start = 0;
    // The body runs once even for an empty piece, which keeps an empty line of the text as an
    // empty display line.
    do {
        size_t cut = start;
        while (cut < piece.size()) {
            size_t next = cut + characterBytes(piece, cut);
            if (next - start > wrapBytes) break;
            cut = next;
        }
        // The line may grow one character past the limit: with 4 bytes allowed it can hold 6. Only
        // one is pulled in, so a second such character does begin the next line.
        if (cut < piece.size() && staysOnLine(piece, cut)) cut += 2;
        out.push_back(BacklogLine{piece.substr(start, cut - start), false, {}});
        start = cut;
    } while (start < piece.size());
}

}  // namespace

int32_t backlogWrapBytes(int32_t textWidth, int32_t fontSize) {
    if (fontSize <= 0) return 2;
    return std::max<int32_t>(2, textWidth / fontSize * 2 - 2);
}

std::string withoutBacklogTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = characterBytes(text, i);
        if (n == 1 && text[i] == '[') {
            size_t close = text.find(']', i + 1);
            if (close == std::string::npos) break;
            i = close + 1;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

void wrapBacklogText(const std::string& text, int32_t wrapBytes, std::vector<BacklogLine>& out) {
    size_t width = size_t(std::max<int32_t>(wrapBytes, 2));
    size_t start = 0;
    for (;;) {
        // A "\n" is never the trail byte of a two-byte character, so a plain search finds the breaks.
        size_t end = text.find('\n', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty() && piece.back() == '\r') piece.pop_back();
        wrapPiece(piece, width, out);
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

std::vector<BacklogLine> buildBacklogLines(const std::vector<BacklogPage>& pages, int32_t blankLines,
                                           int32_t wrapBytes) {
    std::vector<BacklogLine> lines;
    lines.reserve(pages.size() * size_t(4 + std::max(blankLines, 0)));
    for (const BacklogPage& page : pages) {
        for (int32_t i = 0; i < blankLines; ++i) lines.emplace_back();
        std::vector<std::string> fields = data::splitText(page.speakerAndVoices, ',');
        bool hasVoices = std::any_of(fields.begin() + std::min<size_t>(1, fields.size()), fields.end(),
                                     [](const std::string& f) { return !f.empty(); });
        if ((!fields.empty() && !fields[0].empty()) || hasVoices) {
            BacklogLine header{fields.empty() ? std::string() : fields[0], true, {}};
            for (size_t i = 1; i < fields.size(); ++i)
                if (!fields[i].empty()) header.voices.push_back(fields[i]);
            lines.push_back(std::move(header));
        }
        wrapBacklogText(withoutBacklogTags(page.pageText), wrapBytes, lines);
    }
    return lines;
}

int32_t backlogFirstLine(int32_t total, int32_t visible, int32_t position) {
    return std::max<int32_t>(0, total - visible - position + 1);
}

int32_t backlogLastPosition(int32_t total, int32_t visible) { return std::max<int32_t>(1, total - visible + 1); }

int32_t backlogThumbOffset(int32_t total, int32_t visible, int32_t first, int32_t travel) {
    if (total <= visible) return 0;
    return int32_t(int64_t(travel) * first / (total - visible));
}

// With 50 lines, 10 visible and a travel of 200, t = 100 gives 41 * 100 / 200 + 1 = 21. At t = 0
// the sum is 42, which the clamp brings back to the last position, 41.
int32_t backlogDragPosition(int32_t total, int32_t visible, int32_t t, int32_t travel) {
    if (travel <= 0) return 1;
    t = std::clamp(t, 0, travel);
    int64_t position = int64_t(total - visible + 1) * (travel - t) / travel + 1;
    return int32_t(std::clamp<int64_t>(position, 1, backlogLastPosition(total, visible)));
}

}  // namespace screens
