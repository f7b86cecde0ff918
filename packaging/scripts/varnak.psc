Scriptname varnak Hidden

; The native function of the SKSE plug-in varnak.dll, which adds it to the
; game's scripts when the game starts. Compile this file with the game's
; script compiler and ship the compiled varnak.pex (Data\Scripts) with your
; mod, so that your scripts can call varnak.DungeonMakeData.

Int Function DungeonMakeData(Int a, Int b) Global Native
; Makes a 24 x 24 dungeon of rooms in divided areas and writes it to
; Data\SKSE\Plugins\DungeonData\Floor.json below the game's folder, the file
; that varnak2.DungeonMakeData2 writes too.
; a, b: their sum plus the clock (whole seconds) is the seed.
; Returns 2 when the new floor is in the file, 1 when it was not written: the
; file then keeps the previous floor, and the plug-in's log
; (skse_example_plugin.log, .log0 or .log1 in the game's folder) says why.
