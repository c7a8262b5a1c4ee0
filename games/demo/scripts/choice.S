;; Choices: a list of options with a cancel option, and a click map on a picture.
;; Each time a choice appears the engine writes an automatic save into the
;; automatic-save page (autoSavePage in _CONFIG.txt); loading it shows the
;; same choice again.
:ASK
;; A SELECT right after a text line keeps the text on screen while the plates show.
>ユウ
さて、どこへ行こうか？（右クリックで考え直す）
@SELECT
{
<庭へ出る
	!V30=1
<部屋に残る
	!V30=2
<(V31==1)やっぱり決められない
	;; This option is offered only after the player cancelled once.
	!V30=3
<CANCEL
	;; A right click (or Escape) runs this body instead of opening the system menu.
	!V31=1
	@GO ASK
}
;; The branch that matters: where the scene goes on depends on the choice.
@IF V30==1
{
	@BG BG_SKY,2
	@CV MINA001
	>ミナ
	いい風だね。
	\
}
@IF V30<>1
{
	@BG MAP_ROOM,2
	>ミナ
	じゃあ、部屋の中を見てみよう。窓とドア、どっちが気になる？
	;; A click map: the picture and its areas are defined in _MAP.S under ":ROOM".
	@CLICKMAP ROOM
	{
	<窓
		!V32=1
		>ミナ
		窓の外は夜空だね。
		\
	<ドア
		!V32=2
		>ミナ
		ドアの向こうは廊下だよ。
		\
	}
}
@RETURN
