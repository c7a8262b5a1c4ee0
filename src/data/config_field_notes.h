// What each field of the _CONFIG.ORB table (config_block.h) means to an
// author, and what a zero (an absent line of the text form) stands for: the
// words of the authors' reference. One row per field, in the table's order; a
// field added there without a row here does not compile.
#pragma once

#include <cstddef>
#include <iterator>

#include "data/config_block.h"

namespace data {

// One row of the reference table kNotes. The pointers lead to string literals, which live for the
// whole run, so a row can be copied or returned by reference with nothing to free. The struct is a
// plain aggregate filled by position, so changing the order of its members silently swaps meaning
// and whenZero in every row, since both have the same type. Both texts are for people to read, not
// for code to parse: a whenZero of "2" is a string, and changing it does not alter what a reader
// of the table does with a zero.
struct ConfigFieldNote {
    // Repeats which field the row belongs to, although lookups go by position and do not search
    // for it. It is here so that notesFollowTheTable can compare it with the id at the same index
    // of kRows. With the GameName and WindowCaption rows swapped, index 0 would hold the wrong id
    // and the build would stop.
    ConfigFieldId id;
    // Must not be empty, which the compile-time check enforces; fields that are not used say "not
    // used" for that reason. The text may hold bytes above 7F: the NameBracketMode row spells one
    // character as the three UTF-8 bytes e3 80 90, so code that lines up columns cannot take the
    // byte count for the width. A hexadecimal escape in a literal swallows any hexadecimal digits
    // that follow it, so keep a character such as the space there now after it.
    const char* meaning;
    // Gives the effect of a zero, which is often not the number 0. By these rows, a table that
    // leaves out SlotColumns, SlotRows and SavePages gets 2 columns x 5 rows x 10 pages, or 100
    // slots, and a zero DefaultTextSpeed stands for 100. An author therefore cannot ask for a real
    // zero in such a field. "-" marks rows with nothing to tell, such as the unused fields. The
    // compile-time check does not look at this member, so a row that omits it still compiles and
    // holds a null pointer.
    const char* whenZero;   // what 0 or an empty text gives
};

namespace config_notes {
using I = ConfigFieldId;
// clang-format off
inline constexpr ConfigFieldNote kNotes[] = {
    {I::GameName, "the game's name", "empty"},
    {I::WindowCaption, "the window caption", "empty"},
    {I::RegistryKey, "the name of the game's settings key (saves its per-user settings under it)", "the game name"},
    {I::RegistrySection, "the section of the game's settings key", "the caption"},
    {I::DefaultName, "the default player names NAME1-NAME4, written $0-$3 in the text", "empty"},
    {I::SpareText256, "not used", "-"},
    {I::MusicLoopStart, "loop start of numbered music tracks 1-32", "the track's start"},
    {I::ScreenWidth, "screen width in pixels (when screen_size_preset is not 0-3)", "-"},
    {I::ScreenHeight, "screen height in pixels (when screen_size_preset is not 0-3)", "-"},
    {I::FontType, "message font: 0 mincho, 1 gothic", "mincho"},
    {I::PreferMeiryo, "use the Meiryo font when it is installed", "no"},
    {I::MessageFontSize, "message font size in pixels", "-"},
    {I::ScreenSizePreset, "screen size: 0 640x480, 1 800x600, 2 1024x768, 3 1280x720, other: screenWidth x screenHeight", "640x480"},
    {I::Spare521, "not used", "-"},
    {I::Indent, "text lines start at column 2 (an opening bracket at 0)", "no indent"},
    {I::DerivedCounts, "characters per line and lines per page come from the text area's size", "taken as written"},
    {I::TextMode, "0: every text line is a page; 1: lines gather until a \\ line; 2: until a blank line", "0"},
    {I::CentredNames, "speaker names are centred on the name plate", "left"},
    {I::NameBracketMode, "lines starting with \xe3\x80\x90 (a lenticular bracket): 0 text, 1 speaker name, 2 \">\" put in front", "text"},
    {I::WindowSizeMode, "window sizing: 0 free, 1 fixed, 2 not below scale 1.0", "free"},
    {I::MessageWindowGeometry, "message window: pitch, line pitch, characters per line, lines, picture width, height, x, y, text width, height, text x, text y", "no window"},
    {I::SpriteAnchorMode, "sprite anchor: 0 bottom, 1 top, 2 proportional", "bottom"},
    {I::SpriteAnchorPercent, "sprite anchor percentage (mode 2)", "0"},
    {I::SpriteAnchorOffset, "sprite anchor offset in per cent of the screen height", "0"},
    {I::FaceAnchorX, "face picture in the window: horizontal anchor (0, 1 or 2)", "0"},
    {I::FaceAnchorY, "face picture in the window: vertical anchor (0, 1 or 2)", "0"},
    {I::FaceBaseX, "face picture offset x (signed)", "0"},
    {I::FaceBaseY, "face picture offset y (signed)", "0"},
    {I::FaceNarrowsText, "a shown face pushes the text to its right", "no"},
    {I::NameFaceWindowGeometry, "full-screen text (TW_MODE 1): the same twelve values as message_window_geometry", "no layout"},
    {I::RubySize, "ruby glyph size (and raise)", "size 10, raise 7"},
    {I::ClickIconPingPong, "the click-wait icon's frames run back and forth", "loop"},
    {I::ClickIconFrames, "frames of the click-wait icon picture SYS_CLICKW", "1"},
    {I::ClickIconDelay, "frames each click-wait icon frame stays", "0"},
    {I::NameInsideText, "the speaker's name is written at the start of the text instead of on a plate", "plate"},
    {I::WindowPositions, "window x, y, name plate x, y inside the window, name picture width, height, name text x, y on the plate", "0"},
    {I::RightClickSubMode, "what right-click action 3 does", "0"},
    {I::ConfigScreenOption, "configuration screen option", "0"},
    {I::HeartBitmap, "load the heart mark picture for the text", "no"},
    {I::VolumeLayout, "volumes: 0 five sliders, other the ten-channel layout", "five sliders"},
    {I::ReplayQuickButtons, "quick buttons 4-7 during a gallery replay: 1 hidden, 2 half opacity", "shown"},
    {I::ClickIconPosition, "click-wait icon x, y inside the window (window mode 0)", "0, 0"},
    {I::Spare620, "not used", "-"},
    {I::QuickButtonZoom, "how far a quick button grows when hovered", "no zoom"},
    {I::QuickButtonScreenRelative, "quick-button positions are on the screen rather than in the window", "in the window"},
    {I::QuickButtonPositions, "quick buttons 1-16: x, y each", "not shown"},
    {I::Spare688, "not used", "-"},
    {I::StandardPositionsMode, "standard sprite positions: 0 derived from the width, 1 per cent of the width, other pixels", "derived"},
    {I::StandardPositions, "the fifteen standard horizontal sprite positions S70-S84", "derived"},
    {I::Layout72, "built-in screen rectangle 72 (x1, y1, x2, y2)", "undefined"},
    {I::Layout230, "built-in screen rectangle 230", "undefined"},
    {I::Layouts0To31, "built-in screen rectangles 0-31 (configuration and menu controls)", "undefined"},
    {I::Layout71, "built-in screen rectangle 71", "undefined"},
    {I::NamedLayoutNames, "names of the rectangles 32-47 (four characters)", "undefined"},
    {I::NamedLayouts, "built-in screen rectangles 32-47", "undefined"},
    {I::LayoutGroupVariable, "the script variable a group of rectangles 48-63 edits", "no group"},
    {I::LayoutGroup0, "rectangles 48-51 of group 0", "undefined"},
    {I::LayoutGroup1, "rectangles 52-55 of group 1", "undefined"},
    {I::LayoutGroup2, "rectangles 56-59 of group 2", "undefined"},
    {I::LayoutGroup3, "rectangles 60-63 of group 3", "undefined"},
    {I::Layouts82To88, "built-in screen rectangles 82-88", "undefined"},
    {I::Layouts64To70, "built-in screen rectangles 64-70", "undefined"},
    {I::SoundOption, "sound option", "0"},
    {I::SlotWidth, "save screen: slot width", "0"},
    {I::SlotHeight, "save screen: slot height", "0"},
    {I::SlotOriginX, "save screen: first slot x", "0"},
    {I::SlotOriginY, "save screen: first slot y", "0"},
    {I::SlotStepX, "save screen: x step between slots", "0"},
    {I::SlotStepY, "save screen: y step between slots", "0"},
    {I::SlotTextX, "save screen: slot text x", "0"},
    {I::SlotTextY, "save screen: slot text y", "0"},
    {I::PageButtonWidth, "save screen: page button width", "0"},
    {I::PageButtonHeight, "save screen: page button height", "0"},
    {I::PageButtonX, "save screen: first page button x", "0"},
    {I::PageButtonY, "save screen: first page button y", "0"},
    {I::PageButtonStepX, "save screen: x step between page buttons", "0"},
    {I::PageButtonStepY, "save screen: y step between page buttons", "0"},
    {I::ThumbInSlot, "save screen: the thumbnail is drawn in each slot", "beside"},
    {I::ThumbWidth, "save thumbnail width", "0"},
    {I::ThumbHeight, "save thumbnail height", "0"},
    {I::ThumbX, "save screen: thumbnail x", "0"},
    {I::ThumbY, "save screen: thumbnail y", "0"},
    {I::CloseButtonRect, "save screen: close button rectangle", "none"},
    {I::DeleteButtonRect, "save screen: delete button rectangle", "none"},
    {I::SlotColumns, "save screen: slot columns", "2"},
    {I::SlotRows, "save screen: slot rows", "5"},
    {I::SavePages, "save screen: pages", "10"},
    {I::AutoSavePage, "the page that keeps automatic saves", "none"},
    {I::QuickSavePage, "the page that keeps quick saves", "none"},
    {I::SlotColumnMajor, "save slots are numbered down the columns", "along the rows"},
    {I::CommentWrap, "save screen: comment characters per line", "0"},
    {I::CommentLinePitch, "save screen: comment line pitch", "0"},
    {I::Spare1536, "not used", "-"},
    {I::ConfigDefaults1544, "configuration defaults; the first is the window opacity G67", "0"},
    {I::PanelYesOffsetX, "confirmation panel: yes button x", "0"},
    {I::PanelYesOffsetY, "confirmation panel: yes button y", "0"},
    {I::PanelNoOffsetX, "confirmation panel: no button x", "0"},
    {I::PanelNoOffsetY, "confirmation panel: no button y", "0"},
    {I::ChoiceListValue, "choice list value", "0"},
    {I::Spare1562, "not used", "-"},
    {I::PanelTextTop, "confirmation panel: text top", "0"},
    {I::DefaultScreenMode, "first screen mode: 0 window, 1 full screen, 2 maximised", "window"},
    {I::DefaultRightClick, "first right-click action G66 (0-4)", "0"},
    {I::DefaultVoiceAfterClick, "first G63: the voice goes on after a click", "no"},
    {I::DefaultG54, "first G54: the second font", "no"},
    {I::DefaultG55, "first G55: skipping goes on through choices", "no"},
    {I::DefaultWheelBacklog, "first G56: the wheel opens the backlog screen", "no"},
    {I::DefaultSoundGlobal, "first G57: sound goes on while the window is inactive", "no"},
    {I::Spare1575, "not used", "-"},
    {I::DefaultG48, "first G48: window tint red", "0"},
    {I::DefaultG47, "first G47: window tint green", "0"},
    {I::DefaultG46, "first G46: window tint blue", "0"},
    {I::DefaultAutoSpeed, "first auto-mode speed G69", "127"},
    {I::DefaultTextSpeed, "first text speed G58", "100"},
    {I::DefaultSkipKey, "first skip-key behaviour G65 (0 read text, 1 follows the button, 2 all)", "read text"},
    {I::Spare1584, "not used", "-"},
    {I::Layouts73To81, "built-in screen rectangles 73-81", "undefined"},
    {I::ConfigScreenValues, "six configuration screen values", "0"},
    {I::CopyButtonRect, "save screen: copy button rectangle", "none"},
    {I::MoveButtonRect, "save screen: move button rectangle", "none"},
    {I::PrevPageButtonRect, "save screen: previous page button rectangle", "none"},
    {I::NextPageButtonRect, "save screen: next page button rectangle", "none"},
    {I::ToSaveButtonRect, "load screen: button to the save screen", "none"},
    {I::ToLoadButtonRect, "save screen: button to the load screen", "none"},
    {I::CommentX, "save slot: comment x", "0"},
    {I::CommentY, "save slot: comment y", "0"},
    {I::DateX, "save slot: date x", "0"},
    {I::DateY, "save slot: date y", "0"},
    {I::TimeX, "save slot: time x", "0"},
    {I::TimeY, "save slot: time y", "0"},
    {I::CommentTextSize, "save slot: comment text size", "0"},
    {I::DateTextSize, "save slot: date text size", "0"},
    {I::LatestMarkX, "save slot: latest-save mark x", "0"},
    {I::LatestMarkY, "save slot: latest-save mark y", "0"},
    {I::Layout228, "built-in screen rectangle 228", "undefined"},
    {I::Layout229, "built-in screen rectangle 229", "undefined"},
    {I::BacklogGeometry, "backlog screen: frame x, y, thumb top, travel, x, up y, down y, buttons x, text width, height, x, y, line height, voice button x", "0"},
    {I::BacklogOption, "backlog screen option", "0"},
    {I::Colours, "eight colours 0xRRGGBB", "black"},
    {I::KeyLocks, "locked keys: W, S and L, A, R, arrows, page keys", "none locked"},
    {I::ChoiceCentreY, "choice list: vertical centre", "0"},
    {I::ChoiceLeftX, "choice list: left edge", "0"},
    {I::ChoiceGap, "choice list: gap between plates", "0"},
    {I::Spare1877, "not used", "-"},
    {I::Layouts231To234, "built-in screen rectangles 231-234", "undefined"},
    {I::ConfigValues, "32 configuration values", "0"},
};
// clang-format on

constexpr bool notesFollowTheTable() {
    // The lengths have to be compared before the loop, which runs to the length of kNotes and
    // reads kRows at the same index. Without this line, a field added only at the end of kRows
    // would go unnoticed, because the loop would stop one row early and find every pair equal.
    // With an extra note, the loop would read past the end of kRows.
    if (std::size(kNotes) != std::size(config_rows::kRows)) return false;
    // Compares the two tables pair by pair, so a row that is missing, doubled or moved shows up at
    // the first index where the ids part. If a note is left out in the middle and another is
    // doubled further on, the lengths agree but the ids between them do not. Reading meaning[0]
    // also catches a row without any meaning: its pointer is null, and reading through it is not
    // allowed in a constant expression, so the build fails there too.
    for (size_t i = 0; i < std::size(kNotes); ++i)
        if (kNotes[i].id != config_rows::kRows[i].id || kNotes[i].meaning[0] == '\0') return false;
    // Reaching this line proves equal length, equal ids at each index and a meaning in each row.
    // It proves nothing about the wording: when the reading of a field changes, its note has to be
    // changed by hand.
    return true;
}
// Runs the check in each source file that includes this header, at no cost when the program runs.
// It has to stand after kNotes and after the function's body, since a constant expression can only
// call a constexpr function that is already defined. To add a field, put its note at the same
// position as its row in kRows.
static_assert(notesFollowTheTable(), "every _CONFIG field has one note, in the order of the field table");
}  // namespace config_notes

// Finds a note in one step, using the numeric value of id as the index into kNotes. This needs the
// enumerators of ConfigFieldId to count up from 0 in the order of kRows; the assertion above
// compares ids with ids, not with their index. The reference points into the table itself, so it
// stays valid for the whole run.
constexpr const ConfigFieldNote& configFieldNote(ConfigFieldId id) {
    // No range test is made here, so id must be one of the fields in the table and not a number
    // cast to the type or a value past the last row. In a constant expression the compiler rejects
    // an index outside the array.
    return config_notes::kNotes[static_cast<size_t>(id)];
}

}  // namespace data
