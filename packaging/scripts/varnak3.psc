Scriptname varnak3 Hidden

; The native function of the SKSE plug-in varnak3.dll, which adds it to the
; game's scripts when the game starts. Compile this file with the game's
; script compiler and ship the compiled varnak3.pex (Data\Scripts) with your
; mod, so that your scripts can call varnak3.DungeonMakeData3.

Int Function DungeonMakeData3(Int floorType, Int b) Global Native
; Makes a 15 x 15 walled hall and writes it to
; Data\SKSE\Plugins\DungeonData\Floore.json below the game's folder.
; floorType: the hall's furnishing: 0 objects and a centre piece, 1 monsters,
; 2 ten work stations, any other value none beyond stairs, treasures and
; entrance; the file's last number is floorType + 1.
; b: not used; the seed is the clock (whole seconds) alone.
; Returns 2 when the new floor is in the file, 1 when it was not written: the
; file then keeps the previous floor, and the plug-in's log
; (skse_example_plugin.log, .log0 or .log1 in the game's folder) says why.
