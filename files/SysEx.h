// Wave V8 SysEx dump: one System Exclusive message that carries the 5120-byte
// memory image as nibble pairs.
//   0  F0 29 01 0D          header
//   4  hi(k) lo(k) ...      image byte k as two bytes 00..0F, high four bits first
//   10244 F7                end of exclusive
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Bank.h"

namespace sondrel {

inline constexpr std::array<std::uint8_t, 4> kSysExHeader{0xF0, 0x29, 0x01, 0x0D};
inline constexpr std::uint8_t kSysExEnd = 0xF7;
inline constexpr std::size_t kSysExFileSize = kSysExHeader.size() + 2 * kImageSize + 1;

// The image of a whole file (header included; the caller has recognised it).
// Decoding stops at an F7 in a pair or at the last whole pair; the image bytes
// it does not reach are zero. Nothing else is checked.
std::array<std::uint8_t, kImageSize> decodeSysEx(std::span<const std::uint8_t> file);

// The whole kSysExFileSize-byte file of the bank's stored image.
std::vector<std::uint8_t> buildSysEx(const Bank& bank);

// 0 on success, 1 on failure (reason in *reason when given); never leaves a partial file.
int writeSysEx(const Bank& bank, const std::string& path, std::string* reason = nullptr);

} // namespace sondrel
