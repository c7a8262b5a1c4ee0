;; The message window, scene by scene: speakers and their name plate, a face in
;; the window, ruby, coloured words, a timed wait inside a page, the full-screen
;; text mode, and the quick buttons above the window (skip, hide, backlog, auto,
;; quick save, quick load, voice again).
;;
;; The demo runs in text mode 1: text lines gather on one page, and a line
;; holding only a backslash waits for the click that starts the next page.
;; Text lines are Shift-JIS message text; one-byte letters in them are not
;; shown. Tags in brackets change the text as it types:
;;   [~よみ]   ruby over the characters that follow
;;   [C rgb]   the colour of the following characters (three hexadecimal digits)
;;   [W ms]    wait, then go on with the next line (end the line with the tag;
;;             the next line goes on in the same row)
;;   [cv NAME] play a voice (it is also listed with the page in the backlog)
;;   [S speed] the text speed of the rest of the page (255 = at once)
;;   [E n]     the reveal effect of the following characters (0-6)
@BG BG_ROOM,0
@SPR MINA,0
;; A face stands in the window: the text moves right to make room for it.
@FACE FACE_MINA,0
>$1
ねえ、$0。窓の外を見て。[C F80]夕焼け[C FFF]がとてもきれいだよ。
\
;; A speaker line puts the name on the plate; FACE without a name takes the face away.
>ナレーション
@FACE
二人はしばらく黙って空を見ていた。
\
@FACE FACE_YU,0
>$0
あの[~あか]赤い[~ほし]星、名前は何だっけ……[W 800]\
……そうだ、[C 8CF]アンタレス[C FFF]だ。
\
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
　その夜、二人は遅くまで星の話をした。
　赤い星、白い星、名前のない星。
　数えきれないほどの光が、静かに瞬いていた。
\
@TW_MODE 0
@OVR OFF,0
>ナレーション
右上のボタンで、スキップ、ウィンドウを隠す、履歴、オートなどが使えます。
\
@RETURN
