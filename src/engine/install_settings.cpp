/*
 * Turns the configuration block and two sections of the settings store into one InstallSettings,
 * then seeds script variables in the G and S banks from it. Many fields are copied by loops over
 * constant tables that pair a field id with a pointer to member. readInstallSettings sets the
 * order: the engine key can change the directory, the configuration file is read next, and the
 * game key follows because its section name and several fallbacks come from that file. The
 * rederive functions work from the finished settings and the banks, so they belong after the load.
 */
#include "engine/install_settings.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "kit/files.h"
#include "kit/settings_store.h"
#include "screens/player_names.h"
#include "script/g_bank.h"
#include "script/s_bank.h"

namespace engine {

namespace {

using Id = data::ConfigFieldId;
using data::fieldText;
using data::fieldValue;

// Indexed by the ScreenSizePreset value, so 0 is a real choice (640 x 480) and not "no preset". A
// preset of 4 or more selects nothing here.
constexpr int32_t kPresetSizes[4][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}};
constexpr int32_t kDefaultAutoSpeed = 127;   // G69 when the byte is 0
constexpr int32_t kDefaultRubySize = 10;     // ruby glyph size and raise when the byte is 0
constexpr int32_t kDefaultRubyRaise = 7;
constexpr int32_t kDefaultSlotColumns = 2;
constexpr int32_t kDefaultSlotRows = 5;
constexpr int32_t kDefaultSavePages = 10;
constexpr int32_t kOpaque = 255;             // the default sprite opacity

// The plain number fields, taken as they are.
struct NumberField {
    Id id;
    // A pointer to member lets one loop in applyConfigBlock store every row. The target must be an
    // int32_t; narrower or array members are read by other helpers.
    int32_t InstallSettings::*value;
};

// The rows don't depend on each other, so their order is free. Some results feed later steps:
// standardPositionsMode decides how the standard positions are read, and the default screen mode
// and sound values become fallbacks in readGameKey.
constexpr NumberField kNumberFields[] = {
    {Id::FontType, &InstallSettings::fontType},
    {Id::PreferMeiryo, &InstallSettings::preferMeiryo},
    {Id::MessageFontSize, &InstallSettings::configFontSize},
    {Id::Indent, &InstallSettings::indent},
    {Id::DerivedCounts, &InstallSettings::derivedCounts},
    {Id::TextMode, &InstallSettings::textMode},
    {Id::CentredNames, &InstallSettings::centredNames},
    {Id::NameBracketMode, &InstallSettings::nameBracketMode},
    {Id::WindowSizeMode, &InstallSettings::windowSizeMode},
    {Id::SpriteAnchorMode, &InstallSettings::spriteAnchorMode},
    {Id::SpriteAnchorPercent, &InstallSettings::spriteAnchorPercent},
    {Id::SpriteAnchorOffset, &InstallSettings::spriteAnchorOffset},
    {Id::FaceAnchorX, &InstallSettings::faceAnchorX},
    {Id::FaceAnchorY, &InstallSettings::faceAnchorY},
    {Id::FaceBaseX, &InstallSettings::faceBaseX},
    {Id::FaceBaseY, &InstallSettings::faceBaseY},
    {Id::FaceNarrowsText, &InstallSettings::faceNarrowsText},
    {Id::ClickIconPingPong, &InstallSettings::clickIconPingPong},
    {Id::ClickIconFrames, &InstallSettings::clickIconFrames},
    {Id::ClickIconDelay, &InstallSettings::clickIconDelay},
    {Id::NameInsideText, &InstallSettings::nameInsideText},
    {Id::RightClickSubMode, &InstallSettings::rightClickSubMode},
    {Id::ConfigScreenOption, &InstallSettings::configScreenOption},
    {Id::HeartBitmap, &InstallSettings::heartBitmap},
    {Id::VolumeLayout, &InstallSettings::volumeLayout},
    {Id::ReplayQuickButtons, &InstallSettings::replayQuickButtons},
    {Id::QuickButtonZoom, &InstallSettings::quickButtonZoom},
    {Id::QuickButtonScreenRelative, &InstallSettings::quickButtonScreenRelative},
    {Id::StandardPositionsMode, &InstallSettings::standardPositionsMode},
    {Id::SoundOption, &InstallSettings::soundOption},
    {Id::SlotWidth, &InstallSettings::slotWidth},
    {Id::SlotHeight, &InstallSettings::slotHeight},
    {Id::SlotOriginX, &InstallSettings::slotOriginX},
    {Id::SlotOriginY, &InstallSettings::slotOriginY},
    {Id::SlotStepX, &InstallSettings::slotStepX},
    {Id::SlotStepY, &InstallSettings::slotStepY},
    {Id::SlotTextX, &InstallSettings::slotTextX},
    {Id::SlotTextY, &InstallSettings::slotTextY},
    {Id::PageButtonWidth, &InstallSettings::pageButtonWidth},
    {Id::PageButtonHeight, &InstallSettings::pageButtonHeight},
    {Id::PageButtonX, &InstallSettings::pageButtonX},
    {Id::PageButtonY, &InstallSettings::pageButtonY},
    {Id::PageButtonStepX, &InstallSettings::pageButtonStepX},
    {Id::PageButtonStepY, &InstallSettings::pageButtonStepY},
    {Id::ThumbInSlot, &InstallSettings::thumbInSlot},
    {Id::ThumbWidth, &InstallSettings::thumbWidth},
    {Id::ThumbHeight, &InstallSettings::thumbHeight},
    {Id::ThumbX, &InstallSettings::thumbX},
    {Id::ThumbY, &InstallSettings::thumbY},
    {Id::AutoSavePage, &InstallSettings::autoSavePage},
    {Id::QuickSavePage, &InstallSettings::quickSavePage},
    {Id::SlotColumnMajor, &InstallSettings::slotColumnMajor},
    {Id::CommentWrap, &InstallSettings::commentWrap},
    {Id::CommentLinePitch, &InstallSettings::commentLinePitch},
    {Id::PanelYesOffsetX, &InstallSettings::panelYesOffsetX},
    {Id::PanelYesOffsetY, &InstallSettings::panelYesOffsetY},
    {Id::PanelNoOffsetX, &InstallSettings::panelNoOffsetX},
    {Id::PanelNoOffsetY, &InstallSettings::panelNoOffsetY},
    {Id::ChoiceListValue, &InstallSettings::choiceListValue},
    {Id::PanelTextTop, &InstallSettings::panelTextTop},
    {Id::DefaultScreenMode, &InstallSettings::defaultScreenMode},
    {Id::DefaultSoundGlobal, &InstallSettings::defaultSoundGlobal},
    {Id::CommentX, &InstallSettings::commentX},
    {Id::CommentY, &InstallSettings::commentY},
    {Id::DateX, &InstallSettings::dateX},
    {Id::DateY, &InstallSettings::dateY},
    {Id::TimeX, &InstallSettings::timeX},
    {Id::TimeY, &InstallSettings::timeY},
    {Id::CommentTextSize, &InstallSettings::commentTextSize},
    {Id::DateTextSize, &InstallSettings::dateTextSize},
    {Id::LatestMarkX, &InstallSettings::latestMarkX},
    {Id::LatestMarkY, &InstallSettings::latestMarkY},
    {Id::BacklogOption, &InstallSettings::backlogOption},
    {Id::ChoiceCentreY, &InstallSettings::choiceCentreY},
    {Id::ChoiceLeftX, &InstallSettings::choiceLeftX},
    {Id::ChoiceGap, &InstallSettings::choiceGap},
};

// Fields whose zero byte stands for a default.
struct DefaultedField {
    Id id;
    int32_t InstallSettings::*value;
    // Stored in place of a zero only; other values pass unchanged. A RubySize of 0 gives size 10
    // and raise 7, while 12 gives 12 for both.
    int32_t whenZero;
};

constexpr DefaultedField kDefaultedFields[] = {
    {Id::RubySize, &InstallSettings::rubySize, kDefaultRubySize},
    {Id::RubySize, &InstallSettings::rubyRaise, kDefaultRubyRaise},   // one byte gives both
    {Id::SlotColumns, &InstallSettings::slotColumns, kDefaultSlotColumns},
    {Id::SlotRows, &InstallSettings::slotRows, kDefaultSlotRows},
    {Id::SavePages, &InstallSettings::savePages, kDefaultSavePages},
    {Id::DefaultAutoSpeed, &InstallSettings::defaultAutoSpeed, kDefaultAutoSpeed},
    {Id::DefaultTextSpeed, &InstallSettings::defaultTextSpeed, kDefaultTextSpeed},
};

// The rectangles of the save and load screens.
struct RectField {
    Id id;
    LayoutRect InstallSettings::*rect;
};

// These rectangles stand outside the numbered layout table and keep the defined flag just as
// readRect sets it.
constexpr RectField kRectFields[] = {
    {Id::CloseButtonRect, &InstallSettings::closeButtonRect},
    {Id::DeleteButtonRect, &InstallSettings::deleteButtonRect},
    {Id::CopyButtonRect, &InstallSettings::copyButtonRect},
    {Id::MoveButtonRect, &InstallSettings::moveButtonRect},
    {Id::PrevPageButtonRect, &InstallSettings::prevPageButtonRect},
    {Id::NextPageButtonRect, &InstallSettings::nextPageButtonRect},
    {Id::ToSaveButtonRect, &InstallSettings::toSaveButtonRect},
    {Id::ToLoadButtonRect, &InstallSettings::toLoadButtonRect},
};

// How an entry of the layout table counts as defined.
enum class Defined : uint8_t {
    AllPositive,     // all four corners above zero
    ByOwnX,          // the x of its first corner is not zero
    ByPairX,         // entries come in pairs that follow the x of the pair's first entry
    ByName,          // all positive and a name given
    ByGroupVariable, // all positive and its group names a variable
};

// One configuration field holding a run of rectangles, with the rule that decides which of them
// count. The number of rectangles and the first entry number come from the field's own ConfigRow.
struct LayoutRows {
    Id id;   // the entry numbers are the row's numbers
    Defined defined;
};

constexpr LayoutRows kLayoutRows[] = {
    {Id::Layout72, Defined::AllPositive},        {Id::Layout230, Defined::ByOwnX},
    {Id::Layouts0To31, Defined::AllPositive},    {Id::Layout71, Defined::AllPositive},
    {Id::NamedLayouts, Defined::ByName},         {Id::LayoutGroup0, Defined::ByGroupVariable},
    {Id::LayoutGroup1, Defined::ByGroupVariable}, {Id::LayoutGroup2, Defined::ByGroupVariable},
    {Id::LayoutGroup3, Defined::ByGroupVariable}, {Id::Layouts82To88, Defined::AllPositive},
    {Id::Layouts64To70, Defined::AllPositive},   {Id::Layouts73To81, Defined::AllPositive},
    {Id::Layout228, Defined::ByOwnX},            {Id::Layout229, Defined::ByOwnX},
    {Id::Layouts231To234, Defined::ByPairX},
};

constexpr int kLayoutGroups = 4;
// The loop that fills layoutGroupVariable runs kLayoutGroups times, so the field must hold exactly
// that many repetitions.
static_assert(data::configRow(Id::LayoutGroupVariable).repeat == kLayoutGroups);
// readLayoutTable gets a group's index by subtracting the LayoutGroup0 id. An id slipped in
// between the group ids would shift that index, and this stops the build instead.
static_assert(int(Id::LayoutGroup3) - int(Id::LayoutGroup0) + 1 == kLayoutGroups);

// Reads elements 0 to 3 as x1, y1, x2, y2. The flag needs all four above zero, so 0, 0, 100, 50 is
// kept with its numbers but marked undefined. Callers with another rule overwrite the flag
// afterwards.
LayoutRect readRect(const ConfigBlock& b, Id id, int repetition = 0) {
    LayoutRect r;
    r.x1 = fieldValue(b, id, 0, repetition);
    r.y1 = fieldValue(b, id, 1, repetition);
    r.x2 = fieldValue(b, id, 2, repetition);
    r.y2 = fieldValue(b, id, 3, repetition);
    r.defined = r.x1 > 0 && r.y1 > 0 && r.x2 > 0 && r.y2 > 0;
    return r;
}

// The array's own length sets how many elements are read, so it must match the field's count in
// the configuration table. Each value is narrowed to the element type, which decides whether high
// 16-bit values end up negative.
template <typename T, size_t N>
void readElements(const ConfigBlock& b, Id id, std::array<T, N>& out) {
    for (size_t i = 0; i < N; ++i) out[i] = static_cast<T>(fieldValue(b, id, int(i)));
}

// The 16-bit elements of a geometry field, in the order their struct names them.
using WL = WindowLayout;
// Position in this list is the element number in the block: the third pointer receives element 2.
// Reordering it moves values into the wrong members without any build error, since the members
// share one type.
constexpr int32_t WL::*kWindowLayoutFields[] = {
    &WL::pitch, &WL::linePitch, &WL::perLine, &WL::lines, &WL::pictureWidth, &WL::pictureHeight,
    &WL::windowX, &WL::windowY, &WL::textWidth, &WL::textHeight, &WL::textX, &WL::textY,
};
// Both window fields are read through the same list, so both must have as many elements as it has
// pointers.
static_assert(std::size(kWindowLayoutFields) == fieldCount(Id::MessageWindowGeometry));
static_assert(std::size(kWindowLayoutFields) == fieldCount(Id::NameFaceWindowGeometry));

using NP = NamePlateLayout;
// Element order again: window, plate, name size, then text offset, each as a horizontal and a
// vertical value.
constexpr int32_t NP::*kNamePlateFields[] = {
    &NP::windowX, &NP::windowY, &NP::plateX, &NP::plateY, &NP::nameWidth, &NP::nameHeight, &NP::nameTextX, &NP::nameTextY,
};
static_assert(std::size(kNamePlateFields) == fieldCount(Id::WindowPositions));

using BL = BacklogLayout;
// Fourteen elements in block order. The vertical and horizontal values do not alternate
// throughout, so check each neighbour before inserting or moving a pointer.
constexpr int32_t BL::*kBacklogFields[] = {
    &BL::frameX, &BL::frameY, &BL::thumbTop, &BL::thumbTravel, &BL::thumbX, &BL::upButtonY, &BL::downButtonY,
    &BL::buttonsX, &BL::textWidth, &BL::textHeight, &BL::textX, &BL::textY, &BL::lineHeight, &BL::voiceButtonX,
};
static_assert(std::size(kBacklogFields) == fieldCount(Id::BacklogGeometry));

// Each button takes two elements, x and then y, so the field must hold twice as many elements as
// there are positions.
static_assert(std::tuple_size_v<decltype(InstallSettings::quickButtonPositions)> * 2 ==
              fieldCount(Id::QuickButtonPositions));

// Count is deduced from the pointer list, which keeps the loop and the list the same length. The
// int16_t cast restores the sign of a 16-bit value: 65526 becomes -10, so offsets can point left
// or up.
template <typename S, size_t Count>
void readGeometry(const ConfigBlock& b, Id id, S& out, int32_t S::* const (&fields)[Count]) {
    for (size_t i = 0; i < Count; ++i) out.*fields[i] = static_cast<int16_t>(fieldValue(b, id, int(i)));
}

std::string upper(std::string s) {
    // toupper has undefined behaviour for negative arguments other than EOF, and a plain char
    // above 0x7F can be negative, hence the step through unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void readLayoutTable(InstallSettings& s, const ConfigBlock& b) {
    // Entries that no row covers must read as undefined, and applying a second block must not
    // leave rectangles from the first.
    s.layout.fill(LayoutRect{});
    // Read before the rectangles, because the ByGroupVariable rule below tests these values.
    for (int g = 0; g < kLayoutGroups; ++g)
        s.layoutGroupVariable[g] = static_cast<uint16_t>(fieldValue(b, Id::LayoutGroupVariable, 0, g));
    for (const LayoutRows& rows : kLayoutRows) {
        const data::ConfigRow& row = data::configRow(rows.id);
        for (int i = 0; i < row.repeat; ++i) {
            LayoutRect r = readRect(b, rows.id, i);
            switch (rows.defined) {
            // readRect has already applied this rule.
            case Defined::AllPositive: break;
            case Defined::ByOwnX: r.defined = r.x1 != 0; break;
            // i - i % 2 rounds down to the first of the pair: repetitions 0 and 1 test the x of 0,
            // and 2 and 3 test the x of 2. The pairing counts from the start of the field, not
            // from the entry number.
            case Defined::ByPairX: r.defined = fieldValue(b, rows.id, 0, i - i % 2) != 0; break;
            case Defined::ByName:
                // Names sit in a field of their own, matched to the rectangles by repetition. The
                // upper-cased name is stored even when the rectangle ends up undefined.
                r.name = upper(fieldText(b, Id::NamedLayoutNames, i));
                r.defined = r.defined && !r.name.empty();
                break;
            case Defined::ByGroupVariable:
                // LayoutGroup2 minus LayoutGroup0 is 2, so that group tests
                // layoutGroupVariable[2]. A zero there turns off the whole group, whatever its
                // corners are.
                r.defined = r.defined && s.layoutGroupVariable[int(rows.id) - int(Id::LayoutGroup0)] != 0;
                break;
            }
            // With a firstNumber of 64, repetition 3 lands in entry 67. Numbers from
            // kLayoutEntries upwards are dropped rather than written past the table.
            int entry = row.firstNumber + i;
            if (entry < kLayoutEntries) s.layout[entry] = r;
        }
    }
}

}  // namespace

// The order of steps matters here: the names come before the registry fallbacks that use them, and
// the screen width and the number fields come before the standard positions.
void applyConfigBlock(InstallSettings& s, const ConfigBlock& b) {
    // The whole block is kept because applyConfiguredDefaults later reads fields from it that have
    // no member of their own.
    s.block = b;
    s.gameName = fieldText(b, Id::GameName);
    s.windowCaption = fieldText(b, Id::WindowCaption);
    s.registryKey = fieldText(b, Id::RegistryKey);
    s.registrySection = fieldText(b, Id::RegistrySection);
    // gameKeySection joins these two, so the fallback also decides where the player's settings are
    // looked up. Changing it would make existing stored values unreachable.
    if (s.registryKey.empty()) s.registryKey = s.gameName;
    if (s.registrySection.empty()) s.registrySection = s.windowCaption;
    for (int i = 0; i < kPlayerNames; ++i) s.defaultNames[i] = fieldText(b, Id::DefaultName, i);
    readElements(b, Id::MusicLoopStart, s.musicLoopStart);
    s.screenWidth = fieldValue(b, Id::ScreenWidth);
    s.screenHeight = fieldValue(b, Id::ScreenHeight);
    // A matching preset overrides the size fields just read: 2 gives 1024 x 768 whatever they
    // hold.
    int32_t preset = fieldValue(b, Id::ScreenSizePreset);
    if (preset < int(std::size(kPresetSizes))) {   // other values: the size fields count
        s.screenWidth = kPresetSizes[preset][0];
        s.screenHeight = kPresetSizes[preset][1];
    }
    for (const NumberField& f : kNumberFields) s.*f.value = fieldValue(b, f.id);
    for (const DefaultedField& f : kDefaultedFields) {
        // Zero cannot be chosen as a real value for these fields, since it is replaced here.
        int32_t v = fieldValue(b, f.id);
        s.*f.value = v != 0 ? v : f.whenZero;
    }
    for (const RectField& f : kRectFields) s.*f.rect = readRect(b, f.id);
    readGeometry(b, Id::MessageWindowGeometry, s.normalWindow, kWindowLayoutFields);
    readGeometry(b, Id::NameFaceWindowGeometry, s.fullScreenWindow, kWindowLayoutFields);
    readGeometry(b, Id::WindowPositions, s.namePlate, kNamePlateFields);
    s.clickIconX = fieldValue(b, Id::ClickIconPosition, 0);
    s.clickIconY = fieldValue(b, Id::ClickIconPosition, 1);
    // Button i uses elements 2i and 2i + 1, so button 3 reads 6 and 7.
    for (size_t i = 0; i < s.quickButtonPositions.size(); ++i) {
        s.quickButtonPositions[i].x = static_cast<int16_t>(fieldValue(b, Id::QuickButtonPositions, int(2 * i)));
        s.quickButtonPositions[i].y = static_cast<int16_t>(fieldValue(b, Id::QuickButtonPositions, int(2 * i + 1)));
    }
    for (int i = 0; i < kStandardPositions; ++i) {
        int32_t v = fieldValue(b, Id::StandardPositions, i);
        // In mode 1 the values are percentages of the final screen width: 50 at 1280 gives 640,
        // and 33 at 1024 gives 337 because the division truncates. In other modes they are stored
        // as given.
        s.standardPositions[i] = s.standardPositionsMode == 1 ? v * s.screenWidth / 100 : v;
    }
    readLayoutTable(s, b);
    readElements(b, Id::ConfigDefaults1544, s.configDefaults1544);
    readElements(b, Id::ConfigScreenValues, s.configScreenValues);
    readGeometry(b, Id::BacklogGeometry, s.backlog, kBacklogFields);
    // The top byte of the stored value is discarded and alpha is forced to full, so 0x00123456
    // becomes 0xFF123456.
    for (int i = 0; i < kColours; ++i)
        s.colours[i] = 0xFF000000u | (static_cast<uint32_t>(fieldValue(b, Id::Colours, i)) & 0xFFFFFFu);
    readElements(b, Id::KeyLocks, s.keyLocks);
    readElements(b, Id::ConfigValues, s.configValues);
}

namespace {

// Settings whose defaults the installation gives, copied into the G bank.
struct ConfiguredDefault {
    // Index into the G bank.
    int variable;
    Id id;
    int element;
};

// The tint rows run backwards: red comes from the G48 field, green from G47 and blue from G46.
// Window opacity has no field of its own and takes the first element of ConfigDefaults1544.
constexpr ConfiguredDefault kConfiguredDefaults[] = {
    {script::kRightClickAction, Id::DefaultRightClick, 0},
    {script::kVoiceAfterClick, Id::DefaultVoiceAfterClick, 0},
    {script::kSecondFont, Id::DefaultG54, 0},
    {script::kSkipThroughChoices, Id::DefaultG55, 0},
    {script::kWheelOpensBacklog, Id::DefaultWheelBacklog, 0},
    {script::kWindowTintRed, Id::DefaultG48, 0},
    {script::kWindowTintGreen, Id::DefaultG47, 0},
    {script::kWindowTintBlue, Id::DefaultG46, 0},
    {script::kSkipKey, Id::DefaultSkipKey, 0},
    {script::kWindowOpacity, Id::ConfigDefaults1544, 0},
};

}  // namespace

// Meaningful only after applyConfigBlock has filled both parts. Until then they are empty and the
// path names no game.
std::string gameKeySection(const InstallSettings& s) {
    return "Software\\" + s.registryKey + "\\" + s.registrySection;
}

// Only stores GAME_SET_DIR; readInstallSettings makes the change of directory. The section is a
// fixed one, so this can run before the configuration file is known.
void readEngineKey(InstallSettings& s, const kit::SettingsStore& store) {
    s.gameSetDir = kit::settingsReadText(store, kEngineKeySection, "GAME_SET_DIR", "");
    s.logInit = kit::settingsReadInt(store, kEngineKeySection, "OB_LOG_INIT", 0);
    s.logErr = kit::settingsReadInt(store, kEngineKeySection, "OB_LOG_ERR", 0);
    s.logSeq = kit::settingsReadInt(store, kEngineKeySection, "OB_LOG_SEQ", 0);
}

// Must follow applyConfigBlock, which supplies the section name and the fallbacks for screen mode,
// sound and player names.
void readGameKey(InstallSettings& s, const kit::SettingsStore& store) {
    std::string section = gameKeySection(s);
    auto text = [&](const char* name, const std::string& fallback) {
        return kit::settingsReadText(store, section, name, fallback);
    };
    auto number = [&](const char* name, int32_t fallback) { return kit::settingsReadInt(store, section, name, fallback); };
    s.cdDir = text("CDDir", "");
    s.screenMode = number("CFG_SCR", s.defaultScreenMode);
    s.soundGlobal = number("SOUND_GLOBAL", s.defaultSoundGlobal);
    s.fullScreenX = number("FS_X", 0);
    s.fullScreenY = number("FS_Y", 0);
    s.fontPrimitive = number("FONT_PRIMITIVE", 0);
    // Cleared first so that a repeated read does not keep an old true.
    s.namesEdited = false;
    for (int i = 0; i < kPlayerNames; ++i) {
        // Keys count from 1 while the array counts from 0: names[0] is NAME1.
        std::string key = "NAME" + std::to_string(i + 1);
        s.names[i] = text(key.c_str(), s.defaultNames[i]);
        // One differing name is enough. A stored name equal to its default does not count as
        // edited.
        if (s.names[i] != s.defaultNames[i]) s.namesEdited = true;
    }
    s.movieDelay = number("ANIM_SAFE", 3);
    s.movieType = number("ANIM_TYPE", 0);
    s.fontName = text("FONT_NAME", "");
    s.fontBold = number("FONT_BOLD", 0);
    s.fontAdjust = number("FONT_ADJ", 0);
    s.fontYAdjust = number("FONT_Y_ADJ", 0);
    s.initLog = number("INIT_LOG", 0);
}

// The fifteen values are five groups, for one to five places across the screen: indexes 0, 1-2,
// 3-5, 6-9 and 10-14. At width 800 the centre is 400, so the group of two is 250 and 550, and the
// group of five runs 100, 250, 400, 550, 700.
std::array<int32_t, kStandardPositions> derivedStandardPositions(int32_t screenWidth) {
    const int32_t c = screenWidth / 2;
    if (screenWidth == 800)
        return {c,       c - 150, c + 150, c - 250, c,       c + 250, c - 250, c - 100,
                c + 100, c + 250, c - 300, c - 150, c,       c + 150, c + 300};
    // For the other widths only the centre moves; the distances are fixed pixels. At 1280 the
    // group of two is 440 and 840.
    return {c,       c - 200, c + 200, c - 320, c,       c + 320, c - 450, c - 150,
            c + 150, c + 450, c - 500, c - 250, c,       c + 250, c + 500};
}

int32_t readInstallSettings(Engine& engine) {
    InstallSettings& s = engine.settings;
    readEngineKey(s, engine.kit.settings);
    // An empty value leaves the current directory as it is.
    if (!s.gameSetDir.empty()) {
        std::string dir = s.gameSetDir == kAutoDirectoryWord ? kAutoDirectoryName : s.gameSetDir;
        // The stored text is in code page 932 and has to become UTF-8 first. This step comes
        // before the configuration file's path is resolved, so a relative name is looked up in the
        // new directory.
        kit::changeDirectory(kit::cp932ToUtf8(dir));
    }
    std::vector<uint8_t> bytes;
    // On this return the engine key values are already stored and the directory may have changed,
    // but the G bank has not been touched.
    if (!kit::readWholeFile(kit::resolvePath(kConfigFileName), bytes)) return 1;
    applyConfigBlock(s, data::configBlockFromBytes(bytes));
    readGameKey(s, engine.kit.settings);
    screens::boundStoredNames(engine);
    applyConfiguredDefaults(engine);
    // Needs both sources, so it waits for the game key: a configured 24 with an adjustment of -2
    // gives 22.
    s.messageFontSize = s.configFontSize + s.fontAdjust;
    return 0;
}

// Overwrites the current G values, so anything loaded into these variables earlier is lost.
void applyConfiguredDefaults(Engine& engine) {
    const InstallSettings& s = engine.settings;
    auto& G = engine.banks.G;
    // Taken from the game key, which itself falls back to the configured default, so the player's
    // stored choice wins.
    G[script::kSoundWhenInactive] = s.soundGlobal;
    for (const ConfiguredDefault& d : kConfiguredDefaults) G[d.variable] = fieldValue(s.block, d.id, d.element);
    // Both speeds come from the members and not from the block, because there a zero has already
    // become 127 or 100.
    G[script::kAutoSpeed] = s.defaultAutoSpeed;
    G[script::kTextSpeed] = s.defaultTextSpeed;
}

void rederiveLayoutValues(Engine& engine) {
    const InstallSettings& s = engine.settings;
    auto& S = engine.banks.S;
    // Any mode other than 0 uses the configured positions, which applyConfigBlock has already
    // turned into pixels.
    auto positions = s.standardPositionsMode ? s.standardPositions : derivedStandardPositions(s.screenWidth);
    // The copy below writes every position, so the S range must be exactly as long as the array.
    static_assert(kStandardPositions == script::kSpriteXCount);
    std::copy(positions.begin(), positions.end(), S.begin() + script::kSpriteXFirst);
    std::fill_n(S.begin() + script::kSpriteYFirst, script::kSpriteYCount, 0);
    std::fill_n(S.begin() + script::kSpriteDefaultOpacityFirst, script::kSpriteDefaultOpacityCount, kOpaque);
}

void rederiveTextSpeed(Engine& engine) {
    constexpr int kTextSpeedSlider = 81;   // the configuration control of the speed slider
    const auto& G = engine.banks.G;
    // A reference, so each assignment below changes the message window directly.
    int32_t& speed = engine.messageWindow.textSpeed;
    // The slider's presence decides what the setting means. With it, the speed follows
    // G[kTextSpeed]; without it, that variable is ignored and only the instant text switch counts.
    if (engine.configScreen.controls[kTextSpeedSlider].kind != screens::kControlAbsent) {
        speed = G[script::kTextSpeed];
        const screens::SpeedLevels& levels = engine.systemSettings.textSpeed;
        if (levels.count > 0) {
            int32_t level = G[script::kTextSpeed];
            // With speed levels the variable is an index, limited by the count in use and by
            // kTextSpeedLevels. With 5 levels, 3 selects values[3], while 100 is out of range and
            // stays as the raw speed set above.
            if (level >= 0 && level < levels.count && level < screens::kTextSpeedLevels)
                speed = levels.values[size_t(level)];
        }
    } else {
        speed = G[script::kInstantText] != 0 ? text::kInstantTextSpeed : text::kTextSpeedWithoutSlider;
    }
}

}  // namespace engine
