// The import: a foreign bank file, recognised by its first bytes in this order,
// read into a fresh Bank(87, 20):
//   F0 29 01 0D   Wave V8 SysEx dump
//   "CcnK"        FXB bank: an 'FBCh' bank with fx id 'Krvn' is a simulator snapshot,
//                 any other one a Wave 2.V bank
//   "WB"          Waveterm B file
//   02            Waveterm A file
//   otherwise     a raw memory image of at least 5120 bytes (the first 5120 are used)
// A magic matches only when the file holds all of its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/FileIO.h"
#include "files/FileKind.h"

namespace sondrel {

enum ImportCode : int {
    kImportUnreadable = 1,
    kImportTooLarge = 2,
    kImportBadFxb = 3,
    kImportBadWavetermB = 5,
    kImportBadWavetermA = 6,
    kImportUnrecognised = 7,
    kImportUnexpected = 99,
};

// No bank file comes near this; the limit keeps a device or a pipe from filling memory.
inline constexpr std::size_t kMaxInputFileSize = std::size_t{64} << 20;

// Image types: what the memory image loader is told.
inline constexpr int kImageTypeAutomatic = -1;
inline constexpr int kImageTypeWave22 = 2;
inline constexpr int kImageTypeWave23 = 3;

// The whole file, for the import or the native reader: code 1 when it cannot be
// read (with Waiting::Never also when it is not a regular file), code 2 when it
// holds more than kMaxInputFileSize bytes.
std::vector<std::uint8_t> readInputFile(const std::string& path, Waiting waiting = Waiting::Never);
// The same for the rest of an open descriptor (standard input).
std::vector<std::uint8_t> readInputStream(int fd);
// The same for an open file's bytes not yet taken.
std::vector<std::uint8_t> readInputRest(FileReader& file);
// A failure of opening or reading a file as readInputFile reports it ("cannot read: ...").
Failure inputFailure(const Failure& failure);

// The bank of a whole foreign file and its kind; imageType -1, 2 or 3 decides the
// layout of a memory image. Raises Failure with an ImportCode (3, 5, 6, 7, 2 for
// memory, 99 for anything unexpected).
LoadedBank importBank(std::span<const std::uint8_t> bytes, int imageType);

// readInputFile, then importBank.
LoadedBank importFile(const std::string& path, int imageType);

} // namespace sondrel
