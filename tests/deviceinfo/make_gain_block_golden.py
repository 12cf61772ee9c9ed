#!/usr/bin/env python3
"""Writes tests/data/gainblock_user_1024.bin, the user block that tst_gaindownload builds.

Written apart from the C++ code on purpose: the board positions come from the per-range table
of the record layout (b + 4, b - 11, ...), the CRC from a byte-wise CRC-32/MPEG-2 over each
word's bytes taken most significant first.
"""
import os
import struct

SIZE = 1024


def base_record():
    rec = bytearray((i * 37 + 11) & 0xFF for i in range(107))
    rec[0] = 0x01
    return rec


def board_values(b):
    return b % 8, (b * 3) % 4, (b * 5) % 8


# (first board, last board, high nibble, gain1 offset, gain2 offset, power offset): byte = b + offset
RANGES = [(1, 15, False, 4, 19, 34), (16, 30, True, -11, 4, 19),
          (31, 45, False, 29, 44, 59), (46, 60, True, 14, 29, 44)]


def pack(rec):
    for i in list(range(5, 50)) + list(range(60, 105)):
        rec[i] = 0
    for first, last, high, o1, o2, o3 in RANGES:
        for b in range(first, last + 1):
            for value, offset in zip(board_values(b), (o1, o2, o3)):
                rec[b + offset] |= (value << 4) if high else value
    flags = struct.unpack_from('<I', rec, 51)[0]
    flags |= 1 << 7 | 1 << 15 | 1 << 24   # serial report, automatic gain, balance on
    flags &= ~(1 << 23)                     # per-axis gain off
    flags &= ~(0xF << 10)
    flags |= 12 << 10                       # protocol 12
    struct.pack_into('<I', rec, 51, flags)
    return rec


def mpeg2(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def main():
    image = bytearray((i * 13 + 7) & 0xFF for i in range(SIZE))  # what the buffer held before
    image[0:107] = pack(base_record())
    swapped = b''.join(image[i:i + 4][::-1] for i in range(0, SIZE - 4, 4))
    struct.pack_into('<I', image, SIZE - 4, mpeg2(swapped))
    out = os.path.join(os.path.dirname(__file__), '..', 'data', 'gainblock_user_1024.bin')
    with open(out, 'wb') as f:
        f.write(image)


if __name__ == '__main__':
    main()
