#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/BankFile.h"
#include "files/FailureText.h"
#include "files/Import.h"
#include "files/SysEx.h"
#include "model/Failure.h"
#include "tests/support/BankFixtures.h"

using namespace sondrel;
using namespace sondrel::fixtures;

namespace {

int importCode(const Bytes& file, int imageType = kImageTypeAutomatic)
{
    try {
        importBank(file, imageType);
    } catch (const Failure& f) {
        return f.code();
    }
    return 0;
}

Bytes with(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> values)
{
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

} // namespace

TEST(Import, RecognisesEveryKindByContent)
{
    const Bank sample = sampleBank();
    const Bytes image = exportedFile(sample, "bin");
    struct Case {
        const char* label;
        Bytes file;
        FileKind kind;
        int programs;
        int combis;
    };
    const std::vector<Case> cases{
        {"sysex", exportedFile(sample, "syx"), FileKind::SysEx, 87, 20},
        {"raw", image, FileKind::RawImage, 87, 20},
        {"waveterm a", exportedFile(sample, "waveterm-a"), FileKind::WavetermA, 87, 20},
        {"waveterm b", wavetermBFile(image, "Strings"), FileKind::WavetermB, 87, 20},
        {"simulator", exportedFile(sample, "korvane"), FileKind::Simulator, 87, 20},
        {"wave2v steinberg", exportedFile(sample, "wave2v-steinberg"), FileKind::Wave2VRegular, 128,
         0},
        {"wave2v waldorf", exportedFile(sample, "wave2v-waldorf"), FileKind::Wave2VRegular, 128, 0},
        {"wave2v chunk", wave2VChunkFile(sample, 5, 6), FileKind::Wave2VChunk, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LoadedBank loaded = importBank(c.file, kImageTypeAutomatic);
        EXPECT_EQ(loaded.kind, c.kind);
        ASSERT_EQ(loaded.bank.programCount(), c.programs);
        EXPECT_EQ(loaded.bank.combiCount(), c.combis);
        const Program& p = loaded.bank.program(3);
        EXPECT_EQ(p.global[kWavetable], 5);
        EXPECT_EQ(p.global[kKeyboardMode], 2);
        if (holdsMemoryImage(c.kind)) {
            EXPECT_EQ(p.nameText(), "PPG Program 003");
            EXPECT_EQ(p.global[kKeyboardSplit], 7);
            EXPECT_EQ(loaded.bank.combi(2).bank, sample.combi(2).bank);
            EXPECT_EQ(loaded.bank.combi(2).groups[1].bk, 5);
        } else {
            EXPECT_EQ(p.nameText(), "Lead");
            EXPECT_TRUE(p.isWave2V);
        }
        EXPECT_EQ(loaded.bank.nameText(), c.kind == FileKind::WavetermB ? "Strings" : "");
    }
}

TEST(Import, FailureCodesOfTheImportTable)
{
    const Bank sample = sampleBank();
    const Bytes image = exportedFile(sample, "bin");
    Bytes shortChunk = exportedFile(sample, "korvane");
    writeBE32(shortChunk.data() + 156, 0xFFFF); // a snapshot chunk one byte short of FFFF
    struct Case {
        const char* label;
        Bytes file;
        int code;
    };
    const std::vector<Case> cases{
        {"empty", {}, kImportUnrecognised},
        {"three sysex bytes", {0xF0, 0x29, 0x01}, kImportUnrecognised},
        {"4000 zero bytes", Bytes(4000, 0), kImportUnrecognised},
        {"5119 bytes", Bytes(kImageSize - 1, 0xFF), kImportUnrecognised},
        {"CcnK and 96 zero bytes", with(Bytes(100, 0), 0, {'C', 'c', 'n', 'K'}), kImportBadFxb},
        {"three bytes CcnK", {'C', 'c', 'n'}, kImportUnrecognised},
        {"fxb of another instrument",
         with(exportedFile(sample, "wave2v-steinberg"), 16, {'A', 'B', 'C', 'D'}), kImportBadFxb},
        {"wave2v 1.2.3 bank", exportedFile(sample, "wave2v-123"), kImportBadFxb},
        {"wave2v chunk with too many records", wave2VChunkFile(sample, 3, 2), kImportBadFxb},
        {"short simulator chunk", shortChunk, kImportBadFxb},
        {"waveterm b declaring 5119 bytes", wavetermBFile(image, "", 5119), kImportBadWavetermB},
        {"waveterm b cut short", Bytes{'W', 'B', 0, 0}, kImportBadWavetermB},
        {"waveterm a record past the end", {0x02, 0x00, 0x00, 0x10, 0x01}, kImportBadWavetermA},
        {"waveterm a data past 64 KiB", {0x02, 0xFF, 0xFF, 0x02, 0x01, 0x01}, kImportBadWavetermA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(importCode(c.file), c.code);
    }
}

TEST(Import, ContentDecidesNotTheImageType)
{
    const Bank sample = sampleBank();
    const Bytes sysEx = exportedFile(sample, "syx");
    for (int type : {kImageTypeAutomatic, kImageTypeWave22, kImageTypeWave23}) {
        SCOPED_TRACE(type);
        const LoadedBank loaded = importBank(sysEx, type);
        EXPECT_EQ(loaded.kind, FileKind::SysEx);
        EXPECT_EQ(loaded.bank.programCount(), type == kImageTypeWave22 ? 100 : 87);
    }

    // Only the very first byte selects Waveterm A.
    Bytes raw(kImageSize, 0);
    raw[1] = 0x02;
    EXPECT_EQ(importBank(raw, kImageTypeAutomatic).kind, FileKind::RawImage);
    EXPECT_EQ(importBank(raw, kImageTypeAutomatic).bank.programCount(), 100);
    EXPECT_EQ(importBank(raw, kImageTypeWave23).bank.combiCount(), 20);

    // Bytes after the first 5120 of a raw image are not read.
    Bytes longer = exportedFile(sample, "bin");
    longer.resize(9000, 0x55);
    EXPECT_EQ(importBank(longer, kImageTypeAutomatic).bank.program(3).global[kWavetable], 5);
}

TEST(Import, WavetermNames)
{
    const Bytes image = exportedFile(sampleBank(), "bin");
    EXPECT_EQ(importBank(wavetermBFile(image, std::string(64, ' ')), -1).bank.nameText(), "");
    EXPECT_EQ(importBank(wavetermBFile(image, std::string(40, 'x')), -1).bank.nameText(),
              std::string(27, 'x'));

    // A Waveterm A record at the name address names the bank.
    Bytes file = exportedFile(sampleBank(), "waveterm-a");
    const Bytes name{0x02, 0xC0, 0xC0, 0x05, 'O', 'r', 'g', 'a', 'n'};
    file.insert(file.end(), name.begin(), name.end());
    EXPECT_EQ(importBank(file, -1).bank.nameText(), "Organ");
}

TEST(Import, ReadingFiles)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sondrel-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    try {
        importFile((dir / "missing.syx").string(), -1);
        FAIL() << "a missing file was read";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code(), kImportUnreadable);
        EXPECT_EQ(failureText(f), "cannot read: No such file or directory (code 1)");
    }

    // A file larger than any bank is refused before it fills memory.
    const std::filesystem::path huge = dir / "huge.bin";
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, kMaxInputFileSize + 1);
    try {
        importFile(huge.string(), -1);
        FAIL() << "an oversized file was read";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code(), kImportTooLarge);
    }
    std::filesystem::remove_all(dir);
}

TEST(BankFile, NativeHeaderDecidesTheReader)
{
    Bank mine(3, 1);
    mine.setName("Mine");
    mine.isWave2V = true;
    mine.program(2).setName("Third");
    const LoadedBank native = readBankBytes(nativeFile(mine), kImageTypeWave22);
    EXPECT_EQ(native.kind, FileKind::Native);
    EXPECT_EQ(native.bank.programCount(), 3);
    EXPECT_EQ(native.bank.combiCount(), 1);
    EXPECT_EQ(native.bank.nameText(), "Mine");
    EXPECT_TRUE(native.bank.isWave2V);
    EXPECT_EQ(native.bank.program(2).nameText(), "Third");

    // A native header fails with the bank stream's codes, never with the import's.
    auto code = [](const Bytes& file) {
        try {
            readBankBytes(file, kImageTypeAutomatic);
        } catch (const Failure& f) {
            return f.code();
        }
        return 0;
    };
    Bytes cut = nativeFile(mine);
    cut.resize(cut.size() - 1);
    EXPECT_EQ(code(cut), kShortRecordRest);
    EXPECT_EQ(code(Bytes(cut.begin(), cut.begin() + 20)), kShortBankHeader);
    EXPECT_EQ(code(Bytes(cut.begin(), cut.begin() + 19)), kImportBadFxb);
}

TEST(BankFile, ImportIsAssignedOverANewDocument)
{
    const Bank sample = sampleBank();
    const LoadedBank wave2V = readBankBytes(exportedFile(sample, "wave2v-steinberg"), -1);
    EXPECT_EQ(wave2V.kind, FileKind::Wave2VRegular);
    EXPECT_EQ(wave2V.bank.programCount(), 128);
    EXPECT_EQ(wave2V.bank.combiCount(), 0);
    // assign leaves the document's own flag alone.
    EXPECT_FALSE(wave2V.bank.isWave2V);
    EXPECT_TRUE(wave2V.bank.program(0).isWave2V);

    const LoadedBank b = readBankBytes(wavetermBFile(exportedFile(sample, "bin"), "Strings"), 2);
    EXPECT_EQ(b.kind, FileKind::WavetermB);
    EXPECT_EQ(b.bank.nameText(), "Strings");
    EXPECT_EQ(b.bank.programCount(), 100);
}

TEST(FailureText, WordsForBothFrontEnds)
{
    const Failure failure(kImportUnrecognised, "not a recognised bank file");
    EXPECT_EQ(failureText(failure), "not a recognised bank file (code 7)");
    EXPECT_EQ(fileFailureText("/path/x.syx", failure),
              "/path/x.syx: not a recognised bank file (code 7)");
    EXPECT_EQ(failureText(std::bad_alloc()), "out of memory");
    EXPECT_EQ(failureText(std::runtime_error("odd")), "odd");
}
