;; 小さな物語 (A small story): the demo game starts here.
;;
;; This script is the title: the opening movie, the title picture and a click
;; to start. Then the two chapters and the ending are called in turn, and the
;; ending comes back here, to the title.
;;   chapter1.S  第一章 夕暮れの部屋: voices, faces, the message window's text tags
;;   chapter2.S  第二章 夜の散歩: transitions, a choice, a click map, movies
;;   ending.S    おわり: the route the player took decides the last words
;; GAMEINIT starts from fresh variables and sets S24 = 1 when no save exists yet.
;; S1 = 1: a game is running; SAVECTRL 0 then lets the window menu's save and load work.
@GAMEINIT
!S1=1
@SAVECTRL 0
@TITLE ORBE デモ
@WIN_OPEN 0
:TITLE
;; The opening movie (movies/make_movies.sh) plays over the whole screen with
;; its own sound; a click ends it early. Music 0 stops the music first.
@MUSIC 0
@ANIM OPENING
;; The title picture fades in (code 2) while the title music starts.
:TITLE_PAGE
@MUSIC 1
@BG TITLE,2
;; The title text uses the full-screen text mode: no window picture, the
;; text stands anywhere on the screen. A line holding only a backslash waits
;; for the click that starts the game.
@TW_MODE 1
;; Once there is more to offer than a new story, the title asks instead: when
;; a save exists (S24 = 0, from GAMEINIT) or the story has shown a picture of
;; the gallery (E998, kept with the shared save data) or chapter one was read
;; (E21, which opens the selection tree).
@IF S24==0
{
	@GO TITLE_ENTRIES
}
@IF E998==1
{
	@GO TITLE_ENTRIES
}
@IF E21==1
{
	@GO TITLE_ENTRIES
}
@CV NARR001
　
　
　
　
　　　　　　　　　　小さな物語
　　　　　　　　　ＯＲＢＥ　デモ
　
　　　　　　ＯＲＢＥのデモへようこそ。
　
　
　　　　　　　　クリックではじめる
\
:TITLE_START
@TW_MODE 0
;; A new game: the variables of the story start from nothing. V10 is kept:
;; it counts how many times the story has been started (chapter1.S).
@FLAGSET V,20,39,0
@CALL CHAPTER1
@CALL CHAPTER2
@CALL ENDING
@GO TITLE

;; The title's entries: a choice above the title text (the plates stand in
;; the upper half of the screen, so the text moves down); an option whose
;; condition is false is not offered. S0 = 1 while it asks: this choice writes
;; no automatic save and offers no save screen.
;;   はじめから  a new story
;;   ロード      the load screen (LOAD 0); closing it asks again
;;   ギャラリー  the viewers of _view.S; closing them comes back to the title.
;;               The gallery runs outside a game (S1 = 0); the story starts as one again.
;;   シーン選択  the selection tree of seltree.S, once chapter one was read (E21);
;;               a scene replays and comes back to the tree, its exit to the title.
;;   キャラクター the character viewer (_view.S, viewer 4), from the same point on.
;; The "設定" button at the bottom right (quick button 9) opens the
;; configuration screen while the title waits.
:TITLE_ENTRIES
@CV NARR001
　
　
　
　
　
　
　
　
　　　　　　　　　　小さな物語
　　　　　　　　　ＯＲＢＥ　デモ
!S0=1
@SELECT
{
<はじめから
	!S0=0
	!S1=1
	@SAVECTRL 0
	@GO TITLE_START
<(S24==0)ロード
	@LOAD 0
	@GO TITLE_ENTRIES
<(E998==1)ギャラリー
	!S0=0
	;; A scene replayed from the gallery shows the message window as the story does.
	!S1=0
	@TW_MODE 0
	@VIEWER 1
	@GO TITLE_PAGE
<(E21==1)シーン選択
	!S0=0
	!S1=0
	@TW_MODE 0
	@SELTREE
	@GO TITLE_PAGE
<(E21==1)キャラクター
	!S0=0
	!S1=0
	@TW_MODE 0
	@VIEWER 4
	@GO TITLE_PAGE
}
