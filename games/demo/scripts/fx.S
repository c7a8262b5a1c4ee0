;; The effects scene: ways for the old screen to leave when the scene changes.
;; Every BG (or UPDATE) with a transition code takes a picture of the screen as
;; it is, draws the new scene, and lets the old picture go over it frame by frame.
;; A click cuts a transition short.

;; A fade: code 2 takes the old screen away in sixteen frames (code 1 in eight, code 3 in sixty-four).
@BG BG_SKY,2
>ナレーション
フェード。古い画面がゆっくり消えていく。
\
;; A rule: MASK loads a grey picture. Where it is dark the new scene shows
;; first, where it is bright last; code 6 has a soft edge of 64 grey levels
;; (codes 8 to 10 a hard one). The mask stays until the next MASK.
@MASK RULE_SWIRL
@BG BG_ROOM,6
>ナレーション
ルール画像を通したトランジション。中心から渦を巻いて開く。
\
;; A generated pattern: code 22 is a rule through diagonal blocks made by the
;; engine itself. S11 sets the speed of the next transition (1 is faster).
!S11=1
@BG BG_LAMP,22
>ナレーション
エンジンが作るパターン。斜めのブロック。
\
;; Strips: code 11 wipes the old screen away in 32-pixel strips from the left
;; (12 in bands from the top, 13 from the right).
@BG BG_SKY,11
>ナレーション
短冊状のワイプ。
\
;; A circle: code 17 opens the new scene from the centre (18 closes the old one into it).
@BG BG_ROOM,17
>ナレーション
円形に開く。
\
;; A shake: kind 0 swings sideways (1 up and down, 2 both, 3 jitters the
;; background), amplitude 12 pixels, 200 ms, which lasts twenty counts of
;; three frames. The script waits for it.
@SHAKE 0,12,200
>ナレーション
画面が揺れる。
\
;; A timed fade: a number above 128 is a time in milliseconds (in steps of
;; 100 ms), here half a second.
@BG BG_LAMP,500
;; A scroll: the tall picture moves past from its bottom to its top (direction 0)
;; at speed 2 (4 pixels a frame). Holding a mouse button stops it early; the view
;; at the end stays as the background.
@SCROLL SCROLL_TOWER,0,2
>ナレーション
縦に長い絵をスクロール。
\
@BG BG_ROOM,2
@RETURN
