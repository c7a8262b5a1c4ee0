;; The first scene: a conversation with voices, faces that change, and a choice of path by a variable.
@SE CHIME
@SELOOP WIND,0
@SPR #YUA2,-,0
@CV YU001
>ユウ
やあ、ミナ。今日もいい天気だね。
\
@SPR #YUB3,-,0
@CV MINA001
>ミナ
そうだね。散歩にでも行こうか。
\
!V10=V10+1
@IF V10>=1
{
	@OBJ_MOV 1,0,400,520,500
	@OVR OFF,0
	@BG BG_ROOM,2
	@CHAR 0,MINA,300,0
	@CHAR 1,YU_BODY_B,520,0
	@ZOOM_SPR 1,90,0
	@CV YU002
	>ユウ
	うん、行こう！
	\
	@LPSEFO 2000,0
	@MUSIC -10
}
@RETURN
