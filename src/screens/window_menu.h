// The window menu's item texts. They are byte texts compared as stored: the
// engine's own items are GBK, the standard-size item Shift-JIS.
#pragma once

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

// Confirmation panel kinds opened from the menu.
constexpr int kPanelEndGame = 2;
constexpr int kPanelReturnToTitle = 3;
constexpr int kPanelEndReplay = 8;

}  // namespace screens
