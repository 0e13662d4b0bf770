/*
 * Checks the simulator snapshot, an FXB-style file that buildSimulatorFxb builds around a chunk
 * embedding buildRawImage's bytes, and the import back through FxbFile::parse and
 * loadSimulatorChunk. The imported helper follows the import's order: parse, then load into a
 * fresh document-sized bank with a fallback generation, where -1 means automatic. The tests pin
 * the bytes of a new-document snapshot, the tuning byte, how the program count follows from the
 * version byte and the system area, and the refusal with code 3 of short chunks or files without
 * one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/FileIO.h"
#include "files/FxbFile.h"
#include "files/RawImage.h"
#include "files/Simulator.h"
#include "model/Bank.h"
#include "model/Bytes.h"
#include "model/Failure.h"

using namespace sondrel;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets written kChunk + n are relative to the chunk data; the big-endian chunk length sits just
// before it, at byte 156.
constexpr std::size_t kChunk = 160; // chunk data in the file
constexpr std::size_t kImage = kChunk + 0x400;
constexpr std::size_t kVersionByte = kChunk + 0xEFFD;

// A bank whose first program has tuning 12, the rest distinguishable by wavetable.
Bank numberedBank(int programs, int combis)
{
    Bank bank(programs, combis);
    for (int i = 0; i < programs; ++i) {
        // i % 32 keeps wavetables in range and makes program 5's wavetable 5; tunings start at 12
        // and rise by one per program.
        bank.program(i).global[kWavetable] = i % 32;
        bank.program(i).global[kTuning] = 12 + i;
    }
    for (int i = 0; i < combis; ++i) {
        bank.combi(i).used = 1;
        // Lead bytes 1, 2, … keep the combis distinguishable after a round trip.
        bank.combi(i).leadByte = i + 1;
    }
    return bank;
}

// Imports a snapshot as the import does: into a fresh document-sized bank.
Bank imported(const Bytes& file, int fallbackType)
{
    FxbFile f;
    // A failed parse is recorded but loading still goes ahead.
    EXPECT_TRUE(f.parse(file));
    // The bank starts at document size; loading then sets the program and combi counts, 87 or 100
    // in these tests.
    Bank bank(kDocumentPrograms, kDocumentCombis);
    loadSimulatorChunk(f, bank, fallbackType);
    return bank;
}

} // namespace

TEST(Simulator, NewDocumentSnapshotHasTheDocumentedBytes)
{
    const Bank bank(kDocumentPrograms, kDocumentCombis);
    const Bytes file = buildSimulatorFxb(bank);
    // A new-document snapshot is 65927 bytes, all zero except the pieces set below.
    ASSERT_EQ(file.size(), 65927u);

    Bytes expected(65927, 0);
    std::memcpy(expected.data(), "CcnK\0\0\0\0FBCh\0\0\0\x02Krvn\0\0\0\0\0\0\0\x01", 28);
    std::memcpy(expected.data() + 156, "\x00\x01\x00\xE4", 4);
    expected[kChunk + 0x000D] = 40;
    const Bytes image = buildRawImage(bank);
    std::copy(image.begin(), image.end(), expected.begin() + kImage);
    std::memcpy(expected.data() + kChunk + 0x1804, "\x1A\x05\x2F\xEB", 4);
    expected[kChunk + 0x1842] = 0xFF;
    std::memset(expected.data() + kChunk + 0x1845, 0x03, 17);
    for (std::size_t k = 0; k < 5; ++k) {
        std::memcpy(expected.data() + kChunk + 0x1856 + 6 * k, "\x98\x00\x00\x20\x00\x20", 6);
    }
    expected[kChunk + 0x2FEB] = 0xFF;
    for (std::size_t k = 0; k < 10; ++k) {
        std::memcpy(expected.data() + kChunk + 0x2FEC + 2 * k, "\x18\x42", 2);
    }
    expected[kChunk + 0x10004] = 0xFE;
    EXPECT_EQ(file, expected);
}

TEST(Simulator, TuningByteComesFromTheFirstProgramOr40)
{
    Bank bank(2, 0);
    bank.program(0).global[kTuning] = 0x1FF; // only the low byte fits
    bank.program(1).global[kTuning] = 7;
    // Only program 0's tuning is used and only its low byte: 0x1FF gives 0xFF, and a bank with no
    // programs gives 40.
    EXPECT_EQ(buildSimulatorFxb(bank)[kChunk + 0x0D], 0xFF);
    EXPECT_EQ(buildSimulatorFxb(Bank(0, 0))[kChunk + 0x0D], 40);
}

TEST(Simulator, SnapshotRoundTripKeepsTheImage)
{
    for (const Bank& bank : {numberedBank(87, 20), numberedBank(100, 0)}) {
        const Bytes file = buildSimulatorFxb(bank);
        const Bank back = imported(file, -1);
        // Counts survive the round trip both for 87 programs with 20 combis and for 100 programs
        // with none.
        EXPECT_EQ(back.programCount(), bank.programCount());
        EXPECT_EQ(back.combiCount(), bank.combiCount());
        EXPECT_EQ(buildRawImage(back), buildRawImage(bank));
        EXPECT_EQ(back.program(5).global[kWavetable], 5);
    }
}

TEST(Simulator, EveryProgramTakesTheTuningByte)
{
    Bytes file = buildSimulatorFxb(numberedBank(87, 20));
    // 0xC8 read unsigned is 200, not -56, and every program takes it.
    file[kChunk + 0x0D] = 0xC8; // read unsigned
    const Bank back = imported(file, -1);
    for (int i = 0; i < back.programCount(); ++i) {
        EXPECT_EQ(back.program(i).global[kTuning], 200) << i;
    }
}

TEST(Simulator, GenerationComesFromTheOperatingSystemVersion)
{
    // The image carries no combiprogram marker: automatically it reads as a Wave 2.2.
    const struct {
        const char* what;
        std::size_t systemByte; // 0: none set besides the version byte
        std::uint8_t version;   // the version byte is itself inside the area
        int fallback;
        int programs;
    } cases[] = {
        {"no system, automatic", 0, 0x00, -1, 100},
        {"no system, user says 2.3", 0, 0x00, 3, 87},
        {"system 00 overrides the user", kChunk + 0x4000, 0x00, 3, 100},
        {"system 05", kChunk + 0x4000, 0x05, 2, 87},
        {"system 45, found at the area's end", kChunk + 0xFFFF, 0x45, 2, 87},
        {"the version byte alone loads a system", 0, 0x45, 2, 87},
        {"unknown version 01 keeps the user's choice", kChunk + 0x8000, 0x01, 3, 87},
        {"unknown version 01, automatic", kChunk + 0x8000, 0x01, -1, 100},
    };
    // 100 programs with no combis, so automatic detection gives 100 and a 2.3 choice gives 87.
    const Bytes plain = buildSimulatorFxb(numberedBank(100, 0));
    for (const auto& c : cases) {
        Bytes file = plain;
        file[kVersionByte] = c.version;
        if (c.systemByte != 0) {
            file[c.systemByte] = 0x01;
        }
        // Setting 0x00 as version with an area byte gives 100 despite fallback 3, versions 0x05
        // and 0x45 give 87, and unknown 0x01 keeps the fallback's count.
        EXPECT_EQ(imported(file, c.fallback).programCount(), c.programs) << c.what;
    }
}

TEST(Simulator, ShortOrMissingChunkIsRefusedWithCodeThree)
{
    Bytes shortChunk = buildSimulatorFxb(numberedBank(87, 20));
    // 0xFFFF is one byte short of the 0x10000 chunk length that is accepted below.
    writeBE32(shortChunk.data() + 156, 0xFFFF);
    Bytes exact = shortChunk;
    writeBE32(exact.data() + 156, 0x10000);
    EXPECT_EQ(imported(exact, -1).programCount(), 87);

    // A 156-byte bank header with no chunk at all.
    Bytes regular(156, 0);
    std::memcpy(regular.data(), "CcnK\0\0\0\0FxBk\0\0\0\x01Krvn", 20);
    for (const Bytes& file : {shortChunk, regular}) {
        FxbFile f;
        ASSERT_TRUE(f.parse(file));
        Bank bank(3, 0);
        try {
            loadSimulatorChunk(f, bank, -1);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code(), 3);
        }
        // A refused load leaves the bank's program count unchanged.
        EXPECT_EQ(bank.programCount(), 3);
    }
}

TEST(Simulator, WriterWritesTheFileOrReportsWhy)
{
    const fs::path dir = fs::temp_directory_path() / "sondrel-simulator-writer";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Bank bank = numberedBank(87, 20);
    const std::string path = (dir / "out.fxb").string();
    EXPECT_EQ(writeSimulatorFxb(bank, path), 0);
    EXPECT_EQ(readWholeFile(path), buildSimulatorFxb(bank));
    std::string reason;
    // A missing folder makes the writer return 1 and put a reason naming the path into the
    // optional string.
    EXPECT_EQ(writeSimulatorFxb(bank, (dir / "none" / "x.fxb").string(), &reason), 1);
    EXPECT_NE(reason.find("none"), std::string::npos);
}
