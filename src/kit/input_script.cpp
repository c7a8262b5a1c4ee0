/*
 * Turns script text into a list of input events in frame order. parseInputScript splits the text
 * into lines, skips blank ones and # comments, and gives the rest to parseLine, which reads the
 * frame and the verb and then checks the arguments that this verb takes. The first malformed line
 * ends the parse with its number and reason.
 */
#include "kit/input_script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "kit/scan_codes.h"

namespace kit {

namespace {

// The whole string must be a decimal number: "12x" stops at the x and is refused. On failure out
// keeps its old value.
bool parseInt(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

struct VerbName {
    const char* name;
    InputVerb verb;
};
// Names are matched exactly, so "Click" is unknown. A new verb needs an entry here and a case in
// parseLine's switch.
constexpr VerbName kVerbs[] = {
    {"click", InputVerb::Click},     {"rclick", InputVerb::RightClick}, {"move", InputVerb::Move},
    {"wheel", InputVerb::Wheel},     {"key", InputVerb::Key},           {"keydown", InputVerb::KeyDown},
    {"keyup", InputVerb::KeyUp},     {"text", InputVerb::Text},         {"drop", InputVerb::Drop},
    {"close", InputVerb::Close},     {"press", InputVerb::Press},       {"release", InputVerb::Release},     {"wmove", InputVerb::WindowMove}, {"wclick", InputVerb::WindowClick},
    {"wrclick", InputVerb::WindowRightClick}, {"wsize", InputVerb::WindowSize},
};

// Parses one non-empty line; false with the reason in why.
bool parseLine(const std::string& line, InputEvent& event, std::string& why) {
    std::istringstream in(line);
    std::string frameText, verbText;
    in >> frameText >> verbText;
    if (!parseInt(frameText, event.frame) || event.frame < 0) {
        why = "a frame number must come first";
        return false;
    }
    bool known = false;
    for (const VerbName& v : kVerbs)
        if (verbText == v.name) {
            event.verb = v.verb;
            known = true;
        }
    if (!known) {
        why = "unknown event \"" + verbText + "\"";
        return false;
    }
    std::string rest;
    std::getline(in, rest);
    // Only leading blanks go; inner and trailing ones belong to the typed text or the path. "5
    // text  a b" yields "a b".
    size_t a = rest.find_first_not_of(" \t");
    rest = a == std::string::npos ? std::string() : rest.substr(a);
    std::istringstream args(rest);
    std::string a1, a2, extra;
    switch (event.verb) {
    case InputVerb::Click:
    case InputVerb::RightClick:
    case InputVerb::Move:
    case InputVerb::Press:
    case InputVerb::Release:
    case InputVerb::WindowMove:
    case InputVerb::WindowClick:
    case InputVerb::WindowRightClick:
        // A third word lands in extra and refuses the line, and a missing number leaves an empty
        // string that parseInt refuses. Negative coordinates pass.
        args >> a1 >> a2 >> extra;
        if (!parseInt(a1, event.x) || !parseInt(a2, event.y) || !extra.empty()) {
            why = "expected two numbers X Y";
            return false;
        }
        return true;
    case InputVerb::WindowSize:
        args >> a1 >> a2 >> extra;
        if (!parseInt(a1, event.x) || !parseInt(a2, event.y) || !extra.empty() || event.x <= 0 || event.y <= 0) {
            why = "expected a width and a height above 0";
            return false;
        }
        return true;
    case InputVerb::Wheel:
        args >> a1 >> extra;
        if (!parseInt(a1, event.x) || !extra.empty()) {
            why = "expected a number of notches";
            return false;
        }
        return true;
    case InputVerb::Key:
    case InputVerb::KeyDown:
    case InputVerb::KeyUp:
        args >> a1 >> extra;
        if (!extra.empty() || a1.empty()) {
            why = "expected one key name or scan code";
            return false;
        }
        // event.scanCode later indexes the key states, so an unknown key must stop here instead of
        // passing on -1.
        event.scanCode = scanCodeFromName(a1);
        if (event.scanCode < 0) {
            why = "unknown key \"" + a1 + "\"";
            return false;
        }
        return true;
    case InputVerb::Text:
    case InputVerb::Drop:
        if (rest.empty()) {
            why = event.verb == InputVerb::Drop ? "expected a path" : "expected text";
            return false;
        }
        event.text = rest;
        return true;
    case InputVerb::Close:
        if (!rest.empty()) {
            why = "close takes no arguments";
            return false;
        }
        return true;
    }
    // Every verb returns inside the switch; this covers a value outside the enum.
    return false;
}

}  // namespace

int32_t scanCodeFromName(const std::string& name) {
    int32_t code = 0;
    // Numbers win over names: "1" means scan code 1, not the key labelled 1. A number outside 0 to
    // 255 gives -1 without being tried as a name.
    if (parseInt(name, code)) return code >= 0 && code < 256 ? code : -1;
    return scanCodeFromKeyName(name);
}

bool parseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& error) {
    // After a failure, events holds what was read before the bad line, not yet sorted.
    events.clear();
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // getline leaves the carriage return of a CRLF line, which would otherwise become part of
        // a typed text or a dropped path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        InputEvent event;
        std::string why;
        if (!parseLine(line.substr(first), event, why)) {
            // Skipped lines are counted too, so the number matches what an editor shows.
            error = "line " + std::to_string(lineNumber) + ": " + why + ": " + line;
            return false;
        }
        events.push_back(std::move(event));
    }
    // Events are applied in frame order; lines of the same frame keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

}  // namespace kit
