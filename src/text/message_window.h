// The message window: the page and its layout, tags, the reveal, the window
// fade, the name plate, the face picture and the click-wait icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_state.h"

struct Engine;

namespace text {

// Window modes (S803).
constexpr int32_t kWindowNormal = 0;
constexpr int32_t kWindowFullScreenText = 1;
constexpr int32_t kWindowCustom = 2;

// A text record: stored as the pending line and laid out at once.
void addTextLine(Engine& engine, const std::string& line, uint32_t colour);
// Continues laying out the page from the cursor.
void layOut(Engine& engine);
// Ends the page (recording it in the backlog while a game runs); the next text starts a new page.
void startNewPage(Engine& engine);
// Puts a saved page back: the lines laid out at once, fully shown, the window
// shown as S14 says (a loaded game).
void restorePage(Engine& engine, const std::vector<std::string>& lines, uint32_t colour);
// A load gives back the CHG_TW picture name of the custom window mode.
void restoreWindowStyle(Engine& engine, const std::string& name);
// The page as it stands, a line given but not yet laid out included.
std::vector<std::string> pageLines(const Engine& engine);
// Shows every glyph of the page at once.
void finishTyping(Engine& engine);
// Completes pending text effects.
void finishTextEffects(Engine& engine);

// Opens the window with a fade of value / S16 frames (at once below two frames or in skip mode).
void windowOpen(Engine& engine, int32_t value);
void windowClose(Engine& engine, int32_t value);
// True while the message window fades in or out.
bool windowFading(const Engine& engine);
// Selects window mode 0, 1 or 2 (nothing when it is the current one).
void setWindowMode(Engine& engine, int32_t mode);
// Window mode 0 from scratch, after the S bank was cleared.
void resetWindowLayout(Engine& engine);
// Shows the speaker's name on the plate; an empty name takes the plate away.
void showNamePlate(Engine& engine, const std::string& name, uint32_t colour);
// Puts a kept speaker back: the plate with the name in the colour, in its kept
// state (shown, or shown until the next text); an empty name clears it.
void restoreNamePlate(Engine& engine, const std::string& name, uint32_t colour, int32_t plateState);
// Forgets the face's name and keeps its picture, so that setting the same face
// again loads it anew.
void forgetFaceName(Engine& engine);
// Takes the name plate away and forgets the speaker (a scene change).
void clearSpeakerName(Engine& engine);
// The face picture (a "#" composite of the sprite sets or a plain picture); empty hides it.
void setFace(Engine& engine, const std::string& name, int32_t transition);
// Removes the face picture.
void removeFacePicture(Engine& engine);
// Returns length; in auto mode also loads the countdown from it.
int32_t autoTime(Engine& engine, int32_t length);

// Draws the window, the text, the face, the name plate and the buttons (the composer's step).
void drawWindowBlock(Engine& engine);
// Only the text's glyphs (with their reveal) in the window's text area, for a
// screen that draws its own window picture around them.
void drawWindowGlyphs(Engine& engine, int32_t textOpacity);
// Adds the window picture, the name plate and the face to a composed scene image (save thumbnails).
void composeWindowIntoImage(Engine& engine, int32_t image);
// Makes every drawable of the window again from its master (after the kit lost them).
void remakeWindowDrawables(Engine& engine);

// Lays a list of lines out at once, revealed, up to the page's line limit (the
// backlog, the save preview, the configuration sample and the galleries).
void typesetLines(Engine& engine, uint32_t colour, const std::vector<std::string>& lines);

// The drawable of kana picture 1-83, shared by every glyph that shows it.
int32_t kanaDrawable(Engine& engine, int32_t kana);

// Pure helpers.
// True for the characters that never begin a row (punctuation, closing brackets, small kana).
bool noLineStart(uint32_t code);
// The backlog's text of a page: lines joined, "[cv" names taken out into voices, other tags removed.
std::string pageBacklogText(const std::vector<std::string>& lines, std::vector<std::string>& voices);

}  // namespace text
