;; The first scene: a conversation and a choice of path by a variable.
@BG BG_ROOM,30
>ユウ
やあ、ミナ。今日もいい天気だね。
\
>ミナ
そうだね。散歩にでも行こうか。
\
!V10=V10+1
@IF V10>=1
{
	>ユウ
	うん、行こう！
	\
}
@RETURN
