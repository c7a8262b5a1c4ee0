;; The demo game starts here.
!S1=1
@TITLE ORBE デモ
@MUSIC 1
@BG BG_SKY,0
@WIN_OPEN 0
@CV NARR001
>ナレーション
ORBEのデモへようこそ。
\
@CALL SCENE1
:IDLE
@VSYNC
@GO IDLE
