// The confirmation texts of the "_sys_mes" section: one row per key, in the
// order of `ConfirmText`, with the text a game gets when the section does not
// give it. The texts are byte strings as the panel shows them: Japanese ones
// Shift-JIS, the others Simplified-Chinese GBK (marked below).
#pragma once

#include <array>

#include "screens/screens_state.h"

namespace screens {

struct ConfirmTextRow {
    const char* key;
    const char* defaultText;
};

inline constexpr std::array<ConfirmTextRow, kConfirmTexts> kConfirmTextRows{{
    {"CONFIRM_SAVED", "\x83\x5A\x81\x5B\x83\x75\x82\xB5\x82\xDC\x82\xB5\x82\xBD"},   // セーブしました (no panel shows it)
    {"CONFIRM_EXIT", "\xBD\xE1\xCA\xF8\xD3\xCE\xCF\xB7\xC2\xF0\xA3\xBF"},   // 结束游戏吗？ (GBK)
    {"CONFIRM_KAISO", "\xBD\xE1\xCA\xF8\xBB\xD8\xCF\xEB\xC2\xF0\xA3\xBF"},   // 结束回想吗？ (GBK)
    {"CONFIRM_TITLE", "\xB7\xB5\xBB\xD8\xB1\xEA\xCC\xE2\xC2\xF0\xA3\xBF"},   // 返回标题吗？ (GBK)
    {"CONFIRM_LOAD", "\xC8\xB7\xC8\xCF\xB6\xC1\xB5\xB5\xC2\xF0\xA3\xBF"},    // 确认读档吗？ (GBK)
    {"CONFIRM_DELETE", "\x8D\xED\x8F\x9C\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48"},   // 削除しますか？
    {"CONFIRM_QL", "\x82\x70\x83\x8D\x81\x5B\x83\x68\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48"},   // Ｑロードしますか？ (no panel shows it)
    {"CONFIRM_QS", "\xBF\xEC\xCB\xD9\xB1\xA3\xB4\xE6\xB3\xC9\xB9\xA6"},   // 快速保存成功 (GBK)
    {"CONFIRM_OVERCOPY", "\x8F\xE3\x8F\x91\x82\xAB\x83\x52\x83\x73\x81\x5B\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48"},   // 上書きコピーしますか？
    {"CONFIRM_OVERSAVE", "\x8F\xE3\x8F\x91\x82\xAB\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48"},   // 上書きしますか？
    {"CONFIRM_CHANGE_NAME", "\x96\xBC\x91\x4F\x82\xF0\x95\xCF\x8D\x58\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48"},   // 名前を変更しますか？
    {"CONFIRM_CANTSAVE",
     "\x92\xCA\x8F\xED\x83\x5A\x81\x5B\x83\x75\x95\x73\x89\xC2\x83\x79\x81\x5B\x83\x57\x82\xC5\x82\xB7"},   // 通常セーブ不可ページです
}};

// "CONFIRM_GRA": x, y and a centring flag instead of a text.
inline constexpr const char* kConfirmPictureKey = "CONFIRM_GRA";

}  // namespace screens
