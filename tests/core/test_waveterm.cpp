/*
 * Checks the Waveterm formats against a zeroed memory buffer of kWavetermMemorySize bytes.
 * buildWavetermA turns a bank into a list of address records, parseWavetermA and parseWavetermB
 * copy file contents into that memory, and wavetermBankName reads the name kept at
 * kWavetermNameAddress. Every result is compared as a whole memory image, so a stray write
 * anywhere fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/RawImage.h"
#include "files/Waveterm.h"

using namespace sondrel;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Memory = std::vector<std::uint8_t>;

Memory freshMemory()
{
    return Memory(kWavetermMemorySize, 0);
}

Memory memoryWith(const std::vector<std::pair<std::size_t, Bytes>>& writes)
{
    Memory memory = freshMemory();
    for (const auto& [address, bytes] : writes) {
        // Writes are applied in order, so later ones overwrite earlier overlapping ones.
        std::copy(bytes.begin(), bytes.end(),
                  memory.begin() + static_cast<std::ptrdiff_t>(address));
    }
    return memory;
}

// A Waveterm B file: declared data length, the 64-byte name field and the image
// (byte k of the image is k * 13), padded or cut to size bytes.
Bytes wavetermB(std::uint16_t dataLength, const std::string& nameField, std::size_t size = 5222)
{
    // The 38 header bytes hold the magic WB at 0 and the big-endian data length at 20 and 21; the
    // space-padded name follows at 38 and the image at 102.
    Bytes file(38, 0);
    file[0] = 'W';
    file[1] = 'B';
    file[20] = static_cast<std::uint8_t>(dataLength >> 8);
    file[21] = static_cast<std::uint8_t>(dataLength);
    std::string name = nameField;
    name.resize(64, ' ');
    file.insert(file.end(), name.begin(), name.end());
    for (std::size_t k = 0; k < kImageSize; ++k) {
        file.push_back(static_cast<std::uint8_t>(k * 13));
    }
    // The default 5222 = 102 + 5120 fits data length 5120 exactly. A larger size pads with 0x5A,
    // and a smaller one cuts the image.
    file.resize(size, 0x5A);
    return file;
}

} // namespace

TEST(WavetermA, WrittenFileIsTwentyOneRecordsThatReadBackToTheImage)
{
    Bank bank(87, 20);
    bank.program(86).global[kWavetable] = 9;
    bank.combi(19).used = 1;
    bank.combi(19).multi = 0x44;
    // Each record is type 2, a big-endian 16-bit address and a length byte. There are 20 records
    // of 255 bytes at addresses r * 255 and a last one of 20, so the file is 21 * 4 + 5120 = 5204
    // bytes.
    const Bytes file = buildWavetermA(bank);
    ASSERT_EQ(file.size(), 5204u);
    for (std::size_t r = 0; r < 21; ++r) {
        const std::size_t at = r * 259;
        EXPECT_EQ(file[at], 0x02) << "record " << r;
        EXPECT_EQ(file[at + 1] * 256 + file[at + 2], r * 255) << "record " << r;
        EXPECT_EQ(file[at + 3], r < 20 ? 255 : 20) << "record " << r;
    }

    Memory memory = freshMemory();
    ASSERT_TRUE(parseWavetermA(file, memory.data()));
    const Bytes image = buildRawImage(bank);
    Memory expected = freshMemory();
    std::copy(image.begin(), image.end(), expected.begin());
    EXPECT_EQ(memory, expected);
    // The name address lies above the 5120-byte image and stays zero, so the name is empty.
    EXPECT_EQ(wavetermBankName(memory.data()), "");
}

TEST(WavetermA, RecordListCases)
{
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
        std::vector<std::pair<std::size_t, Bytes>> writes;
    };
    // Zero bytes between records are skipped, and a 0x16 byte skips the two bytes after it. Any
    // other type ends the list, but only after at least one record. A record may end at 0xFFFE + 2
    // but not at 0xFFFF + 2, and a list cut short fails.
    const std::vector<Case> cases{
        {"zero padding before and between records",
         {0, 0, 2, 0, 4, 2, 7, 8, 0, 0, 0, 2, 1, 0, 1, 9},
         true,
         {{4, {7, 8}}, {256, {9}}}},
        {"type 16 records anywhere",
         {0x16, 1, 2, 2, 0, 0, 1, 5, 0x16, 0, 0, 2, 0, 9, 1, 6, 0x16, 3, 4},
         true,
         {{0, {5}}, {9, {6}}}},
        {"a zero-length record copies nothing and the list goes on",
         {2, 0, 3, 0, 2, 0, 3, 1, 4},
         true,
         {{3, {4}}}},
        {"records out of order, the later overlap wins",
         {2, 0x10, 0, 3, 1, 2, 3, 2, 0, 0, 2, 8, 9, 2, 0x0F, 0xFF, 2, 7, 7},
         true,
         {{0, {8, 9}}, {0x0FFF, {7, 7, 2, 3}}}},
        {"another type ends the list", {2, 0, 0, 1, 1, 3, 2, 0, 1, 1, 9}, true, {{0, {1}}}},
        {"a record may end exactly at the top of memory",
         {2, 0xFF, 0xFE, 2, 6, 7},
         true,
         {{0xFFFE, {6, 7}}}},
        {"a name record",
         {2, 0xC0, 0xC0, 3, 'A', 'B', 'C'},
         true,
         {{kWavetermNameAddress, {'A', 'B', 'C'}}}},
        {"an empty file", {}, false, {}},
        {"only zero bytes", {0, 0, 0}, false, {}},
        {"a first record of another type", {3, 0, 0, 1, 1}, false, {}},
        {"a header past the end", {2, 0, 1, 0, 2, 0}, false, {}},
        {"data past the end", {2, 0, 0, 5, 1, 2}, false, {}},
        {"data past the top of memory", {2, 0xFF, 0xFF, 2, 1, 2}, false, {}},
        {"a type 16 record missing a byte", {2, 0, 0, 1, 1, 0x16, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memory memory = freshMemory();
        ASSERT_EQ(parseWavetermA(c.file, memory.data()), c.ok);
        if (c.ok) {
            EXPECT_EQ(memory, memoryWith(c.writes));
        }
    }
}

// Data lengths 5120 and 6000 pass and 5119 fails. The file must hold 102 + data length bytes: 6102
// for 6000, while 5221 is one short for 5120. Only the image size is copied, from offset 102.
TEST(WavetermB, DataLengthAndFileSizeDecideAcceptance)
{
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
    };
    const std::vector<Case> cases{
        {"data length 5120", wavetermB(5120, ""), true},
        {"data length 6000 with the extra bytes present", wavetermB(6000, "", 6102), true},
        {"data length 5119", wavetermB(5119, ""), false},
        {"a file one byte short of its layout", wavetermB(5120, "", 5221), false},
        {"the magic alone", {'W', 'B'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memory memory = freshMemory();
        ASSERT_EQ(parseWavetermB(c.file, memory.data()), c.ok);
        if (c.ok) {
            Memory expected = freshMemory();
            std::copy_n(c.file.begin() + 102, kImageSize, expected.begin());
            EXPECT_EQ(memory, expected);
        }
    }
}

TEST(WavetermB, NameLosesItsTrailingSpaces)
{
    struct Case {
        std::string field;
        std::string name;
    };
    // Only trailing spaces are removed, a zero byte ends the name early, and a full 64-character
    // field is kept whole.
    const std::vector<Case> cases{
        {"SEVENAB", "SEVENAB"},
        {"", ""},
        {"A", "A"},
        {"  Pad  Mid", "  Pad  Mid"},
        {std::string("AB\0CD", 5), "AB"},
        {std::string(64, 'x'), std::string(64, 'x')},
    };
    for (const Case& c : cases) {
        Memory memory = freshMemory();
        // A z right after the expected end of the name would appear in the result if no terminator
        // were written.
        memory[kWavetermNameAddress + c.name.size() + 1] = 'z'; // past the terminator
        ASSERT_TRUE(parseWavetermB(wavetermB(5120, c.field), memory.data()));
        EXPECT_EQ(wavetermBankName(memory.data()), c.name) << "field '" << c.field << "'";
    }
}

TEST(Waveterm, BankNameIsCutToTwentySevenCharacters)
{
    Memory memory = freshMemory();
    // The 36-character name is stored by the bank as its first 27 characters.
    ASSERT_TRUE(
        parseWavetermB(wavetermB(5120, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), memory.data()));
    Bank bank(0, 0);
    bank.loadImage(memory.data(), -1);
    bank.setName(wavetermBankName(memory.data()));
    EXPECT_EQ(bank.nameText(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0");
}

TEST(Waveterm, NameWithoutTerminatorStopsAtTheEndOfMemory)
{
    // With no zero byte anywhere, the name runs from kWavetermNameAddress to the last byte of
    // memory.
    Memory memory(kWavetermMemorySize, 'n');
    EXPECT_EQ(wavetermBankName(memory.data()),
              std::string(kWavetermMemorySize - kWavetermNameAddress, 'n'));
}
