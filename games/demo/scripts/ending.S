;; おわり (The ending)
;;
;; The last words depend on the route the player took in chapter two:
;; V30 = 1 went out into the garden, otherwise the room's click map set
;; V32 (1 the window, 2 the door). Then the story returns to the title.
;; BGKEEP changes the background and keeps the characters: the room at night.
@BGKEEP #ROOM_NIGHT,2
@IF V30==1
{
	>ナレーション
	庭の風の匂いを、ユウはずっと覚えていた。
	\
}
@IF V32==1
{
	>ナレーション
	窓の外の星空を、二人はいつまでも眺めていた。
	\
}
@IF V32==2
{
	>ナレーション
	ドアの向こうの廊下の先は、また明日。
	\
}
;; One page with two voices: the backlog shows it as one header line (the
;; speaker and both voice names) with a replay button for each voice.
>ふたり
[cv YU002]また明日も来るよ。
[cv MINA001]うん、待ってるね。
\
;; The music fades out while the screen fades to the title picture; the
;; objects go first, BG takes the characters away.
@MUSIC -10
@OBJ_DEL 255
@BG TITLE,3
>ナレーション
おわり。遊んでくれてありがとう。
\
;; The credits roll: ROLLMODE 1 starts it with the lines centred at x 400, a
;; new line every 600 tenths of a clock unit (37 frames, so lines stand 37
;; pixels apart) and lines 40 pixels high. Each text line becomes a picture
;; that rises from the bottom and fades near the top; a blank line leaves a
;; gap. A BG in the roll fades its picture in over the other one. Once the
;; game has been cleared (E999, set below), a click speeds the roll up.
@ROLLMODE 1,400,600,40
@BG ROLL_SKY1
@MUSIC 1
小さな物語

シナリオ　ＯＲＢＥ開発チーム
絵　ＯＲＢＥ開発チーム
音楽　ＯＲＢＥ開発チーム
@BG ROLL_SKY2
声　ｅＳｐｅａｋ　ＮＧ

エンジン　ＯＲＢＥ

遊んでくれてありがとう






;; ROLLMODE 0 ends the roll: everything fades out, and the story goes on.
@ROLLMODE 0
!E999=1
@RETURN
