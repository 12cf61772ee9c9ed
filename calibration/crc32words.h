#pragma once
// The word CRC that ends every block the program writes to the frame's flash.

#include <QtGlobal>

// CRC over `wordCount` 32-bit words, each read little-endian from `data`: polynomial 0x04C11DB7,
// initial value 0xFFFFFFFF, most significant bit first, no reflection, no final XOR. No words
// give 0xFFFFFFFF. Any thread.
quint32 crc32Words(const quint8 *data, int wordCount);

// Stores crc32Words over all words of `block` but the last into its last four bytes,
// little-endian. `blockSize` must be a multiple of 4 and at least 4; otherwise nothing is
// written and the result is false. Any thread.
bool storeBlockCrc(quint8 *block, int blockSize);
