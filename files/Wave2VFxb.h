// The Wave 2.V bank files of the export: a regular 'FxBk' bank of 128 programs
// (52892 bytes), optionally followed by zero bytes up to the file length that the
// Waldorf variants use (53000).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sondrel {

class Bank;

inline constexpr std::size_t kWave2VSteinbergFileLength = 52892;
inline constexpr std::size_t kWave2VWaldorfFileLength = 53000;

// The file's bytes: programs 0..127 of the bank (group a), then "Basic 2.2" defaults;
// never shorter than the 52892-byte bank itself.
std::vector<std::uint8_t> buildWave2VFxb(const Bank& bank, std::int32_t fxVersion,
                                         std::size_t fileLength);

// Writes the file atomically: 0 on success, 1 on failure with the reason in *reason.
int writeWave2VFxb(const Bank& bank, const std::string& path, std::int32_t fxVersion,
                   std::size_t fileLength, std::string* reason = nullptr);

} // namespace sondrel
