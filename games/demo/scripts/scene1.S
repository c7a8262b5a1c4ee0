;; The first scene: a conversation and a choice of path by a variable.
@SE CHIME
@SELOOP WIND,0
@BG BG_ROOM,30
@CV YU001
>ユウ
やあ、ミナ。今日もいい天気だね。
\
@CV MINA001
>ミナ
そうだね。散歩にでも行こうか。
\
!V10=V10+1
@IF V10>=1
{
	@CV YU002
	>ユウ
	うん、行こう！
	\
	@LPSEFO 2000,0
	@MUSIC -10
}
@RETURN
