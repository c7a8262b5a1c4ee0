#RULE
#RULE_DIC
;; The dictionary (DICT): the words the story meets. MAX is the highest entry
;; number; each entry starts with ":" and its number in three digits, and its
;; lines (21 full-width characters fit a line) run to the next entry. Entry n
;; shows the picture "mondic" + its three digits (make_dictionary_pictures.py).
;; 23, 10 and 24 lead the order in which the first opening looks for a
;; registered word, so the dictionary opens on one of them.
MAX:24
:010
アンタレス
　
さそり座でいちばん明るい星。
赤く光るので、火星と並べて
「火星に対抗するもの」と呼ばれる。
夏の夜、南の空の低いところに見える。
:023
夕焼け
　
日が沈むころ、西の空が赤く
染まること。空気の中の細かな粒が
青い光を散らし、赤い光だけが
遠くまで届くために起こる。
　
ミナの部屋の窓からよく見える。
:024
塔
　
町のはずれに立つ古い塔。
てっぺんに灯りがともると、
夜の散歩の目じるしになる。
　
いつ、だれが建てたのかは
だれも知らない。
　
窓からは、塔の上に
星が出ているのが見える。
　
ミナは子どものころ、
塔のてっぺんまで
のぼってみたかったという。
　
けれど扉には、いつも
鍵がかかっていた。
　
いつか二人で
のぼってみようか。
