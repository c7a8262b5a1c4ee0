// Error texts of the compiler and the evaluator, in the engine's own words
// (CP932 bytes; the Japanese reading is in the comment beside each).
#pragma once

namespace script {

inline constexpr char kMsgSyntax[] = "Syntax: ";
// パラメータ不正
inline constexpr char kMsgBadParameter[] = "\x83\x70\x83\x89\x83\x81\x81\x5b\x83\x5e\x95\x73\x90\xb3";
// "変数範囲外 " + bank letter and number (compile time)
inline constexpr char kMsgVariableOutOfRange[] = "\x95\xcf\x90\x94\x94\xcd\x88\xcd\x8a\x4f ";
// 変数範囲外エラー (run time)
inline constexpr char kMsgVariableCodeError[] = "\x95\xcf\x90\x94\x94\xcd\x88\xcd\x8a\x4f\x83\x47\x83\x89\x81\x5b";
// 式がおかしい
inline constexpr char kMsgBadExpression[] = "\x8e\xae\x82\xaa\x82\xa8\x82\xa9\x82\xb5\x82\xa2";
// 重複定義 + label
inline constexpr char kMsgDuplicateLabel[] = "\x8f\x64\x95\xa1\x92\xe8\x8b\x60";
// ラベル数が256超 + label
inline constexpr char kMsgTooManyLabels[] = "\x83\x89\x83\x78\x83\x8b\x90\x94\x82\xaa" "256" "\x92\xb4";
// ブロックネストが10段を超えた。 + line
inline constexpr char kMsgNestingTooDeep[] =
    "\x83\x75\x83\x8d\x83\x62\x83\x4e\x83\x6c\x83\x58\x83\x67\x82\xaa" "10" "\x92\x69\x82\xf0\x92\xb4\x82\xa6\x82\xbd\x81\x42";
// ブロック { } がおかしい。 + line
inline constexpr char kMsgUnbalancedBlock[] =
    "\x83\x75\x83\x8d\x83\x62\x83\x4e { } \x82\xaa\x82\xa8\x82\xa9\x82\xb5\x82\xa2\x81\x42";
// コマンドが長すぎる
inline constexpr char kMsgRecordTooLong[] = "\x83\x52\x83\x7d\x83\x93\x83\x68\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xe9";
// スクリプトが長すぎる: the code area is full; nothing is written for this script
inline constexpr char kMsgScriptTooLong[] = "\x83\x58\x83\x4e\x83\x8a\x83\x76\x83\x67\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xe9";
// 選択肢が多すぎる: more option and end positions open at once than the pending list holds
inline constexpr char kMsgTooManyPending[] = "\x91\x49\x91\xf0\x8e\x88\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xe9";
// テキスト数が多すぎる: the text table is full (indices are 16 bits, 0xFFFF means none)
inline constexpr char kMsgTooManyTexts[] = "\x83\x65\x83\x4c\x83\x58\x83\x67\x90\x94\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xe9";

}  // namespace script
