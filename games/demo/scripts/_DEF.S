;; Macros of the demo game: "#NAME<tab>value" lines from the second line on.
#WAIT_SHORT	@SLEEP 500
