// The bank stream: the native ".sdr" file and the clipboard payload.
//   bank header    156 bytes  'CcnK' 0 'FxBk' 1 'WtmC' 1 (programs + combis + 1), 128 zero bytes
//   bank record     68 bytes  'CcnK' 0 'FxCk' 0 'SdrB' 1 3, name[28], programs, combis, isWave2V
//   program record 628 bytes  'CcnK' 0 'FxCk' 0 'SdrB' 1 143, name[28], global[28], group a[57],
//                             group b[57], isWave2V
//   combi record   176 bytes  as a program record with 30 parameters
// Every word is big-endian, every parameter a float holding a whole number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sondrel {

class Archive;
class Bank;
class ByteSource;
class Combiprogram;
class Program;

inline constexpr std::size_t kBankHeaderSize = 156;
inline constexpr std::size_t kBankRecordSize = 68;
inline constexpr std::size_t kProgramStreamRecordSize = 628;
inline constexpr std::size_t kCombiStreamRecordSize = 176;

// Reading failure codes, in the order the reader can meet them.
enum BankStreamCode : int {
    kShortBankHeader = 1,
    kBadBankHeader = 2,
    kShortBankRecord = 3,
    kBadBankRecord = 4,
    kCountMismatch = 6,
    kShortRecordStart = 10,
    kBadRecord = 11,
    kShortRecordRest = 12,
};

std::vector<std::uint8_t> writeBankStream(const Bank& bank);

// True when the bytes open with the bank header's magic words ('CcnK' at 0, 'FxBk'
// at 8, 'WtmC' at 16): such a file is a native bank, whatever follows.
[[nodiscard]] bool startsWithBankHeader(std::span<const std::uint8_t> bytes);

// Reads a whole stream into bank; raises Failure with one of the codes above and
// then leaves the bank as it was. Never allocates for more records than the bytes hold.
void readBankStream(Bank& bank, std::span<const std::uint8_t> bytes);
// The same from a source read front to back (a file read in blocks).
void readBankStream(Bank& bank, ByteSource& source);

// The bank stream through an archive: a storing archive takes the whole stream (or
// one record), a loading archive is read as above.
void serialize(Bank& bank, Archive& archive);
void serialize(Program& program, Archive& archive);
void serialize(Combiprogram& combi, Archive& archive);

} // namespace sondrel
