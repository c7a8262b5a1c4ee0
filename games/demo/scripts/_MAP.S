#RULE
#RULE_MAP_OLD
;; Click maps, one section per map name used by CLICKMAP.
;; TYPE 0: rectangles on the base picture; under the pointer the same
;; rectangle of the hover picture is shown. A "*" line fades out slowly.
:ROOM
TYPE:0
GRA:MAP_ROOM,MAP_ROOM_LIT
;; the window (fades out when the pointer leaves)
*,140,120,320,330
;; the door
0,500,150,640,470
