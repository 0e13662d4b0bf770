#!/usr/bin/env python3
"""Writes the seed inputs of the FXB fuzzers next to this script.

fuzz_fxb_wave2v: a regular Wave 2.V bank of two programs and a chunk bank whose
two records carry a little-endian and a big-endian parameter count.
fuzz_simulator: a whole Korvane snapshot (its chunk must reach 65536 bytes) with
an operating system loaded, and one whose chunk is a byte too short.
"""
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent
PARAMS = 89
BIG_ENDIAN_COUNT_VERSION = 0x10203
SIMULATOR_CHUNK = 0x100E4


def words(*values):
    return b"".join(struct.pack(">I", v & 0xFFFFFFFF) for v in values)


def bank_header(fx_magic, fx_id, programs, version=1):
    return b"CcnK" + words(0) + fx_magic + words(version) + fx_id + words(1, programs) + bytes(128)


def program(fx_magic, fx_version, name, little_endian_count=False):
    count = struct.pack("<I" if little_endian_count else ">I", PARAMS)
    header = b"CcnK" + words(4 * PARAMS + 48) + fx_magic + words(0) + b"2900" + words(fx_version) + count
    params = b"".join(struct.pack(">f", (k % 11) / 10) for k in range(PARAMS))
    return header + name.ljust(28, b"\0") + params


def write(target, name, content):
    folder = HERE / target
    folder.mkdir(exist_ok=True)
    (folder / name).write_bytes(content)


def main():
    write("fuzz_fxb_wave2v", "regular-2",
          bank_header(b"FxBk", b"2900", 2) + program(b"FxCk", 1, b"One") + program(b"FxCk", 1, b"Two"))
    chunk = program(b"FPCh", 1, b"Little", True) + program(b"FPCh", BIG_ENDIAN_COUNT_VERSION, b"Big")
    write("fuzz_fxb_wave2v", "chunk-2", bank_header(b"FBCh", b"2900", 2) + words(len(chunk)) + chunk)

    snapshot = bytearray(SIMULATOR_CHUNK)
    snapshot[0x0D] = 40
    for k in range(5120):
        snapshot[0x400 + k] = (k * 37) & 0xFF
    snapshot[0x4000] = 1
    snapshot[0xEFFD] = 0x45
    header = bank_header(b"FBCh", b"Krvn", 1, version=2)
    write("fuzz_simulator", "snapshot-2.3", header + words(SIMULATOR_CHUNK) + bytes(snapshot) + bytes(3))
    write("fuzz_simulator", "short", header + words(0xFFFF) + bytes(snapshot[:0xFFFF]))


if __name__ == "__main__":
    main()
