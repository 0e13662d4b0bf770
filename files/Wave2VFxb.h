// Wave 2.V banks: ".fxb" files with fx id '2900' in two forms.
//   regular 'FxBk' bank   the bank header, then program chunks 'CcnK' .. 'FxCk' .. '2900',
//                         each one program record; the export writes 128 of them (52892
//                         bytes), the Waldorf variants followed by zero bytes up to 53000
//   'FBCh' chunk bank     the chunk is a run of big-endian program records with the fx
//                         magic 'FPCh'; records with another parameter count than 89 are
//                         skipped. Below fx version 1.2.3 their count is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/FxbFile.h"
#include "model/Program.h"

namespace sondrel {

class Bank;

inline constexpr int kWave2VBankPrograms = 128;
inline constexpr std::size_t kWave2VBankSize =
    kFxbBankHeaderSize + kWave2VBankPrograms * kWave2VRecordSize;
inline constexpr std::size_t kWave2VSteinbergFileLength = kWave2VBankSize;
inline constexpr std::size_t kWave2VWaldorfFileLength = 53000;
// The fx versions the export writes: 1, and 1.2.3 (bytes 00 01 02 03). From 1.2.3 on,
// chunk records store their parameter count big-endian.
inline constexpr std::int32_t kWave2VVersion1 = 1;
inline constexpr std::int32_t kWave2VVersion123 = 0x10203;
static_assert(kWave2VBankSize == 52892);

// Loads a parsed Wave 2.V bank into bank, each program flagged isWave2V. False, with the
// reason in *reason when given, when the file is refused: a file that is not a '2900'
// bank, a negative program count, or a chunk bank announcing none or more than 65,536
// leaves the bank unchanged; a fault met while reading the programs (a wrong record,
// more chunk records than announced, a record past the end of the chunk) empties it.
[[nodiscard]] bool loadWave2V(Bank& bank, const FxbFile& fxbFile, std::string* reason = nullptr);

// The 128-program regular bank, kWave2VBankSize bytes into a zeroed buffer: programs
// first..last (clamped to the bank's first 128) of the given group, then default programs
// named "Basic 2.2".
void storeWave2V(const Bank& bank, std::uint8_t* out, int first, int last, int groupIndex,
                 std::int32_t fxVersion);

// The file's bytes: programs 0..127 of the bank (group a), then "Basic 2.2" defaults;
// never shorter than the 52892-byte bank itself.
std::vector<std::uint8_t> buildWave2VFxb(const Bank& bank, std::int32_t fxVersion,
                                         std::size_t fileLength);

// Writes the file atomically: 0 on success, 1 on failure with the reason in *reason.
int writeWave2VFxb(const Bank& bank, const std::string& path, std::int32_t fxVersion,
                   std::size_t fileLength, std::string* reason = nullptr);

} // namespace sondrel
