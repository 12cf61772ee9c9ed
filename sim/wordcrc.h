#pragma once
// The frame's own check of a flash block: CRC-32/MPEG-2 (poly 0x04C11DB7, init 0xFFFFFFFF, no
// reflection, no final XOR) over 32-bit little-endian words, each fed most significant byte first.
// Written here independently of the host's code, so that a mistake on one side shows.

#include <QtGlobal>

// Any thread. wordCount words from data (4 * wordCount bytes).
quint32 wordCrc32(const quint8 *data, int wordCount);
