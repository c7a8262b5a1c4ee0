// Archive, loader and definition-line code lives beside this file.
