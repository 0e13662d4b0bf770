/*
 * Checks the export formats against the save filter and the native and import format lookups. It
 * also checks each exported file's size and the file kind it imports back as, and that the bytes
 * stay stable on re-export. The Wave 2.V variants must differ from one another only where stated,
 * and writeExport must either write the built file atomically or leave the directory unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "files/Export.h"
#include "files/FileIO.h"
#include "files/Import.h"
#include "model/Failure.h"
#include "tests/support/BankFixtures.h"

using namespace sondrel;
using namespace sondrel::fixtures;

TEST(Export, TableMatchesTheSaveFilter)
{
    std::set<std::string> names;
    for (std::size_t i = 0; i < kExportFormats.size(); ++i) {
        const ExportFormat& f = kExportFormats[i];
        // filterIndex is 1-based in table order, so its position in the save filter and in the
        // table agree.
        EXPECT_EQ(f.filterIndex, static_cast<int>(i) + 1);
        EXPECT_EQ(findExportFormat(f.filterIndex), &f);
        EXPECT_EQ(findExportFormat(f.name), &f);
        // Each entry ends with its own extension's pattern.
        EXPECT_TRUE(std::string(f.filterEntry).ends_with(std::string("(*.") + f.extension + ")"));
        names.insert(f.name);
    }
    EXPECT_EQ(names.size(), kExportFormats.size());
    // 0 and 9 lie outside the table, and the native "sdr" format is not one of the export entries.
    EXPECT_EQ(findExportFormat(0), nullptr);
    EXPECT_EQ(findExportFormat(9), nullptr);
    EXPECT_EQ(findExportFormat("sdr"), nullptr);
}

TEST(Export, TheNativeFileLeadsTheFormatsAndTheImportFilterSharesTheSysExEntry)
{
    const BankFormat* native = findBankFormat("sdr");
    ASSERT_EQ(native, &nativeFormat());
    // The native format sits at index 0 with no writer of its own; its build gives the same bytes
    // as nativeFile.
    EXPECT_EQ(native->filterIndex, 0);
    EXPECT_EQ(native->write, nullptr);
    EXPECT_EQ(native->build(sampleBank()), nativeFile(sampleBank()));
    EXPECT_EQ(formatDescription(*native), "Sondrel bank (the native file)");
    EXPECT_EQ(formatDescription(*findBankFormat("wave2v-123")),
              "Waldorf Wave 2.V >= V1.2.3 .FXB files (Waldorf)");
    // Name lookup is case-sensitive.
    EXPECT_EQ(findBankFormat("Sdr"), nullptr);
    EXPECT_STREQ(importFilter(),
                 "Waldorf Wave 2.V or Korvane .FXB files (*.fxb)|*.fxb|Wave V8 SysEx files "
                 "(*.syx)|*.syx|Waveterm A/B .USR files (*.usr)|*.usr|All Files (*.*)|*.*||");
}

TEST(Export, EveryEntryWritesItsFileAndImportsBack)
{
    const Bank sample = sampleBank();
    struct Case {
        int index;
        std::size_t size;
        FileKind kind;
    };
    // 52892 = 156 + 128 * 412 for a 128-program regular bank; index 2 adds 108 zero bytes for
    // 53000, and 7 and 8 both give a 5120-byte image.
    const Case cases[]{
        {1, 52892, FileKind::Wave2VRegular}, {2, 53000, FileKind::Wave2VRegular},
        {4, 10245, FileKind::SysEx},         {5, 65927, FileKind::Simulator},
        {6, 5204, FileKind::WavetermA},      {7, 5120, FileKind::RawImage},
        {8, 5120, FileKind::RawImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Bytes file = exportBank(sample, c.index);
        EXPECT_EQ(file.size(), c.size);
        const LoadedBank back = importBank(file, kImageTypeAutomatic);
        EXPECT_EQ(back.kind, c.kind);
        // What comes back exports to the very same bytes. A default program's global[11]
        // (33025) lies above its Wave 2.V maximum (16383), so a Wave 2.V file is stable
        // from its second generation on.
        const Bytes again = exportBank(back.bank, c.index);
        // Kinds that hold a memory image must be byte-stable from the first re-export.
        if (holdsMemoryImage(c.kind)) {
            EXPECT_EQ(again, file);
        } else {
            EXPECT_EQ(exportBank(importBank(again, kImageTypeAutomatic).bank, c.index), again);
        }
    }
    // Indexes 7 and 8 produce the same bytes.
    EXPECT_EQ(exportBank(sample, 7), exportBank(sample, 8));
    // Indexes outside the table give an empty file.
    EXPECT_TRUE(exportBank(sample, 0).empty());
    EXPECT_TRUE(exportBank(sample, 9).empty());
}

TEST(Export, Wave2VVariants)
{
    const Bank document(kDocumentPrograms, kDocumentCombis);
    const Bytes steinberg = exportBank(document, 1);
    const Bytes waldorf = exportBank(document, 2);
    Bytes v123 = exportBank(document, 3);
    // The Steinberg file is the first 52892 bytes of the Waldorf one, whose extra tail is all
    // zeros.
    EXPECT_TRUE(std::equal(steinberg.begin(), steinberg.end(), waldorf.begin()));
    EXPECT_EQ(std::count(waldorf.begin() + 52892, waldorf.end(), 0), 108);
    // The 1.2.3 file differs only in the fx version words of the header and all 128 programs.
    for (std::size_t at = 20; at < 52892; at += (at == 20 ? 156 : 412)) {
        EXPECT_EQ(readBE32(v123.data() + at), 0x00010203u);
        writeBE32(v123.data() + at, 1);
    }
    EXPECT_EQ(v123, waldorf);
    // 87 programs of the bank, then 41 defaults.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(steinberg.data()) + 156 + 412 * 87 + 28),
              "Basic 2.2");
}

TEST(Export, WritesAtomicallyOrNotAtAll)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sondrel-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Bank sample = sampleBank();

    // Each entry's writer writes the file that the entry builds.
    for (const ExportFormat& format : kExportFormats) {
        const std::string path = (dir / format.name).string();
        writeExport(sample, format.filterIndex, path);
        EXPECT_EQ(readWholeFile(path), exportBank(sample, format.filterIndex)) << format.name;
    }

    // An unknown index writes nothing and raises nothing.
    writeExport(sample, 9, (dir / "nothing").string());
    EXPECT_FALSE(std::filesystem::exists(dir / "nothing"));

    try {
        writeExport(sample, 8, (dir / "no-such-folder" / "x.bin").string());
        FAIL() << "wrote into a missing folder";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code(), 1);
        // The message joins the path with the system's error text.
        EXPECT_EQ(std::string(f.what()), "cannot create " +
                                             (dir / "no-such-folder" / "x.bin").string() +
                                             ": No such file or directory");
    }
    // One file per format and nothing else, so the failed write left no temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              static_cast<std::ptrdiff_t>(kExportFormats.size()));
    std::filesystem::remove_all(dir);
}
