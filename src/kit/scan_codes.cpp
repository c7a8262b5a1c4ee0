/*
 * Turns an SDL scancode or a key name from an input script into a DirectInput scan code. Both
 * look-ups search the same table, kKeys, from the top and take the first match; names are first
 * put in lower case and run through the table of other spellings. The two report failure
 * differently, 0 for an SDL scancode and -1 for a name, so callers cannot share one test for
 * equality. The tables are constant, and no call depends on an earlier one.
 */
#include "kit/scan_codes.h"

#include <SDL_scancode.h>

#include <cctype>

namespace kit {

namespace {

// One physical key in its three forms. A new key needs just one row here to work in both look-ups.
struct KeyEntry {
    // Has to be lower case, because scanCodeFromKeyName lowers its input before comparing; a
    // capital letter here would never match.
    const char* name;
    // Keys of the extended group have 0x80 added to the code of their plain partner: enter is 0x1C
    // and kpenter 0x1C + 0x80 = 0x9C, ctrl is 0x1D and rctrl 0x9D. No row uses 0, which leaves it
    // free to mean that no key was found.
    int32_t scanCode;
    // SDL numbers keys by its own scheme, so the two codes cannot be computed from each other and
    // each pair is written out.
    SDL_Scancode sdl;
};

// The standard DirectInput table. Names are what input scripts use.
constexpr KeyEntry kKeys[] = {
    {"escape", 0x01, SDL_SCANCODE_ESCAPE}, {"1", 0x02, SDL_SCANCODE_1}, {"2", 0x03, SDL_SCANCODE_2},
    {"3", 0x04, SDL_SCANCODE_3}, {"4", 0x05, SDL_SCANCODE_4}, {"5", 0x06, SDL_SCANCODE_5},
    {"6", 0x07, SDL_SCANCODE_6}, {"7", 0x08, SDL_SCANCODE_7}, {"8", 0x09, SDL_SCANCODE_8},
    {"9", 0x0A, SDL_SCANCODE_9}, {"0", 0x0B, SDL_SCANCODE_0}, {"minus", 0x0C, SDL_SCANCODE_MINUS},
    {"equals", 0x0D, SDL_SCANCODE_EQUALS}, {"backspace", 0x0E, SDL_SCANCODE_BACKSPACE},
    {"tab", 0x0F, SDL_SCANCODE_TAB}, {"q", 0x10, SDL_SCANCODE_Q}, {"w", 0x11, SDL_SCANCODE_W},
    {"e", 0x12, SDL_SCANCODE_E}, {"r", 0x13, SDL_SCANCODE_R}, {"t", 0x14, SDL_SCANCODE_T},
    {"y", 0x15, SDL_SCANCODE_Y}, {"u", 0x16, SDL_SCANCODE_U}, {"i", 0x17, SDL_SCANCODE_I},
    {"o", 0x18, SDL_SCANCODE_O}, {"p", 0x19, SDL_SCANCODE_P}, {"leftbracket", 0x1A, SDL_SCANCODE_LEFTBRACKET},
    {"rightbracket", 0x1B, SDL_SCANCODE_RIGHTBRACKET}, {"enter", 0x1C, SDL_SCANCODE_RETURN},
    {"ctrl", 0x1D, SDL_SCANCODE_LCTRL}, {"a", 0x1E, SDL_SCANCODE_A}, {"s", 0x1F, SDL_SCANCODE_S},
    {"d", 0x20, SDL_SCANCODE_D}, {"f", 0x21, SDL_SCANCODE_F}, {"g", 0x22, SDL_SCANCODE_G},
    {"h", 0x23, SDL_SCANCODE_H}, {"j", 0x24, SDL_SCANCODE_J}, {"k", 0x25, SDL_SCANCODE_K},
    {"l", 0x26, SDL_SCANCODE_L}, {"semicolon", 0x27, SDL_SCANCODE_SEMICOLON},
    {"apostrophe", 0x28, SDL_SCANCODE_APOSTROPHE}, {"grave", 0x29, SDL_SCANCODE_GRAVE},
    {"shift", 0x2A, SDL_SCANCODE_LSHIFT}, {"backslash", 0x2B, SDL_SCANCODE_BACKSLASH},
    {"z", 0x2C, SDL_SCANCODE_Z}, {"x", 0x2D, SDL_SCANCODE_X}, {"c", 0x2E, SDL_SCANCODE_C},
    {"v", 0x2F, SDL_SCANCODE_V}, {"b", 0x30, SDL_SCANCODE_B}, {"n", 0x31, SDL_SCANCODE_N},
    {"m", 0x32, SDL_SCANCODE_M}, {"comma", 0x33, SDL_SCANCODE_COMMA}, {"period", 0x34, SDL_SCANCODE_PERIOD},
    {"slash", 0x35, SDL_SCANCODE_SLASH}, {"rshift", 0x36, SDL_SCANCODE_RSHIFT},
    {"multiply", 0x37, SDL_SCANCODE_KP_MULTIPLY}, {"alt", 0x38, SDL_SCANCODE_LALT},
    {"space", 0x39, SDL_SCANCODE_SPACE}, {"capslock", 0x3A, SDL_SCANCODE_CAPSLOCK},
    {"f1", 0x3B, SDL_SCANCODE_F1}, {"f2", 0x3C, SDL_SCANCODE_F2}, {"f3", 0x3D, SDL_SCANCODE_F3},
    {"f4", 0x3E, SDL_SCANCODE_F4}, {"f5", 0x3F, SDL_SCANCODE_F5}, {"f6", 0x40, SDL_SCANCODE_F6},
    {"f7", 0x41, SDL_SCANCODE_F7}, {"f8", 0x42, SDL_SCANCODE_F8}, {"f9", 0x43, SDL_SCANCODE_F9},
    {"f10", 0x44, SDL_SCANCODE_F10}, {"numlock", 0x45, SDL_SCANCODE_NUMLOCKCLEAR},
    {"scrolllock", 0x46, SDL_SCANCODE_SCROLLLOCK}, {"kp7", 0x47, SDL_SCANCODE_KP_7},
    {"kp8", 0x48, SDL_SCANCODE_KP_8}, {"kp9", 0x49, SDL_SCANCODE_KP_9}, {"subtract", 0x4A, SDL_SCANCODE_KP_MINUS},
    {"kp4", 0x4B, SDL_SCANCODE_KP_4}, {"kp5", 0x4C, SDL_SCANCODE_KP_5}, {"kp6", 0x4D, SDL_SCANCODE_KP_6},
    {"add", 0x4E, SDL_SCANCODE_KP_PLUS}, {"kp1", 0x4F, SDL_SCANCODE_KP_1}, {"kp2", 0x50, SDL_SCANCODE_KP_2},
    {"kp3", 0x51, SDL_SCANCODE_KP_3}, {"kp0", 0x52, SDL_SCANCODE_KP_0}, {"decimal", 0x53, SDL_SCANCODE_KP_PERIOD},
    {"oem102", 0x56, SDL_SCANCODE_NONUSBACKSLASH}, {"f11", 0x57, SDL_SCANCODE_F11},
    {"f12", 0x58, SDL_SCANCODE_F12}, {"f13", 0x64, SDL_SCANCODE_F13}, {"f14", 0x65, SDL_SCANCODE_F14},
    {"f15", 0x66, SDL_SCANCODE_F15}, {"kana", 0x70, SDL_SCANCODE_INTERNATIONAL2},
    {"abntc1", 0x73, SDL_SCANCODE_INTERNATIONAL1}, {"convert", 0x79, SDL_SCANCODE_INTERNATIONAL4},
    {"noconvert", 0x7B, SDL_SCANCODE_INTERNATIONAL5}, {"yen", 0x7D, SDL_SCANCODE_INTERNATIONAL3},
    {"kpequals", 0x8D, SDL_SCANCODE_KP_EQUALS}, {"prevtrack", 0x90, SDL_SCANCODE_AUDIOPREV},
    {"kanji", 0x94, SDL_SCANCODE_LANG5}, {"stop", 0x95, SDL_SCANCODE_STOP},
    {"nexttrack", 0x99, SDL_SCANCODE_AUDIONEXT}, {"kpenter", 0x9C, SDL_SCANCODE_KP_ENTER},
    {"rctrl", 0x9D, SDL_SCANCODE_RCTRL}, {"mute", 0xA0, SDL_SCANCODE_AUDIOMUTE},
    {"calculator", 0xA1, SDL_SCANCODE_CALCULATOR}, {"playpause", 0xA2, SDL_SCANCODE_AUDIOPLAY},
    {"mediastop", 0xA4, SDL_SCANCODE_AUDIOSTOP}, {"volumedown", 0xAE, SDL_SCANCODE_VOLUMEDOWN},
    {"volumeup", 0xB0, SDL_SCANCODE_VOLUMEUP}, {"webhome", 0xB2, SDL_SCANCODE_AC_HOME},
    {"kpcomma", 0xB3, SDL_SCANCODE_KP_COMMA}, {"divide", 0xB5, SDL_SCANCODE_KP_DIVIDE},
    {"sysrq", 0xB7, SDL_SCANCODE_SYSREQ}, {"ralt", 0xB8, SDL_SCANCODE_RALT}, {"pause", 0xC5, SDL_SCANCODE_PAUSE},
    {"home", 0xC7, SDL_SCANCODE_HOME}, {"up", 0xC8, SDL_SCANCODE_UP}, {"pageup", 0xC9, SDL_SCANCODE_PAGEUP},
    {"left", 0xCB, SDL_SCANCODE_LEFT}, {"right", 0xCD, SDL_SCANCODE_RIGHT}, {"end", 0xCF, SDL_SCANCODE_END},
    {"down", 0xD0, SDL_SCANCODE_DOWN}, {"pagedown", 0xD1, SDL_SCANCODE_PAGEDOWN},
    {"insert", 0xD2, SDL_SCANCODE_INSERT}, {"delete", 0xD3, SDL_SCANCODE_DELETE},
    {"lwin", 0xDB, SDL_SCANCODE_LGUI}, {"rwin", 0xDC, SDL_SCANCODE_RGUI}, {"apps", 0xDD, SDL_SCANCODE_APPLICATION},
    {"power", 0xDE, SDL_SCANCODE_POWER}, {"sleep", 0xDF, SDL_SCANCODE_SLEEP},
    {"websearch", 0xE5, SDL_SCANCODE_AC_SEARCH}, {"webfavorites", 0xE6, SDL_SCANCODE_AC_BOOKMARKS},
    {"webrefresh", 0xE7, SDL_SCANCODE_AC_REFRESH}, {"webstop", 0xE8, SDL_SCANCODE_AC_STOP},
    {"webforward", 0xE9, SDL_SCANCODE_AC_FORWARD}, {"webback", 0xEA, SDL_SCANCODE_AC_BACK},
    {"mycomputer", 0xEB, SDL_SCANCODE_COMPUTER}, {"mail", 0xEC, SDL_SCANCODE_MAIL},
    {"mediaselect", 0xED, SDL_SCANCODE_MEDIASELECT},
};

// Other spellings accepted in input scripts.
struct Alias {
    // Both spellings are lower case, for the same reason as the names in kKeys.
    const char* name;
    // Must be spelled exactly as a name in kKeys, or the alias ends as an unknown key.
    const char* canonical;
};
// The plain names ctrl, shift and alt stand for the left-hand keys, so lctrl, lshift and lalt lead
// to them; the right-hand keys have their own rows in kKeys.
constexpr Alias kAliases[] = {
    {"esc", "escape"},   {"return", "enter"},  {"lctrl", "ctrl"},     {"control", "ctrl"},
    {"lshift", "shift"}, {"lalt", "alt"},      {"pgup", "pageup"},    {"pgdn", "pagedown"},
    {"bs", "backspace"}, {"del", "delete"},    {"numpadenter", "kpenter"},
};

}  // namespace

int32_t scanCodeFromSdl(int32_t sdlScancode) {
    // The parameter is a plain integer, so a value that SDL does not define simply matches no row.
    for (const KeyEntry& k : kKeys)
        if (k.sdl == sdlScancode) return k.scanCode;
    // The window backend stores a key state only for codes above 0, so a key without a row leaves
    // the key states alone.
    return 0;
}

int32_t scanCodeFromKeyName(const std::string& name) {
    std::string lower;
    // std::tolower is undefined for negative values other than EOF, and a plain char can be
    // negative for non-ASCII bytes, hence the cast to unsigned char first.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The spelling is replaced before the main search: "Esc" becomes "esc", then "escape", and
    // finds 0x01. The loop runs on after a match, which changes nothing as no canonical name is
    // itself listed as an alias.
    for (const Alias& a : kAliases)
        if (lower == a.name) lower = a.canonical;
    for (const KeyEntry& k : kKeys)
        if (lower == k.name) return k.scanCode;
    // The whole name has to match, so an empty name or one with spaces around it also ends here.
    return -1;
}

}  // namespace kit
