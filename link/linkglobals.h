#pragma once
// Link-level program-wide values.

// 1 when the program was started with "-oldAD": the draw and AD stream modes use the older
// payload bytes. Set once by main before any window sends a mode.
extern int oldAdMode;
