/*
 * Builds a 256-entry CRC table once, then folds each little-endian 32-bit word into the CRC a byte
 * at a time, most significant byte first.
 */
#include "sim/wordcrc.h"

#include <array>
#include <cstddef>

namespace {
std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 byte = 0; byte < 256; ++byte) {
        // Puts the byte in the top eight bits, so the MSB-first shifts below divide it by the
        // polynomial.
        quint32 crc = byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        table[byte] = crc;
    }
    return table;
}
} // namespace

quint32 wordCrc32(const quint8 *data, int wordCount)
{
    // Initialised once, on the first call, even when threads make that call together.
    static const std::array<quint32, 256> table = makeTable();
    quint32 crc = 0xFFFFFFFFu;
    for (int word = 0; word < wordCount; ++word) {
        // Widening before the multiply keeps the byte offset from overflowing int for large word
        // counts.
        const quint8 *bytes = data + 4 * std::ptrdiff_t(word);
        // The word is little-endian in memory; its most significant byte goes first.
        for (int index = 3; index >= 0; --index)
            crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[index]) & 0xFFu];
    }
    return crc;
}
