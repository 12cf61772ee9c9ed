#!/usr/bin/env python3
"""Writes the calibration golden files of tests/data that tst_calibrationblock compares.

Written apart from the C++ code on purpose: the fields are packed with struct at the offsets of
the block table, the CRC is a byte-wise CRC-32/MPEG-2 over each word's bytes taken most
significant first.
"""
import os
import struct

BLOCK = 1250
IMAGE = 2048
IDENTITY = (1.0, 0.0, 0.0, 0.0, 1.0, 0.0)


def mpeg2(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def word_crc(data):
    return mpeg2(b''.join(data[i:i + 4][::-1] for i in range(0, len(data), 4)))


def fixed(block, mode):
    struct.pack_into('<IBBII', block, 0, mode, 2, 2, 0x4000, 0x4000)


def image_of(block):
    image = bytearray(b'\xff' * IMAGE)
    image[0:BLOCK] = block
    struct.pack_into('<I', image, IMAGE - 4, word_crc(image[:IMAGE - 4]))
    return image


def restore_default():
    block = bytearray(b'\xff' * BLOCK)
    fixed(block, 0)
    struct.pack_into('<6f', block, 14, *IDENTITY)
    return image_of(block)


def single_area(touch_range):
    block = bytearray(BLOCK)
    fixed(block, 3 if touch_range else 1)
    struct.pack_into('<6f', block, 14, *IDENTITY)
    if touch_range:
        struct.pack_into('<4i', block, 806, *touch_range)
    return image_of(block)


def identity_cfg():
    data = struct.pack('<6f', *IDENTITY)
    return data + struct.pack('<I', word_crc(data))


def main():
    out = os.path.join(os.path.dirname(__file__), '..', 'data')
    files = {
        'calibration_restore_default.bin': restore_default(),
        'calibration_single_area.bin': single_area(None),
        'calibration_single_area_range.bin': single_area((0, 0, 32767, 32767)),
        'calibration_identity.cfg': identity_cfg(),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
        print(name, len(data), hex(struct.unpack_from('<I', data, len(data) - 4)[0]))


if __name__ == '__main__':
    main()
