;; 第一章 夕暮れの部屋 (Chapter one: the room at dusk)
;;
;; Yu visits Mina at dusk. This chapter shows the scene itself: a composite
;; background, two characters built from body and face pictures, screen
;; objects, an overlay, effects and voices; then the message window: faces
;; in the window, ruby, coloured words, a timed wait inside a page, reveal
;; effects and the full-screen text mode.
;;
;; The demo runs in text mode 1: text lines gather on one page, and a line
;; holding only a backslash waits for the click that starts the next page.
;; A line starting with ">" names the speaker shown on the name plate
;; ($0 and $1 are the names NAME1 and NAME2 of _CONFIG.txt).
;; Text lines are Shift-JIS message text; one-byte letters in them are not
;; shown. Tags in brackets change the text as it types:
;;   [~よみ]   ruby over the characters that follow
;;   [C rgb]   the colour of the following characters (three hexadecimal digits)
;;   [W ms]    wait, then go on with the next line (end the line with the tag;
;;             the next line goes on in the same row)
;;   [cv NAME] play a voice (it is also listed with the page in the backlog)
;;   [S speed] the text speed of the rest of the page (255 = at once)
;;   [E n]     the reveal effect of the following characters (0-6)

;; V10 counts the walks: the title clears the story's other variables but not
;; this one, so playing on after the ending (back at the title, without
;; quitting) meets a slightly different Mina.
!V10=V10+1
;; E21 opens this chapter in the selection tree (seltree.S); FLAGSET on the
;; E bank also writes the shared save data.
@FLAGSET E,21,21,1

;; SETNAME asks the player for the hero's name (name slot 0, written $0 in
;; the pages; Enter on an empty field keeps NAME1 of _CONFIG.txt). Only
;; double-byte letters are taken; the name is kept for the next start too.
@SETNAME 主人公の名前は？,0

;; The chapter's title over the evening sky, faded in (transition 2).
@BG BG_SKY,2
>ナレーション
第一章　夕暮れの部屋
\
;; SLEEP waits without a click, here 300 ms.
@SLEEP 300
;; BGKEEP draws a composite background defined in _bgset.S: #ROOM_NIGHT is the
;; room with the lamp picture placed at (60, 220).
@BGKEEP #ROOM_NIGHT,2
;; Two characters: Yu is a composite of _sprset.S (#YUA1 = prefix YU, body A,
;; face 1), Mina a single picture. Screen objects stand over the background
;; and an overlay (a soft vignette) over everything but the window.
@SPR #YUA1,MINA,0
@OBJ_SET 0,OBJ_CLOCK,640,60
@OBJ_SET 1,OBJ_CUP,380,246
;; An object's key (S200 + 8 x object) is its layer: 2 (the default) in front
;; of the characters, 1 behind them, like the clock on the wall and the cup
;; on the window sill between the two; the soft overlay below then covers them too.
!S200=1
!S208=1
@OVR OV_VIGNETTE,0
;; An effect once (the door chime) and an ambience loop on effect channel 0.
@SE CHIME
@SELOOP WIND,0
>ナレーション
ミナの部屋。窓の外では風が鳴っている。
\
;; "-" keeps the right-hand sprite as it is; only Yu's face changes.
@SPR #YUA2,-,0
;; CV plays a voice with the next page.
@CV YU001
>$0
やあ、ミナ。今日もいい天気だね。
\
@IF V10>=2
{
	;; Only from the second play on.
	>ミナ
	また来てくれたんだね。
	\
}
;; A face stands in the window: the text moves right to make room for it.
@FACE FACE_MINA,0
>$1
ねえ、$0。窓の外を見て。[C F80]夕焼け[C FFF]がとてもきれいだよ。
\
;; DICT n registers the word the page met as dictionary entry n (mon_dic.S);
;; from then on a book button by the quick buttons opens the dictionary.
@DICT 23
;; A speaker line puts the name on the plate; FACE without a name takes the face away.
>ナレーション
@FACE
二人はしばらく黙って空を見ていた。
\
;; Yu's body changes (B) together with his face (3).
@SPR #YUB3,-,0
;; MANPU hangs a manga symbol of _manpu.S on a sprite position: a sweat drop
;; beside Yu's face (position 0) while he searches for the star's name.
@MANPU ASE,0
@FACE FACE_YU,0
>$0
あの[~あか]赤い[~ほし]星、名前は何だっけ……[W 800]\
……そうだ、[C 8CF]アンタレス[C FFF]だ。
\
@DICT 10
@FACE FACE_MINA,0
>$1
[cv MINA001][E 3]ふふ、よく覚えていたね。
;; [S 255] shows the rest of the page at once; [E 1] lets the characters rise into place.
[S 60][E 1]ゆっくり、ゆっくり。[S 255]そして一度に。
\
@FACE
;; Full-screen text: the window picture goes, the text takes the whole screen.
;; The three lines share one page.
@OVR S0008,0
@TW_MODE 1
　空の色が、少しずつ夜に変わっていく。
　赤い星、白い星、名前のない星。
　数えきれないほどの光が、静かに瞬きはじめた。
\
@TW_MODE 0
;; OVR OFF takes the overlay away again.
@OVR OFF,0
>ナレーション
右上のボタンで、スキップ、ウィンドウを隠す、履歴、オートなどが使えます。
\
@CV MINA001
>ミナ
そうだね。散歩にでも行こうか。
\
;; The cup moves along the window sill (OBJ_MOV: object 1, the time in
;; milliseconds, here 0 for at once, and the place), the room is drawn again
;; without the lamp, and the characters stand by number: CHAR places one
;; picture (YU is Yu drawn whole) at an x position, ZOOM_SPR shows character 1
;; at 90 %.
@OBJ_MOV 1,0,480,246
@BG BG_ROOM,2
@CHAR 0,MINA,300,0
@CHAR 1,YU,520,0
@ZOOM_SPR 1,90,0
@CV YU002
>$0
うん、行こう！
\
;; Every looping effect fades out over two seconds (channel 0 = all), and a
;; negative MUSIC fades the music out, 10 steps a frame.
@LPSEFO 2000,0
@MUSIC -10
@RETURN
