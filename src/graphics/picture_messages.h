// Error texts of the picture units, in the engine's own words (CP932 bytes;
// the Japanese reading is in the comment beside each).
#pragma once

namespace graphics {

inline constexpr char kMsgPicturePrefix[] = "GRA:";
// " がない": follows "GRA:" and the picture name
inline constexpr char kMsgMissingPicture[] = " \x82\xaa\x82\xc8\x82\xa2";
// 描画エラー: + background name, when the background cannot be drawn
inline constexpr char kMsgDrawError[] = "\x95`\x89\xe6\x83G\x83\x89\x81[:";
// 描画リトライ: + name, when a lost part is loaded again
inline constexpr char kMsgDrawRetry[] = "\x95`\x89\xe6\x83\x8a\x83g\x83\x89\x83\x43:";
// エンジンの設計ミス: the part cache has no free slot
inline constexpr char kMsgDesignError[] = "\x83G\x83\x93\x83W\x83\x93\x82\xcc\x90\xdd\x8cv\x83~\x83X";

}  // namespace graphics
