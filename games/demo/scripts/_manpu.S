#RULE
#RULE_ETC
;; Manga symbols, one entry per name used by MANPU (name, sprite position).
;; GRA lists the frame pictures (GRA_C BASE,n names BASE1 ... BASEn);
;; TYPE:TOP hangs the symbol at the top centre of the sprite at its position,
;; BACK puts it behind the sprites. The other lines are the animation, one
;; letter a command: P frame, X/Y offset, F opacity, W wait (frames),
;; [n ... ] and {n ... } loops run n times, ~ waits a frame, E ends.
;; "+" and "-" change a value instead of setting it.
;;
;; A sweat drop beside the face: it swells, stays, slides down and fades.
:ASE
GRA:MANPU_ASE1,MANPU_ASE2,MANPU_ASE3
TYPE:TOP
X62,Y70,P1,W6,P2,W6,P3,W40
{40,Y+1,~,}
{10,Y+1,F-25,~,}
E
;; Sparkles that twinkle four times, behind the sprite ...
:KIRA_BACK
GRA_C:MANPU_KIRA,2
TYPE:TOP,BACK
X-45,Y12,[4,P1,W8,P2,W8,]
E
;; ... and in front of it, a little later.
:KIRA_FRONT
GRA_C:MANPU_KIRA,2
TYPE:TOP
X60,Y60,W10,[4,P2,W8,P1,W8,]
E
