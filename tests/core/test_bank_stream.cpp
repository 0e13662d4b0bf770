/*
 * Round-trips banks through the native stream format, and checks its byte layout, how it truncates
 * values and each failure code it raises. A stream is a 156-byte header whose word at 24 counts
 * the records. Next comes a bank record that holds the program count, the combiprogram count and a
 * flag as floats, then 628-byte program records and 176-byte combiprogram records. fixtureBank
 * feeds most tests, and the offsets below point into its stream. The parameterised suite spoils
 * one field per Mutation. It then expects readBankStream to raise that Mutation's Failure code and
 * leave the destination bank as it was, and readBankFile to raise the same code from a file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "files/BankFile.h"
#include "files/BankStream.h"
#include "model/Archive.h"
#include "model/Bank.h"
#include "model/Bytes.h"
#include "model/Failure.h"

using namespace sondrel;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets into the fixture stream of 3 programs and 1 combiprogram.
constexpr std::size_t kHeaderCount = 24; // bank header: number of programs
// The bank record starts right after the 156-byte header. Like every record, it has 28 bytes of
// chunk words and a 28-byte name before its float parameters, hence the 56 added below.
constexpr std::size_t kRecord = 156;     // bank record
constexpr std::size_t kRecordParams = kRecord + 56;
// 224 = 156 + 56 + 3 * 4: the header plus a bank record of three parameters.
constexpr std::size_t kProgram0 = 224;         // first program record
// Each program record is 56 + 143 * 4 = 628 bytes, so the combiprogram starts after three
// programs, at 2108.
constexpr std::size_t kCombi0 = 224 + 3 * 628; // the combiprogram record

// Three programs and one combiprogram make the header count 5 (bank record + 3 + 1); the "header
// count disagrees" case breaks this by writing 6.
Bank fixtureBank()
{
    Bank bank(3, 1);
    bank.setName("Fixture");
    bank.isWave2V = true;
    for (int i = 0; i < 3; ++i) {
        Program& p = bank.program(i);
        p.setName("Prog " + std::to_string(i));
        p.isWave2V = i == 1;
        // global[27] is read back after the round trip, so a reserved slot that the reader skipped
        // would show up.
        p.global[27] = 1000 + i; // reserved values travel too
        p.group[1][kSEMIT] = 40 + i;
    }
    Combiprogram& c = bank.combi(0);
    c.setName("Combi");
    c.used = 1;
    c.kbm = 0x82;
    // Fields in order are bk, det and the seven spl values; groups[1] puts det at 3 and spl[6] at
    // 127, and both are checked after reading back.
    c.groups[0] = {2, 1, {36, 48, 60, 1, 2, 3, 4}};
    c.groups[1] = {5, 3, {12, 24, 0, 5, 6, 7, 127}};
    return bank;
}

// Gives 0 when the stream reads, otherwise the Failure code; every expected code in the table
// below is at least 1.
int readCode(const Bytes& stream)
{
    Bank bank(87, 20);
    try {
        readBankStream(bank, stream);
    } catch (const Failure& f) {
        return f.code();
    }
    return 0;
}

// The bytes as a file of their own, for the reader that takes a file in blocks.
std::string fileOf(const Bytes& bytes, const std::string& name)
{
    // Each name has one path, so a second call with the same name overwrites the file; the
    // temporary ofstream closes at the end of the statement, before the path is returned.
    const auto path = std::filesystem::temp_directory_path() / ("sondrel-stream-" + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// Stores big-endian, as the stream does, so tests can overwrite a single field in place.
void putFloat(Bytes& s, std::size_t at, float f)
{
    writeBEFloat(s.data() + at, f);
}
void putWord(Bytes& s, std::size_t at, std::uint32_t w)
{
    writeBE32(s.data() + at, w);
}

} // namespace

TEST(BankStream, NewDocumentIs58380BytesWithItsCounts)
{
    // 87 programs and 20 combiprograms: 224 + 87 * 628 + 20 * 176 = 58380 bytes, with a header
    // count of 87 + 20 + 1 = 108 records.
    const Bytes s = writeBankStream(Bank(87, 20));
    ASSERT_EQ(s.size(), 58380u);
    EXPECT_EQ(std::memcmp(s.data(), "CcnK\0\0\0\0FxBk\0\0\0\x01WtmC\0\0\0\x01", 24), 0);
    EXPECT_EQ(readBE32(s.data() + kHeaderCount), 108u);
    EXPECT_EQ(readBEFloat(s.data() + kRecordParams), 87.0f);
    EXPECT_EQ(readBEFloat(s.data() + kRecordParams + 4), 20.0f);
    EXPECT_EQ(readBEFloat(s.data() + kRecordParams + 8), 0.0f);
    // The bank record announces 3 parameters; at kProgram0 + 16 a program record announces 0x8F =
    // 143.
    EXPECT_EQ(
        std::memcmp(s.data() + kRecord, "CcnK\0\0\0\0FxCk\0\0\0\0SdrB\0\0\0\x01\0\0\0\x03", 28), 0);
    EXPECT_EQ(std::memcmp(s.data() + kProgram0 + 16, "SdrB\0\0\0\x01\0\0\0\x8F", 12), 0);
}

TEST(BankStream, WrittenBankReadsBackToTheSameBytes)
{
    const Bank original = fixtureBank();
    const Bytes s = writeBankStream(original);
    // The header and bank record, three 628-byte programs and one 176-byte combiprogram.
    ASSERT_EQ(s.size(), 224u + 3 * 628 + 176);
    Bank back(87, 20);
    readBankStream(back, s);
    EXPECT_EQ(back.programCount(), 3);
    EXPECT_EQ(back.combiCount(), 1);
    EXPECT_TRUE(back.isWave2V);
    EXPECT_EQ(back.nameText(), "Fixture");
    EXPECT_TRUE(back.program(1).isWave2V);
    EXPECT_EQ(back.program(2).global[27], 1002);
    EXPECT_EQ(back.combi(0).groups[1].spl[6], 127);
    EXPECT_EQ(back.combi(0).groups[1].det, 3);
    // Writing the read bank again must give identical bytes, so no field is lost or altered in
    // either direction.
    EXPECT_EQ(writeBankStream(back), s);
}

// More records than one block of the file reader holds, each of them different.
TEST(BankStream, AFileReadInBlocksGivesTheBankItsBytesHold)
{
    // Each of the 300 programs gets its own name and group value, so a record placed at the wrong
    // offset across a block edge would change the re-written bytes.
    Bank original(300, 40);
    for (int i = 0; i < original.programCount(); ++i) {
        original.program(i).setName("Block " + std::to_string(i));
        original.program(i).group[1][56] = i;
    }
    original.combi(39).kbm = 7;
    const Bytes s = writeBankStream(original);
    const LoadedBank loaded = readBankFile(fileOf(s, "blocks.sdr"), -1);
    EXPECT_EQ(loaded.kind, FileKind::Native);
    EXPECT_EQ(writeBankStream(loaded.bank), s);
}

TEST(BankStream, SerializeThroughAnArchive)
{
    Bank original = fixtureBank();
    Archive storing;
    // serialize both stores and loads; the Archive built from bytes makes the second call a read.
    serialize(original, storing);
    EXPECT_EQ(storing.stored(), writeBankStream(original));
    Archive loading(storing.stored());
    Bank back(0, 0);
    serialize(back, loading);
    EXPECT_EQ(writeBankStream(back), storing.stored());
}

TEST(BankStream, EmptyBankIs224BytesAndReadsBackEmpty)
{
    // With no programs or combiprograms only the header and bank record remain, and the header
    // counts just the bank record.
    const Bytes s = writeBankStream(Bank(0, 0));
    ASSERT_EQ(s.size(), 224u);
    EXPECT_EQ(readBE32(s.data() + kHeaderCount), 1u);
    Bank back(87, 20);
    readBankStream(back, s);
    EXPECT_EQ(back.programCount(), 0);
    EXPECT_EQ(back.combiCount(), 0);
}

TEST(BankStream, NameOfTwentyEightBytesReadsAsTwentySeven)
{
    Bytes s = writeBankStream(fixtureBank());
    // Fill both 28-byte name fields with no NUL at all; the reader keeps the first 27 characters
    // of each.
    std::memset(s.data() + kProgram0 + 28, 'N', 28);
    std::memset(s.data() + kRecord + 28, 'B', 28);
    Bank back(0, 0);
    readBankStream(back, s);
    EXPECT_EQ(back.program(0).nameText(), std::string(27, 'N'));
    EXPECT_EQ(back.nameText(), std::string(27, 'B'));
}

TEST(BankStream, WriterPadsNamesWithNul)
{
    Bank bank(1, 0);
    // A NUL at index 3 ends the name: the writer emits zeros for the rest of the 28-byte field,
    // not the 'x' bytes that follow it in memory.
    std::memset(bank.program(0).name, 'x', kNameSize);
    bank.program(0).name[3] = '\0';
    const Bytes s = writeBankStream(bank);
    const Bytes expected{'x', 'x', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(s.begin() + kProgram0 + 28, s.begin() + kProgram0 + 56), expected);
}

TEST(BankStream, BankRecordCountFieldDoesNotMoveTheRecords)
{
    Bytes s = writeBankStream(fixtureBank());
    // Raising the bank record's parameter count from 3 to 5 is accepted and the records are still
    // found at their fixed offsets, while 2 fails with code 4 in the table below.
    putWord(s, kRecord + 24, 5);
    EXPECT_EQ(readCode(s), 0);
}

TEST(BankStream, ParametersAreTruncatedTowardZero)
{
    Bytes s = writeBankStream(fixtureBank());
    // Each offset is record + 56 + 4 * index: global[3] is index 3, group a starts at 28, isWave2V
    // is index 142 (the last of 143), and in the combiprogram kbm is index 9 and groups[0].det
    // index 13.
    putFloat(s, kRecordParams, 3.9f);            // program count
    putFloat(s, kProgram0 + 56 + 4 * 3, 1.7f);   // global[3]
    putFloat(s, kProgram0 + 56 + 4 * 28, -1.5f); // group a, value 0
    putFloat(s, kProgram0 + 56 + 4 * 142, 0.7f); // isWave2V
    putFloat(s, kCombi0 + 56 + 4 * 9, -1.7f);    // kbm
    putFloat(s, kCombi0 + 56 + 4 * 13, 2.6f);    // groups[0].det
    Bank back(0, 0);
    // Traced: 3.9 reads as 3 programs, 1.7 as 1, -1.5 as -1, 0.7 as 0 (false), -1.7 as -1 and 2.6
    // as 2.
    readBankStream(back, s);
    ASSERT_EQ(back.programCount(), 3);
    EXPECT_EQ(back.program(0).global[3], 1);
    EXPECT_EQ(back.program(0).group[0][0], -1);
    EXPECT_FALSE(back.program(0).isWave2V);
    EXPECT_EQ(back.combi(0).kbm, -1);
    EXPECT_EQ(back.combi(0).groups[0].det, 2);
}

// One case: a label, an edit made to the fixture stream, and the Failure code the edit must raise.
struct Mutation {
    const char* what;
    std::function<void(Bytes&)> apply;
    int code;
};

// Makes gtest print the label for a failing case instead of the bytes of the struct.
void PrintTo(const Mutation& m, std::ostream* os)
{
    *os << m.what;
}

class BankStreamFailure : public ::testing::TestWithParam<Mutation> {};

TEST_P(BankStreamFailure, RaisesItsCodeAndLeavesTheBankAlone)
{
    Bytes s = writeBankStream(fixtureBank());
    GetParam().apply(s);
    Bank bank(87, 20);
    // The preset counts and name show whether a failed read wrote anything into the bank.
    bank.setName("before");
    try {
        readBankStream(bank, s);
        FAIL() << "no failure raised";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code(), GetParam().code);
        EXPECT_STRNE(f.what(), "");
    }
    EXPECT_EQ(bank.programCount(), 87);
    EXPECT_EQ(bank.combiCount(), 20);
    EXPECT_EQ(bank.nameText(), "before");
}

// The file reader meets the same failure wherever it falls in its blocks; a stream whose
// magic words are spoilt is no native file for it, and goes to the import instead.
TEST_P(BankStreamFailure, RaisesTheSameCodeFromAFile)
{
    Bytes s = writeBankStream(fixtureBank());
    GetParam().apply(s);
    // The magic-word cases fail this check, so they skip this test.
    if (!startsWithBankHeader(s)) {
        GTEST_SKIP() << "not a native file";
    }
    try {
        readBankFile(fileOf(s, std::string(GetParam().what) + ".sdr"), -1);
        FAIL() << "no failure raised";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code(), GetParam().code);
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Code 1 is a stream too short for the header, 2 a bad header, 3 a cut in the bank record, 4 a bad
// bank record, 6 a record count that disagrees, 11 a bad program or combiprogram record; 10 and 12
// come from cut or overlong streams.
INSTANTIATE_TEST_SUITE_P(
    Codes, BankStreamFailure,
    ::testing::Values(
        Mutation{"empty", [](Bytes& s) { s.clear(); }, 1},
        Mutation{"155 bytes", [](Bytes& s) { s.resize(155); }, 1},
        Mutation{"chunk magic", [](Bytes& s) { s[0] = 'X'; }, 2},
        Mutation{"fx magic", [](Bytes& s) { s[8] = 'X'; }, 2},
        Mutation{"fx id", [](Bytes& s) { s[16] = 'X'; }, 2},
        Mutation{"fx version 0", [](Bytes& s) { putWord(s, 20, 0); }, 2},
        Mutation{"no programs", [](Bytes& s) { putWord(s, kHeaderCount, 0); }, 2},
        Mutation{"negative count", [](Bytes& s) { putWord(s, kHeaderCount, 0xFFFFFFFF); }, 2},
        Mutation{"cut in bank record", [](Bytes& s) { s.resize(223); }, 3},
        Mutation{"record chunk magic", [](Bytes& s) { s[kRecord] = 'X'; }, 4},
        Mutation{"record fx magic", [](Bytes& s) { s[kRecord + 8] = 'X'; }, 4},
        Mutation{"record fx id", [](Bytes& s) { s[kRecord + 16] = 'X'; }, 4},
        Mutation{"record fx version 0", [](Bytes& s) { putWord(s, kRecord + 20, 0); }, 4},
        Mutation{"two parameters", [](Bytes& s) { putWord(s, kRecord + 24, 2); }, 4},
        Mutation{"NaN count", [](Bytes& s) { putFloat(s, kRecordParams, kNaN); }, 4},
        Mutation{"infinite flag", [](Bytes& s) { putFloat(s, kRecordParams + 8, -kInf); }, 4},
        Mutation{"count past int32", [](Bytes& s) { putFloat(s, kRecordParams + 4, 3e9f); }, 4},
        Mutation{"negative programs",
                 [](Bytes& s) {
                     // With -1 programs, 1 combiprogram and the bank record, a header count of 1
                     // agrees, so only the negative count itself can cause the failure.
                     putFloat(s, kRecordParams, -1.0f);
                     putWord(s, kHeaderCount, 1);
                 },
                 4},
        Mutation{"header count disagrees", [](Bytes& s) { putWord(s, kHeaderCount, 6); }, 6},
        Mutation{"program fx version 2", [](Bytes& s) { putWord(s, kProgram0 + 20, 2); }, 11},
        Mutation{"142 parameters", [](Bytes& s) { putWord(s, kProgram0 + 24, 142); }, 11},
        Mutation{"program fx id", [](Bytes& s) { s[kProgram0 + 16] = 'X'; }, 11},
        Mutation{"combi with 143 parameters", [](Bytes& s) { putWord(s, kCombi0 + 24, 143); }, 11},
        Mutation{"NaN parameter", [](Bytes& s) { putFloat(s, kProgram0 + 56 + 4 * 40, kNaN); }, 11},
        Mutation{"huge parameter", [](Bytes& s) { putFloat(s, kCombi0 + 56 + 4 * 29, -3e9f); }, 11},
        Mutation{"cut at a record start", [](Bytes& s) { s.resize(kProgram0 + 628 + 59); }, 10},
        Mutation{"cut inside a program", [](Bytes& s) { s.resize(kProgram0 + 60); }, 12},
        Mutation{"cut inside the last combiprogram", [](Bytes& s) { s.pop_back(); }, 12},
        Mutation{"a billion programs announced",
                 [](Bytes& s) {
                     // The stream is cut before the combiprogram; the header count 1000000002
                     // matches 1e9 programs + 1 combiprogram + the bank record, so the counts
                     // agree and only the missing bytes remain.
                     s.resize(kCombi0);
                     putFloat(s, kRecordParams, 1e9f);
                     putWord(s, kHeaderCount, 1000000002);
                 },
                 10},
        Mutation{"a billion combiprograms announced",
                 [](Bytes& s) {
                     // 3 programs + 1e9 combiprograms + the bank record = 1000000004.
                     putFloat(s, kRecordParams + 4, 1e9f);
                     putWord(s, kHeaderCount, 1000000004);
                 },
                 10}),
    [](const ::testing::TestParamInfo<Mutation>& info) {
        // gtest allows only letters, digits and underscores in test names, so every other
        // character of the label becomes '_'.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });
