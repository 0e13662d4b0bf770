// Waveterm ".usr" files: pieces of the Waveterm's 64 KiB address space, which
// holds the 5120-byte memory image at address 0 and the NUL-terminated bank name
// at kWavetermNameAddress.
//
// Waveterm A: a list of records, zero bytes skipped before each one:
//   02 addrHi addrLo n data[n]   n bytes for the big-endian 16-bit address
//   16 x x                       ignored
//   any other type (or the end of the data) ends the list
// Waveterm B:
//   0 "WB" | 2 (18) | 20 data length, big-endian, at least 5120 | 22 (16)
//   38 bank name, 64 bytes padded with spaces | 102 the 5120-byte memory image
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Bank.h"

namespace sondrel {

inline constexpr std::size_t kWavetermMemorySize = 65536;
inline constexpr std::size_t kWavetermNameAddress = 49344;
// What the first bytes of a file must be for it to be read as Waveterm A or B.
inline constexpr std::uint8_t kWavetermADataRecord = 0x02;
inline constexpr std::array<std::uint8_t, 2> kWavetermBMagic{'W', 'B'};

// Copies the records of a Waveterm A file into a kWavetermMemorySize-byte memory
// image (zeroed by the caller). False, with the reason in *reason when given, when the
// first record is of no known type, a record runs past the end of the file, or its data
// runs past the 64 KiB.
[[nodiscard]] bool parseWavetermA(std::span<const std::uint8_t> file, std::uint8_t* memoryImage,
                                  std::string* reason = nullptr);

// Copies the image and the trimmed name of a whole Waveterm B file ("WB" included)
// into the memory image. False, with the reason in *reason when given, when the file is
// shorter than its 5222-byte layout or declares fewer than 5120 data bytes.
[[nodiscard]] bool parseWavetermB(std::span<const std::uint8_t> file, std::uint8_t* memoryImage,
                                  std::string* reason = nullptr);

// The text at the name address up to its NUL or the end of the memory image.
std::string wavetermBankName(const std::uint8_t* memoryImage);

// The bank's stored image as 21 data records (5204 bytes), no name, no end record.
std::vector<std::uint8_t> buildWavetermA(const Bank& bank);

// 0 on success, 1 on failure (reason in *reason when given); never leaves a partial file.
int writeWavetermA(const Bank& bank, const std::string& path, std::string* reason = nullptr);

} // namespace sondrel
