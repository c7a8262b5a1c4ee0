// The window menu of the windowed mode, drawn by the kit as a bar above the
// game area. Its item texts are byte texts compared as stored: the engine's
// own items are GBK, the standard-size item Shift-JIS.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

inline constexpr const char* kMenuSave = "\xB1\xA3\xB4\xE6";                    // 保存 (GBK)
inline constexpr const char* kMenuLoad = "\xD4\xD8\xC8\xEB";                    // 载入 (GBK)
inline constexpr const char* kMenuSettings = "\xC9\xE8\xB6\xA8";                // 设定 (GBK)
inline constexpr const char* kMenuEnd = "\xBD\xE1\xCA\xF8";                     // 结束 (GBK)
inline constexpr const char* kMenuEndGame = "\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8"; // 游戏结束 (GBK)
inline constexpr const char* kMenuEndReplay = "\xBB\xD8\xCF\xEB\xBD\xE1\xCA\xF8";   // 回想结束 (GBK)
inline constexpr const char* kMenuReturnToTitle = "\xB7\xB5\xBB\xD8\xB1\xEA\xCC\xE2";  // 返回标题 (GBK)
inline constexpr const char* kMenuMaximise = "\xD7\xEE\xB4\xF3\xBB\xAF";        // 最大化 (GBK)
inline constexpr const char* kMenuStandardSize = "\x95\x57\x8F\x80\x83\x54\x83\x43\x83\x59";  // 標準サイズ (Shift-JIS)

// Item states: 0 refreshes the items from S0 and the open overlay; 1 turns
// save off, 2 save and load, 3 every item (while a panel or menu is open).
enum WindowMenuState : int32_t {
    kWindowMenuRefresh = 0,
    kWindowMenuSaveOff = 1,
    kWindowMenuSaveLoadOff = 2,
    kWindowMenuAllOff = 3,
};

// Builds the menu (windowed mode only; other modes show no bar): "结束" with
// its sub-items, "保存", "载入", "设定", "標準サイズ" while the window is
// scaled and "最大化". Save and load start disabled outside a game (S1 not 1).
void buildWindowMenu(Engine& engine);
// Enables and disables the items by the state, S0 and the open overlay.
void setWindowMenuItems(Engine& engine, int32_t state);

// Confirmation panel kinds opened from the menu.
constexpr int kPanelEndGame = 2;
constexpr int kPanelReturnToTitle = 3;
constexpr int kPanelEndReplay = 8;

}  // namespace screens
