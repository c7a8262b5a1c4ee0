;; Commands that change the scene through the engine's own variables.

;; SET_SPR X moves the standard horizontal positions: with two values it sets
;; the table used by a set of two sprites, so the pair stands closer together.
@SET_SPR X,300,500
@SPR #YUA1,MINA,0

;; OBJ writes the fields of a screen object: object 0 (the clock) gets
;; field 1 = x, field 2 = y and field 3 = opacity.
@OBJ 0,40,40,160

;; FLAGSET fills a range of variables: V20 to V24 become 1 ...
@FLAGSET V,20,24,1
;; ... and FLAGSET2 writes a list of values from V30 on (V30 = 3, V31 = 1, V32 = 4).
@FLAGSET2 V,30,3,1,4

>ナレーション
立ち位置と時計を変数で動かしました。
\

;; SET_SPR R gives the standard positions their defaults again.
@SET_SPR R
@SPR #YUA1,MINA,0
@RETURN
