;; Movies. A full-screen movie made from the demo's own pictures and music
;; (movies/make_movies.sh), then a movie as the background of a scene, looping,
;; with music from the numbered Ogg Vorbis track 2 (ob_ogm.orb).
;;
;; ANIM plays a movie from ob_anim.orb (or a patch, or a file "NAME.MPG" of the
;; game folder). The script waits until it is over; a click ends it early
;; (unless S28 is 1). With G52 set (movies off) it is skipped.
@MUSIC 0
@ANIM OPENING
;; BG_ANIM shows a movie in place of the background picture; it starts again
;; at its end. A "!" before the name plays it once and keeps its last picture.
@MUSIC 2
@BG_ANIM SKYLOOP,0
>ミナ
雲が流れていくね。
\
>ユウ
ずっと見ていられるよ。
\
;; Any background picture ends the movie background.
@BG BG_ROOM,0
@RETURN
