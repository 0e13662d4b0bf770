/*
 * Exercises importBank, importFile and readBankBytes. Files that the fixtures build for each
 * supported kind must be recognised from their bytes alone and decode to the expected counts and
 * field values. Every malformed input must throw a Failure whose text is the reader's reason
 * followed by a numeric code. The requested image type never changes which kind is detected, only
 * which memory-image layout is used. Native bank headers take a separate reader with its own
 * failure codes, and failureText also words standard exceptions.
 */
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

// Takes the bytes by value, overwrites them from position at onward with the given values and
// returns the patched copy, so a case can be built inline. The caller must keep at plus the number
// of values within the size.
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
    // Every memory-image kind decodes to 87 programs and 20 combiprograms, and regular Wave 2.V
    // exports decode to 128 programs and none. The failure cases show that wave2VChunkFile takes a
    // record count and then an announced count, so 5 records under an announced 6 decode to 6
    // programs.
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
        // With the automatic type, only the content can decide the kind.
        const LoadedBank loaded = importBank(c.file, kImageTypeAutomatic);
        EXPECT_EQ(loaded.kind, c.kind);
        ASSERT_EQ(loaded.bank.programCount(), c.programs);
        EXPECT_EQ(loaded.bank.combiCount(), c.combis);
        // Program 3's wavetable 5 and keyboard mode 2 survive every format. Memory-image kinds
        // also keep its generated name, its split and the combi data, while Wave 2.V kinds give
        // the name Lead and set the program's Wave 2.V flag.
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
        // Only Waveterm B carries a bank name, so every other kind leaves it empty.
        EXPECT_EQ(loaded.bank.nameText(), c.kind == FileKind::WavetermB ? "Strings" : "");
    }
}

TEST(Import, FailuresGiveTheCodeOfTheImportTableAndTheReaderReason)
{
    const Bank sample = sampleBank();
    const Bytes image = exportedFile(sample, "bin");
    Bytes shortChunk = exportedFile(sample, "korvane");
    writeBE32(shortChunk.data() + 156, 0xFFFF); // a snapshot chunk one byte short of FFFF
    Bytes overrun = wave2VChunkFile(sample, 2, 2);
    writeBE32(overrun.data() + 160 + 412 + 4, 412 - 7); // the last record one byte too long
    Bytes foreignRecord = wave2VChunkFile(sample, 2, 2);
    foreignRecord[160 + 412 + 8] = 'X'; // 'XPCh'
    Bytes fewerPrograms = exportedFile(sample, "wave2v-steinberg");
    // Writing 129 at offset 24 announces one program more than the 128 the export holds. The
    // reader therefore fails on program 128, the first one that is missing.
    writeBE32(fewerPrograms.data() + 24, 129);
    const std::string fxb = "not a valid FXB bank: ";
    const std::string wave2V = "not a Wave 2.V bank that can be read: ";
    struct Case {
        const char* label;
        Bytes file;
        std::string message;
    };
    // Each expected message is failureText output: the reason, then the code in parentheses. Here
    // 7 means unrecognised content, 3 covers the FXB, Wave 2.V and simulator readers, 5 Waveterm B
    // and 6 Waveterm A. Too-short prefixes such as three bytes of CcnK or 5119 bytes reach no
    // reader and give code 7, while a full CcnK sends 100 bytes to the FXB reader, which rejects
    // them as shorter than its 156-byte header.
    const std::vector<Case> cases{
        {"empty", {}, "not a recognised bank file (code 7)"},
        {"three sysex bytes", {0xF0, 0x29, 0x01}, "not a recognised bank file (code 7)"},
        {"4000 zero bytes", Bytes(4000, 0), "not a recognised bank file (code 7)"},
        {"5119 bytes", Bytes(kImageSize - 1, 0xFF), "not a recognised bank file (code 7)"},
        {"three bytes CcnK", {'C', 'c', 'n'}, "not a recognised bank file (code 7)"},
        {"CcnK and 96 zero bytes", with(Bytes(100, 0), 0, {'C', 'c', 'n', 'K'}),
         fxb + "the file is shorter than a bank header (156 bytes) (code 3)"},
        {"fx magic FxCk", with(exportedFile(sample, "wave2v-steinberg"), 8, {'F', 'x', 'C', 'k'}),
         fxb + "the bank header's fx magic is that of neither a regular nor a chunk bank (code 3)"},
        {"more programs announced than the file holds", fewerPrograms,
         fxb + "program 128 runs past the end of the file (code 3)"},
        {"fxb of another instrument",
         with(exportedFile(sample, "wave2v-steinberg"), 16, {'A', 'B', 'C', 'D'}),
         wave2V + "the bank is another instrument's: its fx id is not the Wave 2.V's (code 3)"},
        {"wave2v 1.2.3 bank", exportedFile(sample, "wave2v-123"),
         wave2V + "program 0 is not a Wave 2.V program of fx version 1 (code 3)"},
        {"wave2v chunk with too many records", wave2VChunkFile(sample, 3, 2),
         wave2V + "the chunk holds more than the 2 programs that the bank announces (code 3)"},
        {"wave2v chunk announcing none", wave2VChunkFile(sample, 1, 0),
         wave2V + "the chunk bank announces no programs (code 3)"},
        {"wave2v chunk record past the chunk", overrun,
         wave2V + "a record runs past the end of the chunk (code 3)"},
        {"wave2v chunk record of another kind", foreignRecord,
         wave2V + "a record in the chunk is not a Wave 2.V program (code 3)"},
        {"short simulator chunk", shortChunk, "the simulator snapshot is too short (code 3)"},
        {"waveterm b declaring 5119 bytes", wavetermBFile(image, "", 5119),
         "not a valid Waveterm B file: the file declares 5119 data bytes, fewer than the 5120 of "
         "a memory image (code 5)"},
        {"waveterm b cut short", Bytes{'W', 'B', 0, 0},
         "not a valid Waveterm B file: the file is shorter than its 5222-byte layout (code 5)"},
        {"waveterm a record past the end",
         {0x02, 0x00, 0x00, 0x10, 0x01},
         "not a valid Waveterm A file: a record's data runs past the end of the file (code 6)"},
        {"waveterm a header past the end",
         {0x02, 0x00},
         "not a valid Waveterm A file: a record runs past the end of the file (code 6)"},
        {"waveterm a data past 64 KiB",
         {0x02, 0xFF, 0xFF, 0x02, 0x01, 0x01},
         "not a valid Waveterm A file: a record's data runs past the top of the 64 KiB memory "
         "(code 6)"},
    };
    // Any normal return from importBank fails the case. Only Failure is caught, so any other
    // exception ends the test as an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            importBank(c.file, kImageTypeAutomatic);
            ADD_FAILURE() << "imported";
        } catch (const Failure& f) {
            EXPECT_EQ(failureText(f), c.message);
        }
    }
}

TEST(Import, ContentDecidesNotTheImageType)
{
    const Bank sample = sampleBank();
    const Bytes sysEx = exportedFile(sample, "syx");
    // The SysEx file is detected as SysEx whatever type is asked for, but the type still picks the
    // layout: Wave 2.2 gives 100 programs, while automatic and Wave 2.3 give 87.
    for (int type : {kImageTypeAutomatic, kImageTypeWave22, kImageTypeWave23}) {
        SCOPED_TRACE(type);
        const LoadedBank loaded = importBank(sysEx, type);
        EXPECT_EQ(loaded.kind, FileKind::SysEx);
        EXPECT_EQ(loaded.bank.programCount(), type == kImageTypeWave22 ? 100 : 87);
    }

    // Only the very first byte selects Waveterm A.
    Bytes raw(kImageSize, 0);
    // A zero image with 0x02 at index 1 instead of 0 stays a raw image. With no combi marker set,
    // automatic loading gives 100 programs, while forcing Wave 2.3 still yields 20 combiprograms.
    raw[1] = 0x02;
    EXPECT_EQ(importBank(raw, kImageTypeAutomatic).kind, FileKind::RawImage);
    EXPECT_EQ(importBank(raw, kImageTypeAutomatic).bank.programCount(), 100);
    EXPECT_EQ(importBank(raw, kImageTypeWave23).bank.combiCount(), 20);

    // Bytes after the first 5120 of a raw image are not read.
    Bytes longer = exportedFile(sample, "bin");
    // The 0x55 padding after the first 5120 bytes leaves program 3's wavetable at 5, the same as
    // in the unpadded export.
    longer.resize(9000, 0x55);
    EXPECT_EQ(importBank(longer, kImageTypeAutomatic).bank.program(3).global[kWavetable], 5);
}

TEST(Import, WavetermNames)
{
    const Bytes image = exportedFile(sampleBank(), "bin");
    // A name made only of spaces comes back empty, and a 40-character name is cut to its first 27
    // characters.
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
    // Naming the directory after the process id keeps separate runs of the test binary from
    // sharing it.
    std::filesystem::create_directories(dir);
    try {
        importFile((dir / "missing.syx").string(), -1);
        FAIL() << "a missing file was read";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code(), kImportUnreadable);
        // The reason is the system's text for the failed open, followed by code 1.
        EXPECT_EQ(failureText(f), "cannot read: No such file or directory (code 1)");
    }

    // A file larger than any bank is refused before it fills memory.
    const std::filesystem::path huge = dir / "huge.bin";
    // The empty file is grown with resize_file rather than written. Its size is one byte over
    // kMaxInputFileSize, and importFile must refuse it with kImportTooLarge.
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
    // Even with a Wave 2.2 type requested, a native header is read back as a native file, keeping
    // its counts, names and the bank's Wave 2.V flag.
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
    // One byte cut from the end fails inside a record, and 20 bytes still fail as a short native
    // header. At 19 bytes the file is no longer taken as native, so the import's code
    // kImportBadFxb appears.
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
    // Each imported program still carries its own Wave 2.V flag.
    EXPECT_TRUE(wave2V.bank.program(0).isWave2V);

    // Image type 2 with a Waveterm B file gives 100 programs, the count the 2.2 layout gives
    // elsewhere in these tests.
    const LoadedBank b = readBankBytes(wavetermBFile(exportedFile(sample, "bin"), "Strings"), 2);
    EXPECT_EQ(b.kind, FileKind::WavetermB);
    EXPECT_EQ(b.bank.nameText(), "Strings");
    EXPECT_EQ(b.bank.programCount(), 100);
}

TEST(FailureText, WordsForBothFrontEnds)
{
    // failureText appends the code in parentheses, and fileFailureText puts the path and a colon
    // in front. Standard exceptions give their own text, and bad_alloc is worded as out of memory.
    const Failure failure(kImportUnrecognised, "not a recognised bank file");
    EXPECT_EQ(failureText(failure), "not a recognised bank file (code 7)");
    EXPECT_EQ(fileFailureText("/path/x.syx", failure),
              "/path/x.syx: not a recognised bank file (code 7)");
    EXPECT_EQ(failureText(std::bad_alloc()), "out of memory");
    EXPECT_EQ(failureText(std::runtime_error("odd")), "odd");
}
