/*
 * Computes an MSB-first CRC-32, polynomial 0x04C11DB7, start 0xFFFFFFFF, no final inversion, over
 * little-endian 32-bit words; storeBlockCrc writes it into a block's last word.
 */
#include "calibration/crc32words.h"

#include <QtEndian>

namespace {
const quint32 CRC32_WORDS_POLYNOMIAL = 0x04C11DB7;
}

quint32 crc32Words(const quint8 *data, int wordCount)
{
    quint32 crc = 0xFFFFFFFF;
    for (int i = 0; i < wordCount; ++i) {
        quint32 word = qFromLittleEndian<quint32>(data + 4 * qsizetype(i));
        for (int bit = 0; bit < 32; ++bit) {
            const bool top = ((crc ^ word) & 0x80000000u) != 0;
            crc <<= 1;
            if (top)
                crc ^= CRC32_WORDS_POLYNOMIAL;
            word <<= 1;
        }
    }
    return crc;
}

bool storeBlockCrc(quint8 *block, int blockSize)
{
    if (blockSize < 4 || blockSize % 4 != 0)
        return false;
    // The last word is left out because it receives the CRC.
    const int words = blockSize / 4 - 1;
    qToLittleEndian<quint32>(crc32Words(block, words), block + blockSize - 4);
    return true;
}
