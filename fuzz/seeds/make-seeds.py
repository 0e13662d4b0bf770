#!/usr/bin/env python3
"""Writes the seed inputs of the memory-image fuzzers next to this script.

Each seed reaches one path of its reader that random bytes would take long to
find: the SysEx end marker, the Waveterm A record kinds (padding, type 16, a
name record, a combiprogram marker that selects the 2.3 layout) and a whole
Waveterm B file.
"""
from pathlib import Path

HERE = Path(__file__).resolve().parent
SYSEX_HEADER = bytes([0xF0, 0x29, 0x01, 0x0D])
IMAGE_SIZE = 5120
COMBI_MARKER_ADDRESS = 4480 + 31
NAME_ADDRESS = 0xC0C0


def data_record(address, data):
    return bytes([0x02, address >> 8, address & 0xFF, len(data)]) + bytes(data)


def write(target, name, content):
    folder = HERE / target
    folder.mkdir(exist_ok=True)
    (folder / name).write_bytes(content)


def main():
    pairs = bytes(b for k in range(40) for b in ((k * 7) % 16, (k * 5) % 16))
    write("fuzz_sysex_image", "ended", SYSEX_HEADER + pairs + b"\xF7" + pairs[:6])
    write("fuzz_sysex_image", "cut-pair", SYSEX_HEADER + pairs + b"\x03")

    write("fuzz_waveterm_a", "records",
          b"\x00\x00" + data_record(0, range(1, 52)) + b"\x16\x01\x02\x00"
          + data_record(COMBI_MARKER_ADDRESS, [0x55]) + data_record(NAME_ADDRESS, b"Seed\x00")
          + data_record(8, []) + b"\x03")
    write("fuzz_waveterm_a", "top-of-memory", data_record(0xFFF0, range(16)))

    name = b"Seed bank".ljust(64, b" ")
    image = bytearray(IMAGE_SIZE)
    image[COMBI_MARKER_ADDRESS] = 0x55
    header = b"WB" + bytes(18) + (IMAGE_SIZE).to_bytes(2, "big") + bytes(16)
    write("fuzz_waveterm_b", "bank", header + name + bytes(image))


if __name__ == "__main__":
    main()
