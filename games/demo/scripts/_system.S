#RULE
#RULE_ETC
;; The engine's own screens, adapted to the demo (read once at start-up).
;; The backlog screen's exit button, below its scroll track.
BLOG_EXIT:700,562,772,592
