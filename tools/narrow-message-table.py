#!/usr/bin/env python3
"""Rewrites a compiled message table (windmc's .bin) so that every text made of ASCII characters alone is
stored as an ANSI entry: half the bytes, and the same text from FormatMessageW, which widens an ANSI
entry through the ANSI code page (ASCII is the same in every one). Other texts stay UTF-16.

    narrow-message-table.py FOLDER      (every .bin file windmc wrote there)
"""
import pathlib
import struct
import sys

UNICODE_FLAG = 0x0001


def entries_of(table, offset, count):
    for _ in range(count):
        length, flags = struct.unpack_from("<HH", table, offset)
        yield flags, table[offset + 4 : offset + length]
        offset += length


def narrowed(flags, text):
    if not flags & UNICODE_FLAG:
        return flags, text
    value = text.decode("utf-16-le").split("\0", 1)[0]
    if not value.isascii():
        return flags, text
    return 0, value.encode("ascii") + b"\0"


def entry_bytes(flags, text):
    # An entry's length covers its header and text and is a multiple of four.
    padded = text + b"\0" * (-(4 + len(text)) % 4)
    return struct.pack("<HH", 4 + len(padded), flags) + padded


def main(path):
    with open(path, "rb") as source:
        table = source.read()
    (block_count,) = struct.unpack_from("<I", table, 0)
    blocks = [struct.unpack_from("<III", table, 4 + 12 * index) for index in range(block_count)]
    bodies = []
    for low, high, offset in blocks:
        bodies.append(b"".join(entry_bytes(*narrowed(*entry)) for entry in entries_of(table, offset, high - low + 1)))
    header = struct.pack("<I", block_count)
    offset = 4 + 12 * block_count
    for (low, high, _), body in zip(blocks, bodies):
        header += struct.pack("<III", low, high, offset)
        offset += len(body)
    with open(path, "wb") as target:
        target.write(header + b"".join(bodies))


if __name__ == "__main__":
    for table_path in sorted(pathlib.Path(sys.argv[1]).glob("*.bin")):
        main(table_path)
