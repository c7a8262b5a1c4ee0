#RULE
#RULE_SPR
{
PREFIX:YU
BODY:A,YU_BODY_A
BODY:B,YU_BODY_B
FACE:1,YU_FACE_1,90,82
FACE:2,YU_FACE_2,90,82
FACE:3,YU_FACE_3,90,82
}
;; Mina as the character viewer (_view.S, viewer 4) composes her: two
;; dresses and two faces. The story itself shows her whole picture MINA.
{
PREFIX:MINA
BODY:A,MINA_BODY_A
BODY:B,MINA_BODY_B
FACE:1,MINA_FACE_1,90,82
FACE:2,MINA_FACE_2,90,82
}
#END
