#RULE
#RULE_ETC
;; The selection tree the title's "シーン選択" opens (SELTREE): the story's two
;; chapters, their branch points and the scenes that replay them. The
;; pictures are drawn by make_tree_pictures.py, whose constants match the
;; places below. A node opens once its E flag is set: chapter one sets E21,
;; chapter two E22 and its question E20 (see chapter1.S and chapter2.S).
;;
;; EXIT: the exit button. PAGE: the left and right arrows, then the ten page
;; buttons (the demo's second chapter has two pages).
EXIT:680,530,770,575
PAGE:300,470,460,470,360,470,410,470,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0
;; Where a node's label lines stand inside it (x, y, size; size 0 is the
;; message font), for the chapters (DESC1), branch points (DESC2) and scenes (DESC3).
DESC1:24,10,0,24,46,0,0,0,0,0,0,0,0,0,0
DESC2:24,30,0,0,0,0,0,0,0,0,0,0,0,0,0
DESC3:24,14,0,24,50,0,0,0,0,0,0,0,0,0,0
;; ● chapter, ○ branch point, ▲ a new page of branch points, ・ scene:
;; E flag, x, y, label ("\N" starts its second line), the background of the
;; level it opens (a scene: SCRIPT or SCRIPT.LABEL), a scene's picture and its place.
●21,200,150,第一章\N夕暮れの部屋,TREE_C1
○21,200,200,ユウがミナを訪ねる,TREE_S1
・21,40,150,夕暮れの部屋\N二人の時間,CHAPTER1,GT_ROOM,540,150
●22,200,320,第二章\N夜の散歩,TREE_C2
○22,200,200,塔の上の星,TREE_S2
・22,40,150,夜の散歩\N窓から塔を見る,CHAPTER2,GT_TOWER,540,150
▲0,0,0
○20,200,200,どこへ行こうか,TREE_S3
・20,40,150,選ぶとき\N庭か、部屋か,CHAPTER2.ASK_SCENE,GT_CHOICE,540,150
