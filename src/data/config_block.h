// The installation file _CONFIG.ORB: a fixed 4096-byte block. The field table
// here is the one description of its layout; the engine's reader, the text
// dump and the text build all walk it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace data {

constexpr size_t kConfigBlockSize = 4096;
using ConfigBlock = std::array<uint8_t, kConfigBlockSize>;

enum class FieldType : uint8_t { Text, Int16, Uint16, Uint8, Int8, Int32, Hex32, Bytes };

// Every row of the table, in its order. The engine reads a field by its id,
// so no offset is written anywhere but in the table.
enum class ConfigFieldId : uint16_t {
    GameName, WindowCaption, RegistryKey, RegistrySection, DefaultName, SpareText256, MusicLoopStart,
    ScreenWidth, ScreenHeight, FontType, PreferMeiryo, MessageFontSize, ScreenSizePreset, Spare521, Indent,
    DerivedCounts, TextMode, CentredNames, NameBracketMode, WindowSizeMode, MessageWindowGeometry,
    SpriteAnchorMode, SpriteAnchorPercent, SpriteAnchorOffset, FaceAnchorX, FaceAnchorY, FaceBaseX, FaceBaseY,
    FaceNarrowsText, NameFaceWindowGeometry, RubySize, ClickIconPingPong, ClickIconFrames, ClickIconDelay,
    NameInsideText, WindowPositions, RightClickSubMode, ConfigScreenOption, HeartBitmap, VolumeLayout,
    ReplayQuickButtons, ClickIconPosition, Spare620, QuickButtonZoom, QuickButtonScreenRelative,
    QuickButtonPositions, Spare688, StandardPositionsMode, StandardPositions,
    Layout72, Layout230, Layouts0To31, Layout71, NamedLayoutNames, NamedLayouts, LayoutGroupVariable,
    LayoutGroup0, LayoutGroup1, LayoutGroup2, LayoutGroup3, Layouts82To88, Layouts64To70, SoundOption,
    SlotWidth, SlotHeight, SlotOriginX, SlotOriginY, SlotStepX, SlotStepY, SlotTextX, SlotTextY,
    PageButtonWidth, PageButtonHeight, PageButtonX, PageButtonY, PageButtonStepX, PageButtonStepY,
    ThumbInSlot, ThumbWidth, ThumbHeight, ThumbX, ThumbY, CloseButtonRect, DeleteButtonRect,
    SlotColumns, SlotRows, SavePages, AutoSavePage, QuickSavePage, SlotColumnMajor, CommentWrap, CommentLinePitch,
    Spare1536, ConfigDefaults1544,
    PanelYesOffsetX, PanelYesOffsetY, PanelNoOffsetX, PanelNoOffsetY, ChoiceListValue, Spare1562, PanelTextTop,
    DefaultScreenMode, DefaultRightClick, DefaultVoiceAfterClick, DefaultG54, DefaultG55, DefaultWheelBacklog,
    DefaultSoundGlobal, Spare1575, DefaultG48, DefaultG47, DefaultG46, DefaultAutoSpeed, DefaultTextSpeed,
    DefaultSkipKey, Spare1584, Layouts73To81, ConfigScreenValues,
    CopyButtonRect, MoveButtonRect, PrevPageButtonRect, NextPageButtonRect, ToSaveButtonRect, ToLoadButtonRect,
    CommentX, CommentY, DateX, DateY, TimeX, TimeY, CommentTextSize, DateTextSize, LatestMarkX, LatestMarkY,
    Layout228, Layout229, BacklogGeometry, BacklogOption, Colours, KeyLocks, ChoiceCentreY, ChoiceLeftX,
    ChoiceGap, Spare1877, Layouts231To234, ConfigValues,
    Count
};

// A row of the table: one field, or `repeat` fields `stride` bytes apart. A
// name with "%d" is a pattern for the numbers firstNumber, firstNumber + 1, ...
// (the layout entries give their entry number so).
struct ConfigRow {
    ConfigFieldId id;
    const char* name;
    uint16_t offset;
    FieldType type;
    uint16_t count = 1;        // elements (for Text and Bytes: the width in bytes)
    uint16_t repeat = 1;
    uint16_t stride = 0;
    uint16_t firstNumber = 0;
};

constexpr size_t fieldTypeWidth(FieldType type) {
    switch (type) {
    case FieldType::Int16:
    case FieldType::Uint16: return 2;
    case FieldType::Int32:
    case FieldType::Hex32: return 4;
    default: return 1;
    }
}

namespace config_rows {
using F = FieldType;
using I = ConfigFieldId;
constexpr ConfigRow kRows[] = {
    {I::GameName, "game_name", 0, F::Text, 64},
    {I::WindowCaption, "windowCaption", 64, F::Text, 64},
    {I::RegistryKey, "registryKey", 128, F::Text, 32},
    {I::RegistrySection, "registrySection", 160, F::Text, 32},
    {I::DefaultName, "NAME%d", 192, F::Text, 16, 4, 16, 1},
    {I::SpareText256, "spare_text_256", 256, F::Text, 128},
    {I::MusicLoopStart, "music_loop_start", 384, F::Uint16, 32},
    {I::ScreenWidth, "screenWidth", 512, F::Int16},
    {I::ScreenHeight, "screenHeight", 514, F::Int16},
    {I::FontType, "font_type", 516, F::Uint8},
    {I::PreferMeiryo, "prefer_meiryo", 517, F::Uint8},
    {I::MessageFontSize, "message_font_size", 518, F::Uint8},
    {I::ScreenSizePreset, "screen_size_preset", 520, F::Uint8},
    {I::Spare521, "spare_521", 521, F::Uint8},
    {I::Indent, "indent", 522, F::Uint8},
    {I::DerivedCounts, "derived_counts", 523, F::Uint8},
    {I::TextMode, "text_mode", 524, F::Uint8},
    {I::CentredNames, "centred_names", 525, F::Uint8},
    {I::NameBracketMode, "name_bracket_mode", 526, F::Uint8},
    {I::WindowSizeMode, "windowSizeMode", 527, F::Uint8},
    {I::MessageWindowGeometry, "message_window_geometry", 528, F::Int16, 12},
    {I::SpriteAnchorMode, "sprite_anchor_mode", 552, F::Uint8},
    {I::SpriteAnchorPercent, "sprite_anchor_percent", 553, F::Uint8},
    {I::SpriteAnchorOffset, "sprite_anchor_offset", 554, F::Uint8},
    {I::FaceAnchorX, "face_anchor_x", 555, F::Uint8},
    {I::FaceAnchorY, "face_anchor_y", 556, F::Uint8},
    {I::FaceBaseX, "face_base_x", 557, F::Int8},
    {I::FaceBaseY, "face_base_y", 558, F::Int8},
    {I::FaceNarrowsText, "face_narrows_text", 559, F::Uint8},
    {I::NameFaceWindowGeometry, "name_face_window_geometry", 560, F::Int16, 12},
    {I::RubySize, "ruby_size", 584, F::Uint8},
    {I::ClickIconPingPong, "click_icon_ping_pong", 588, F::Uint8},
    {I::ClickIconFrames, "click_icon_frames", 589, F::Uint8},
    {I::ClickIconDelay, "click_icon_delay", 590, F::Uint8},
    {I::NameInsideText, "name_inside_text", 591, F::Uint8},
    {I::WindowPositions, "window_positions", 592, F::Int16, 8},
    {I::RightClickSubMode, "right_click_sub_mode", 609, F::Uint8},
    {I::ConfigScreenOption, "config_screen_option", 610, F::Uint8},
    {I::HeartBitmap, "heart_bitmap", 612, F::Uint8},
    {I::VolumeLayout, "volume_layout", 613, F::Uint8},
    {I::ReplayQuickButtons, "replay_quick_buttons", 614, F::Uint8},
    {I::ClickIconPosition, "click_icon_position", 616, F::Int16, 2},
    {I::Spare620, "spare_620", 620, F::Int16},
    {I::QuickButtonZoom, "quick_button_zoom", 622, F::Uint8},
    {I::QuickButtonScreenRelative, "quick_button_screen_relative", 623, F::Uint8},
    {I::QuickButtonPositions, "quick_button_positions", 624, F::Int16, 32},
    {I::Spare688, "spare_688", 688, F::Int16},
    {I::StandardPositionsMode, "standard_positions_mode", 704, F::Uint8},
    {I::StandardPositions, "standard_positions", 706, F::Int16, 15},
    // The layout table of the built-in screens: rectangles x1, y1, x2, y2 by entry number.
    {I::Layout72, "layout_%d", 736, F::Int16, 4, 1, 0, 72},
    {I::Layout230, "layout_%d", 744, F::Int16, 4, 1, 0, 230},
    {I::Layouts0To31, "layout_%d", 760, F::Int16, 4, 32, 8, 0},
    {I::Layout71, "layout_%d", 1016, F::Int16, 4, 1, 0, 71},
    {I::NamedLayoutNames, "layout_%d_name", 1024, F::Text, 4, 16, 12, 32},
    {I::NamedLayouts, "layout_%d", 1028, F::Int16, 4, 16, 12, 32},
    {I::LayoutGroupVariable, "layout_group_%d_variable", 1216, F::Uint16, 1, 4, 34, 0},
    {I::LayoutGroup0, "layout_%d", 1218, F::Int16, 4, 4, 8, 48},
    {I::LayoutGroup1, "layout_%d", 1252, F::Int16, 4, 4, 8, 52},
    {I::LayoutGroup2, "layout_%d", 1286, F::Int16, 4, 4, 8, 56},
    {I::LayoutGroup3, "layout_%d", 1320, F::Int16, 4, 4, 8, 60},
    {I::Layouts82To88, "layout_%d", 1352, F::Int16, 4, 7, 8, 82},
    {I::Layouts64To70, "layout_%d", 1408, F::Int16, 4, 7, 8, 64},
    {I::SoundOption, "sound_option", 1464, F::Uint8},
    {I::SlotWidth, "slotWidth", 1472, F::Int16},
    {I::SlotHeight, "slotHeight", 1474, F::Int16},
    {I::SlotOriginX, "slotOriginX", 1476, F::Int16},
    {I::SlotOriginY, "slotOriginY", 1478, F::Int16},
    {I::SlotStepX, "slotStepX", 1480, F::Int16},
    {I::SlotStepY, "slotStepY", 1482, F::Int16},
    {I::SlotTextX, "slotTextX", 1484, F::Int16},
    {I::SlotTextY, "slotTextY", 1486, F::Int16},
    {I::PageButtonWidth, "pageButtonWidth", 1488, F::Int16},
    {I::PageButtonHeight, "pageButtonHeight", 1490, F::Int16},
    {I::PageButtonX, "pageButtonX", 1492, F::Int16},
    {I::PageButtonY, "pageButtonY", 1494, F::Int16},
    {I::PageButtonStepX, "pageButtonStepX", 1496, F::Int16},
    {I::PageButtonStepY, "pageButtonStepY", 1498, F::Int16},
    {I::ThumbInSlot, "thumbInSlot", 1500, F::Uint8},
    {I::ThumbWidth, "thumbWidth", 1504, F::Int16},
    {I::ThumbHeight, "thumbHeight", 1506, F::Int16},
    {I::ThumbX, "thumbX", 1508, F::Int16},
    {I::ThumbY, "thumbY", 1510, F::Int16},
    {I::CloseButtonRect, "closeButtonRect", 1512, F::Int16, 4},
    {I::DeleteButtonRect, "deleteButtonRect", 1520, F::Int16, 4},
    {I::SlotColumns, "slotColumns", 1528, F::Uint8},
    {I::SlotRows, "slotRows", 1529, F::Uint8},
    {I::SavePages, "savePages", 1530, F::Uint8},
    {I::AutoSavePage, "autoSavePage", 1531, F::Uint8},
    {I::QuickSavePage, "quickSavePage", 1532, F::Uint8},
    {I::SlotColumnMajor, "slotColumnMajor", 1533, F::Uint8},
    {I::CommentWrap, "commentWrap", 1534, F::Uint8},
    {I::CommentLinePitch, "commentLinePitch", 1535, F::Uint8},
    {I::Spare1536, "spare_1536", 1536, F::Uint8, 6},
    {I::ConfigDefaults1544, "config_defaults_1544", 1544, F::Uint8, 6},
    {I::PanelYesOffsetX, "panelYesOffsetX", 1552, F::Int16},
    {I::PanelYesOffsetY, "panelYesOffsetY", 1554, F::Int16},
    {I::PanelNoOffsetX, "panelNoOffsetX", 1556, F::Int16},
    {I::PanelNoOffsetY, "panelNoOffsetY", 1558, F::Int16},
    {I::ChoiceListValue, "choice_list_value", 1560, F::Int16},
    {I::Spare1562, "spare_1562", 1562, F::Int16},
    {I::PanelTextTop, "panelTextTop", 1564, F::Int16},
    // Defaults of the player's settings, copied into the G bank at start.
    {I::DefaultScreenMode, "default_CFG_SCR", 1568, F::Uint8},
    {I::DefaultRightClick, "default_G66_right_click", 1569, F::Uint8},
    {I::DefaultVoiceAfterClick, "default_G63_voice_after_click", 1570, F::Uint8},
    {I::DefaultG54, "default_G54", 1571, F::Uint8},
    {I::DefaultG55, "default_G55", 1572, F::Uint8},
    {I::DefaultWheelBacklog, "default_G56_wheel_backlog", 1573, F::Uint8},
    {I::DefaultSoundGlobal, "default_SOUND_GLOBAL", 1574, F::Uint8},
    {I::Spare1575, "spare_1575", 1575, F::Uint8},
    {I::DefaultG48, "default_G48", 1576, F::Uint8},
    {I::DefaultG47, "default_G47", 1577, F::Uint8},
    {I::DefaultG46, "default_G46", 1578, F::Uint8},
    {I::DefaultAutoSpeed, "default_G69_auto_speed", 1579, F::Uint8},
    {I::DefaultTextSpeed, "default_G58_text_speed", 1580, F::Uint8},
    {I::DefaultSkipKey, "default_G65_skip_key", 1581, F::Uint8},
    {I::Spare1584, "spare_1584", 1584, F::Uint8, 16},
    {I::Layouts73To81, "layout_%d", 1600, F::Int16, 4, 9, 8, 73},
    {I::ConfigScreenValues, "config_screen_values", 1672, F::Int16, 6},
    {I::CopyButtonRect, "copyButtonRect", 1696, F::Int16, 4},
    {I::MoveButtonRect, "moveButtonRect", 1704, F::Int16, 4},
    {I::PrevPageButtonRect, "prevPageButtonRect", 1712, F::Int16, 4},
    {I::NextPageButtonRect, "nextPageButtonRect", 1720, F::Int16, 4},
    {I::ToSaveButtonRect, "toSaveButtonRect", 1728, F::Int16, 4},
    {I::ToLoadButtonRect, "toLoadButtonRect", 1736, F::Int16, 4},
    {I::CommentX, "commentX", 1744, F::Int16},
    {I::CommentY, "commentY", 1746, F::Int16},
    {I::DateX, "dateX", 1748, F::Int16},
    {I::DateY, "dateY", 1750, F::Int16},
    {I::TimeX, "timeX", 1752, F::Int16},
    {I::TimeY, "timeY", 1754, F::Int16},
    {I::CommentTextSize, "commentTextSize", 1758, F::Uint8},
    {I::DateTextSize, "dateTextSize", 1759, F::Uint8},
    {I::LatestMarkX, "latestMarkX", 1760, F::Int16},
    {I::LatestMarkY, "latestMarkY", 1762, F::Int16},
    {I::Layout228, "layout_%d", 1776, F::Int16, 4, 1, 0, 228},
    {I::Layout229, "layout_%d", 1784, F::Int16, 4, 1, 0, 229},
    {I::BacklogGeometry, "backlog_geometry", 1792, F::Int16, 14},
    {I::BacklogOption, "backlog_option", 1820, F::Uint8},
    {I::Colours, "colours", 1824, F::Hex32, 8},
    {I::KeyLocks, "key_locks", 1856, F::Uint8, 6},
    {I::ChoiceCentreY, "choice_centre_y", 1872, F::Int16},
    {I::ChoiceLeftX, "choice_left_x", 1874, F::Int16},
    {I::ChoiceGap, "choice_gap", 1876, F::Uint8},
    {I::Spare1877, "spare_1877", 1877, F::Uint8},
    {I::Layouts231To234, "layout_%d", 1888, F::Int16, 4, 4, 8, 231},
    {I::ConfigValues, "config_values", 2016, F::Uint8, 32},
};

constexpr bool rowsFollowTheIds() {
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (static_cast<size_t>(kRows[i].id) != i) return false;
    return std::size(kRows) == static_cast<size_t>(ConfigFieldId::Count);
}
static_assert(rowsFollowTheIds(), "the rows of the table are in the order of ConfigFieldId");
}  // namespace config_rows

constexpr const ConfigRow& configRow(ConfigFieldId id) { return config_rows::kRows[static_cast<size_t>(id)]; }

// The byte offset of one element of one repetition of a row.
constexpr size_t fieldOffset(ConfigFieldId id, int element = 0, int repetition = 0) {
    const ConfigRow& row = configRow(id);
    return row.offset + size_t(repetition) * row.stride + size_t(element) * fieldTypeWidth(row.type);
}

// One field of the text form: a row, or one repetition of a repeated row.
struct ConfigField {
    std::string name;
    uint16_t offset;
    FieldType type;
    uint16_t count;
};

// Every named field, expanded from the table, in offset order. Bytes not
// covered are reserved; they are kept by the text form as "reserved_<offset>"
// lines when they are not zero.
std::vector<ConfigField> configFields();
size_t fieldByteWidth(const ConfigField& field);

// Reads a block from file bytes: a shorter file (an empty one too) leaves the
// rest zero, a longer one is cut.
ConfigBlock configBlockFromBytes(const std::vector<uint8_t>& bytes);

// A number field's element as its type reads it (signed or not); 0 for an
// element or repetition outside the row.
int32_t fieldValue(const ConfigBlock& block, ConfigFieldId id, int element = 0, int repetition = 0);
// A Text field: its bytes up to the first NUL.
std::string fieldText(const ConfigBlock& block, ConfigFieldId id, int repetition = 0);

// Little-endian access at a byte offset; 0 for a value across the end.
int16_t blockInt16(const ConfigBlock& block, size_t offset);

// The readable text form: one "name = value" line per field.
std::string configBlockToText(const ConfigBlock& block);
// Builds a block from the text form; false with "line N: why" in error.
bool configBlockFromText(const std::string& text, ConfigBlock& block, std::string& error);

}  // namespace data
