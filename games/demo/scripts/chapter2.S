;; 第二章 夜の散歩 (Chapter two: a walk at night)
;;
;; Yu and Mina go out and come back. This chapter shows the ways one scene
;; gives way to the next, then a choice that decides the route, a click map,
;; a movie as the background, and the engine's layout variables.
;;
;; Every BG (or UPDATE) with a transition code takes a picture of the screen as
;; it is, draws the new scene, and lets the old picture go over it frame by
;; frame. A click cuts a transition short. (Codes 25 to 125 wait for a click
;; before they start; this demo does not use them.)

;; E22 opens this chapter in the selection tree (seltree.S).
@FLAGSET E,22,22,1

;; Outside, the room's clock and cup go: OBJ_DEL 255 removes every screen object.
@OBJ_DEL 255
;; A fade: code 2 takes the old screen away in sixteen frames (code 1 in eight, code 3 in sixty-four).
@BG BG_SKY,2
>ナレーション
第二章　夜の散歩
\
>ナレーション
外に出ると、空はもう暗くなりはじめていた。
\
;; A rule: MASK loads a grey picture. Where it is dark the new scene shows
;; first, where it is bright last; code 6 has a soft edge of 64 grey levels
;; (codes 8 to 10 a hard one). The mask stays until the next MASK.
@MASK RULE_SWIRL
@BG BG_ROOM,6
>ミナ
わっ、寒い！　上着を取ってくるね。
\
;; A generated pattern: code 22 is a rule through diagonal blocks made by the
;; engine itself. S11 sets the speed of the next transition (1 is faster).
!S11=1
@BG #ROOM_NIGHT,22
>ナレーション
ランプの明かりの下で、ミナは上着を探した。
\
;; Strips: code 11 wipes the old screen away in 32-pixel strips from the left
;; (12 in bands from the top, 13 from the right).
@BG BG_SKY,11
>$0
もう一度、外へ。
\
;; A circle: code 17 opens the new scene from the centre (18 closes the old one into it).
@BG BG_ROOM,17
>ナレーション
けれど、窓の外で風が強くなってきた。
\
;; A shake: kind 0 swings sideways (1 up and down, 2 both, 3 jitters the
;; background), amplitude 12 pixels, 200 ms, which lasts twenty counts of
;; three frames. The script waits for it.
@SE CHIME
@SHAKE 0,12,200
>ミナ
きゃっ、窓が揺れた！
\
;; A timed fade: a number above 128 is a time in milliseconds (in steps of
;; 100 ms), here half a second.
@BG #ROOM_NIGHT,500
;; A scroll: the tall picture moves past from its bottom to its top (direction 0)
;; at speed 2 (4 pixels a frame). Holding a mouse button stops it early; the view
;; at the end stays as the background.
@SCROLL SCROLL_TOWER,0,2
>ナレーション
窓から見上げると、遠くの塔の上に星が出ていた。
\
@DICT 24
;; The gallery's scene replay (_view.S, viewer 2) starts here, and E20 opens
;; its entry: FLAGSET on the E bank also writes the shared save data.
:ASK_SCENE
@FLAGSET E,20,20,1
;; Back in the room the two stand together again: SPR places them at once
;; (transition 0), and BGKEEP, which keeps them, lets the room and the two
;; of them fade in over the last picture together.
@SPR #YUA1,MINA,0
@BGKEEP BG_ROOM,2
@OBJ_SET 0,OBJ_CLOCK,640,60
@OBJ_SET 1,OBJ_CUP,380,246
;; Key 1 (S200 + 8 x object): the clock and the cup stand behind the characters.
!S200=1
!S208=1

;; The choice. Each time a choice appears the engine writes an automatic save
;; into the automatic-save page (autoSavePage in _CONFIG.txt); loading it
;; shows the same choice again.
:ASK
;; A SELECT right after a text line keeps the text on screen while the plates show.
>$0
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
;; The branch that matters: where the story goes on depends on V30, and the
;; ending (ending.S) reads it again. The clock and the cup stay in the room.
@OBJ_DEL 255
@IF V30==1
{
	@BG BG_SKY,2
	>ミナ
	いい風だね。
	\
}
@IF V30<>1
{
	@BG MAP_ROOM,2
	>ミナ
	じゃあ、部屋の中を見てみよう。窓とドア、どっちが気になる？
	\
	;; A click map: the picture and its areas are defined in _MAP.S under ":ROOM".
	;; It fills the screen (the message window is not shown while it waits),
	;; so the question has its own page first, and the answer starts a new one.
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

;; A replay from the gallery ends here and goes back to the gallery; in the
;; story (S1 is not 2) EXIT_KAISO does nothing.
@EXIT_KAISO

;; Both routes meet under the sky. BG_ANIM shows a movie in place of the
;; background picture; it starts again at its end (a "!" before the name plays
;; it once and keeps its last picture). The music is the numbered Ogg Vorbis
;; track 2 (ob_ogm.orb).
@MUSIC 2
@BG_ANIM SKYLOOP,0
>ミナ
雲が流れていくね。
\
>$0
ずっと見ていられるよ。
\
;; Any background picture ends the movie background (and, with BG rather
;; than BGKEEP, takes the characters away; they come back just below).
@BG BG_ROOM,2
@OBJ_SET 0,OBJ_CLOCK,640,60
@OBJ_SET 1,OBJ_CUP,380,246
!S200=1
!S208=1

;; The engine's own variables move things too.
;; SET_SPR X moves the standard horizontal positions: with two values it sets
;; the table used by a set of two sprites, so the pair stands closer together.
@SET_SPR X,300,500
@SPR #YUA1,MINA,0
;; Sparkles twinkle behind Mina (position 1) and in front of Yu (position 0).
@MANPU KIRA_BACK,1
@MANPU KIRA_FRONT,0
;; OBJ writes the fields of a screen object: object 0 (the clock) gets
;; field 1 = x, field 2 = y and field 3 = opacity.
@OBJ 0,40,40,160
;; FLAGSET fills a range of variables: V20 to V24 (the stars they counted) become 1 ...
@FLAGSET V,20,24,1
;; ... and FLAGSET2 writes a list of values from V35 on (V35 = 3, V36 = 1, V37 = 4).
@FLAGSET2 V,35,3,1,4
>ナレーション
二人は少し近づいて座った。時計の針は、もう遅い時間を指している。
\
;; SET_SPR R gives the standard positions their defaults again.
@SET_SPR R
@SPR #YUA1,MINA,0
@RETURN
