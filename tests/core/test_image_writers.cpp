/*
 * Checks the raw, SysEx and Waveterm A writers against one table. Each writer saves a bank into a
 * fresh temporary directory, and that file must equal the bytes its build function returns, at the
 * listed size. A write into a directory that does not exist must return 1 and give a reason that
 * contains the writer's name. The final count of exactly three entries shows that the failed
 * writes left no file behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/FileIO.h"
#include "files/RawImage.h"
#include "files/SysEx.h"
#include "files/Waveterm.h"

using namespace sondrel;
namespace fs = std::filesystem;

// The three memory-image writers share one contract: the file holds exactly the
// built bytes, and a failed write returns 1 with a reason and leaves no file.
TEST(ImageWriters, WriteTheBuiltBytesOrFailWithoutLeavingAFile)
{
    struct Writer {
        const char* name;
        int (*write)(const Bank&, const std::string&, std::string*);
        std::vector<std::uint8_t> (*build)(const Bank&);
        std::size_t size;
    };
    const Writer writers[]{
        {"raw", writeRawImage, buildRawImage, 5120},
        {"sysex", writeSysEx, buildSysEx, 10245},
        {"waveterm-a", writeWavetermA, buildWavetermA, 5204},
    };
    const fs::path dir = fs::temp_directory_path() / "sondrel-image-writers";
    fs::remove_all(dir);
    fs::create_directories(dir);

    Bank bank(90, 3);
    // Setting a value in the last program and marking the third combiprogram used keeps the
    // written bytes from being those of a default bank.
    bank.program(89).global[kKeyboardSplit] = 17;
    bank.combi(2).used = 1;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string path = (dir / w.name).string();
        EXPECT_EQ(w.write(bank, path, nullptr), 0);
        const std::vector<std::uint8_t> built = w.build(bank);
        EXPECT_EQ(built.size(), w.size);
        EXPECT_EQ(readWholeFile(path), built);

        std::string reason;
        EXPECT_EQ(w.write(bank, (dir / "missing" / w.name).string(), &reason), 1);
        EXPECT_NE(reason.find(w.name), std::string::npos) << reason;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
    fs::remove_all(dir);
}
