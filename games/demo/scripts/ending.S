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
@RETURN
