// The S bank: the engine's own state made visible to scripts (and saved with
// each game). Each variable the engine gives a meaning to is named here once,
// beside its number; code writes banks.S[script::kSkipMode].
#pragma once

namespace script {

constexpr int kSaveControl = 0;  // S0: save control (SAVECTRL); the window menu's save and load follow it
constexpr int kGameState = 1;  // S1: 0 no game (the title), 1 in a game, 2 a scene replay from the gallery
constexpr int kLoopDuckTenths = 2;  // S2: looping effects are lowered by this many tenths while a voice plays
constexpr int kEffectsForced = 3;  // S3: transitions run in skip mode too, and a click does not cut timed waits
constexpr int kMouseButtons = 5;  // S5: the mouse button bits, written every frame
constexpr int kNamesEdited = 6;  // S6: a player's name differs from its default; voices try an "X" name first
constexpr int kResetMarker = 7;  // S7: cleared by the game-state reset
constexpr int kSkipMode = 8;  // S8: skip mode on (mirrors skip-while-Ctrl and the skip button)
constexpr int kFramePerRecord = 10;  // S10: every record ends the frame
constexpr int kTransitionSpeed = 11;  // S11: transition speed 0-4, cleared when a transition ends
constexpr int kRunDuringSpriteTransition = 12;  // S12: the script runs on while a sprite transition runs
constexpr int kWindowShown = 14;  // S14: the message window is shown
constexpr int kColourFilter = 15;  // S15: colour filter of loaded pictures, 0 none
constexpr int kRefreshRate = 16;  // S16: the display's refresh rate in Hz
constexpr int kMusicOnce = 17;  // S17: music plays once instead of looping
constexpr int kOverlayPictureOrder = 18;  // S18: where the overlay picture is drawn (0, 1 or 2)
constexpr int kTransitionCut = 19;  // S19: a click cut the last transition short
constexpr int kClicksIgnored = 20;  // S20: the scenario ignores clicks
constexpr int kMarkReadFirst = 22;  // S22: text lines are marked read before they are shown
constexpr int kDefaultTextEffect = 23;  // S23: the default character effect
constexpr int kNoSaveExists = 24;  // S24: none of the save slots exists
constexpr int kNegativeFilter = 26;  // S26: bit 0 inverts the colours of loaded pictures
constexpr int kMovieKeptOnClick = 28;  // S28: 1 while a click does not end the full-screen movie
constexpr int kRunOnSteps = 29;  // S29: further interpreter steps to run without yielding
constexpr int kTextColour = 30;  // S30: colour of unread text
constexpr int kReadTextColour = 31;  // S31: colour of text read before
constexpr int kChoiceColour = 32;  // S32: colour of choice texts
constexpr int kChoiceHoverColour = 33;  // S33: colour of the hovered choice
constexpr int kBacklogTextColour = 35;  // S35: colour of backlog texts
constexpr int kLoadSlotTextColour = 36;  // S36: slot text colour of the load screen
constexpr int kSaveSlotTextColour = 37;  // S37: slot text colour of the save screen
constexpr int kSpriteOrderPattern = 50;  // S50: draw order pattern of a sprite set (5 and above: plain order)
constexpr int kBringValueCount = 52;  // S52: the number of values of the last BRING
constexpr int kSpriteYFirst = 55;  // S55-S69: standard vertical sprite positions
constexpr int kSpriteYCount = 15;
constexpr int kSpriteXFirst = 70;  // S70-S84: standard horizontal sprite positions
constexpr int kSpriteXCount = 15;
constexpr int kSpriteOpacityFirst = 95;  // S95-S99: opacity of sprite positions 0-4, times 256
constexpr int kSpriteOpacityCount = 5;
constexpr int kSpriteOffsetXFirst = 100;  // S100-S104: movement offsets x of sprite positions 0-4, times 256
constexpr int kSpriteOffsetXCount = 5;
constexpr int kSpriteOffsetYFirst = 105;  // S105-S109: movement offsets y of sprite positions 0-4, times 256
constexpr int kSpriteOffsetYCount = 5;
constexpr int kBgMode = 150;  // S150: `bgMode`, 0 plain, 1 zoom requested, 2 zoom active, 3 zoom ending
constexpr int kBgZoom = 151;  // S151: `bgZoom`, thousandths times 256
constexpr int kBgPanSteps = 152;  // S152: `bgPanSteps`, frames left of a pan or zoom
constexpr int kBgCentreX = 153;  // S153: `bgCentreX`, times 256
constexpr int kBgCentreY = 154;  // S154: `bgCentreY`, times 256
constexpr int kBgCanvasWidth = 155;  // S155: `bgCanvasWidth`
constexpr int kBgCanvasHeight = 156;  // S156: `bgCanvasHeight`
constexpr int kBgTargetX = 157;  // S157: `bgTargetX`, end of the pan, times 256
constexpr int kBgTargetY = 158;  // S158: `bgTargetY`, end of the pan, times 256
constexpr int kBgStepX = 159;  // S159: `bgStepX`, per-frame pan step, times 256
constexpr int kBgStepY = 160;  // S160: `bgStepY`, per-frame pan step, times 256
constexpr int kBgStepZoom = 161;  // S161: `bgStepZoom`, per-frame zoom step, times 256
constexpr int kSpriteDefaultOpacityFirst = 170;  // S170-S174: opacity given to sprite positions 0-4 at placement
constexpr int kSpriteDefaultOpacityCount = 5;
constexpr int kClickIconX = 182;  // S182: click-wait icon x in window modes 1 and 2
constexpr int kClickIconY = 183;  // S183: click-wait icon y in window modes 1 and 2
constexpr int kWindowX = 184;  // S184: message-window position x
constexpr int kWindowY = 185;  // S185: message-window position y
constexpr int kTextAreaX = 186;  // S186: text area offset x
constexpr int kTextAreaY = 187;  // S187: text area offset y
constexpr int kTextAreaWidth = 188;  // S188: text area width
constexpr int kTextAreaHeight = 189;  // S189: text area height
constexpr int kCharactersPerLine = 190;  // S190: characters per line, in full-width characters
constexpr int kLinesPerPage = 191;  // S191: lines per page
constexpr int kCharacterPitch = 192;  // S192: pixels per full-width character
constexpr int kLinePitch = 193;  // S193: line pitch
constexpr int kNamePlateX = 194;  // S194: name-plate offset x inside the window
constexpr int kNamePlateY = 195;  // S195: name-plate offset y inside the window
constexpr int kTextCursorFirst = 196;  // S196-S197: the message window's text cursor (two words)
constexpr int kTextCursorCount = 2;
constexpr int kObjectFirst = 200;  // S200-S455: screen object i is S(200 + 8i): key, x, y, opacity, three spare
constexpr int kObjectCount = 32;
constexpr int kObjectFields = 8;
constexpr int kCallDepth = 800;  // S800: call depth
constexpr int kNestingDepth = 801;  // S801: block nesting depth
constexpr int kRecordStart = 802;  // S802: position of the record being run
constexpr int kWindowMode = 803;  // S803: message-window mode, 0 normal, 1 full-screen text, 2 custom, -1 unset
constexpr int kWindowStateWord = 804;  // S804: message-window state word
constexpr int kSavedGameMode = 805;  // S805: `gameMode` at the time of saving
constexpr int kWaitReason = 806;  // S806: the interpreter's wait reason
constexpr int kSpriteCount = 807;  // S807: sprite count, -1 in free placement
constexpr int kMusicPlaying = 808;  // S808: number of the music track playing
constexpr int kLineRead = 809;  // S809: the text line just run had been read before
constexpr int kBlockWordFirst = 810;  // S810-S819: further block words of the interpreter
constexpr int kBlockWordCount = 10;
constexpr int kReturnPositionFirst = 820;  // S820-S829: return positions of the call-stack entries
constexpr int kReturnPositionCount = 10;
constexpr int kCallNestingFirst = 830;  // S830-S839: block nesting depth at each call
constexpr int kCallNestingCount = 10;
constexpr int kChoiceEndFirst = 840;  // S840-S849: end positions of the choice blocks of levels 0-9
constexpr int kChoiceEndCount = 10;
constexpr int kSourceLine = 850;  // S850: source line of the command being run
constexpr int kMusicRequested = 851;  // S851: the music track last asked for
constexpr int kSubRun = 852;  // S852: a CALL2 sub-script runs in the definition slot

// Values of S1.
constexpr int kGameStateTitle = 0;
constexpr int kGameStateInGame = 1;
constexpr int kGameStateReplay = 2;

// S803 before the message window's first set-up.
constexpr int kWindowModeUnset = -1;

}  // namespace script
