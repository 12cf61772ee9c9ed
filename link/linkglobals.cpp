/*
 * Defines the program-wide oldAdMode flag; it stays 0 unless main sets it.
 */
#include "link/linkglobals.h"

int oldAdMode = 0;
