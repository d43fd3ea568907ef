// The main program's logic library: its operations live in the area folders.
