// The state of the confirmation panel and of the system menus (the pop-up
// list and the strip at the top edge). `panelKind` in the dispatcher says
// which panel is open; these hold what it shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "text/text_state.h"

namespace screens {

// A picture of a panel or menu: its CPU-side master and the drawable made from
// it, the same as the message window's parts.
using PanelPicture = text::WindowPicture;

// What is under the pointer (or has the keyboard focus) on a panel.
enum PanelItem : int32_t { kPanelItemNone = 0, kPanelItemYes = 1, kPanelItemSecond = 2 };
enum PanelAnimation : int32_t { kPanelStill = 0, kPanelOpening = 1, kPanelYesBlink = 2 };

struct PanelState {
    std::string message;                  // as given (Shift-JIS or GBK bytes)
    bool showsPicture = false;            // the message named a picture (">" NAME)
    int32_t x = 0, y = 0;                 // the panel's corner on the game screen
    int32_t yesX = 0, yesY = 0;           // the yes button
    int32_t secondX = 0, secondY = 0;     // the no button, or the OK button of kinds 1 and 10
    int32_t buttonWidth = 0, buttonHeight = 0;
    int32_t pictureX = 0, pictureY = 0;   // the message's picture, from the panel's corner
    int32_t hovered = kPanelItemNone;
    int32_t animation = kPanelStill;
    int32_t animationFrame = 0;           // opening: the step k; yes-blink: frames since the press
    int32_t fadeCounter = 0;              // the quick-save notice's frames
    PanelPicture back, body, face, picture;   // backdrop, "sys_panel", the body with the text, the ">" picture
    PanelPicture ok, okHover, yes, yesHover, no, noHover;
};

constexpr int32_t kSystemMenuItems = 6;
enum SystemMenuStyle : int32_t { kMenuClosed = 0, kMenuPopUp = 1, kMenuStrip = 2 };

struct SystemMenuState {
    int32_t style = kMenuClosed;
    int32_t item = 0;                                // highlighted item, 1-6; 0 none
    std::array<bool, kSystemMenuItems> enabled{};    // items 1-6 at 0-5
    int32_t count = kSystemMenuItems;                // items the pop-up lists (4 without a quick save)
    int32_t x = 0, y = 0;                            // the pop-up's corner on the game screen
    int32_t drawnItem = -1;                          // the highlight the picture shows
    PanelPicture picture;
};

}  // namespace screens
