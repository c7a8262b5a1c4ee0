#RULE
#RULE_VIEWER
;; The viewers the title's "ギャラリー" opens (VIEWER n). The pictures are drawn
;; by make_gallery_pictures.py, whose constants match the places below.
;;
;; :VIEW_0 holds what every viewer shares: here the three tabs at the top
;; (M1-M3 open viewers 1-3; the tab of the open viewer is lit).
:VIEW_0
{
M1:70,24,250,64
M2:310,24,490,64
M3:550,24,730,64
}

;; Viewer 1, the picture gallery. A picture counts as seen once the story has
;; shown it (BG, BGKEEP, SCROLL or GRA_ENTRY); until then its item wears the
;; PLATE and cannot be chosen. GRA gives the page pictures (base, selected,
;; hover); with it the first field of an item is its thumbnail. The title
;; picture is not one of them: the title offers the gallery once the story
;; has shown one (E998, see _start.S).
:VIEW_1
{
TYPE:0
GRA:GAL1_A,GAL1_B,GAL1_C
1:70,110
2:300,110
3:530,110
4:70,300
5:300,300
THM_SIZE:200,150
PLATE:GAL_LOCK
EXIT:680,530,770,575
;; The hover caption shows how many of the item's pictures were seen.
CAPTION:530,330
SET:1
}
{
0:GT_SKY,BG_SKY
;; Two pictures: a click shows the next.
0:GT_ROOM,BG_ROOM,BG_LAMP
;; "↑": the tall picture scrolls; the pointer above or below the middle moves it.
0:GT_TOWER,SCROLL_TOWER↑
0:GT_MAP,MAP_ROOM
;; "#ROOM_NIGHT" is composed from the background sets (_bgset.S).
0:GT_NIGHT,#ROOM_NIGHT
}

;; Viewer 2, scene replay: E bit, target SCRIPT.LABEL, caption, thumbnail.
;; Chapter two sets E20 when its choice comes; the replay starts at the label
;; and ends at chapter two's EXIT_KAISO, back in this viewer.
:VIEW_2
{
TYPE:1
GRA:GAL2_A,GAL2_B,GAL2_C
1:300,150
THM_SIZE:200,150
PLATE:GAL_LOCK
EXIT:680,530,770,575
CAPTION:300,330
SET:1
}
{
0:20,CHAPTER2.ASK_SCENE,第二章　どこへ行こうか,GT_CHOICE
}

;; Viewer 3, the music room: item n plays music n (the demo has two tracks).
;; PLAY toggles, STOP stops; the playing item and button pulse.
:VIEW_3
{
TYPE:3
GRA:GAL3_A,GAL3_B,GAL3_C
1:150,150
2:450,150
THM_SIZE:200,150
PLAY:300,400,380,450
STOP:420,400,500,450
EXIT:680,530,770,575
SET:1
}
{
}

;; Viewer 4, the character viewer (the title's "キャラクター"): Yu and Mina
;; from the sprite sets (_sprset.S), each name the prefix of a "#" entry that
;; its BODY and FACE parts complete (#YUA1 ...). GRA lists the backgrounds.
;; Mina shows as "？？？" until chapter two was read (E22). The rows (SEL_Y,
;; SEL_X) step the character, the body, the face and the background; the
;; panel stands behind them. TEXTWIN turns on the message window, which shows
;; the player's own "メッセージ.txt" beside the game (line 1 the name, then
;; the text); HIDE hides the controls until the next click. The tabs of
;; :VIEW_0 answer here too (their pictures belong to the other viewers'
;; pages), so the viewer's own buttons stand below them.
:VIEW_4
{
TYPE:4
GRA:夕暮れの部屋,BG_ROOM,夜空,BG_SKY
CHARA:ユウ,#YU,ミナ,#MINA
CHR_PANEL:540,124
SEL_Y:140,56
SEL_X:550,586,746,36
CHR_TXT_OFS:-7
TEXTWIN:596,76,644,116
HIDE:652,76,700,116
EXIT:708,76,756,116
SET:2
}
{
BODY:青い服,A,赤い服,B
FACE:笑顔,1,おどろき,2,目を閉じて,3
}
{
CONDITION:22
BODY:緑の服,A,黄色の服,B
FACE:笑顔,1,おどろき,2
}
