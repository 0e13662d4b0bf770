#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/FileIO.h"
#include "model/Failure.h"

using namespace sondrel;
namespace fs = std::filesystem;

namespace {

fs::path freshDir(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("sondrel-fileio-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(FileIO, WriteThenReadGivesTheSameBytesAndNoTemporaryRemains)
{
    const fs::path dir = freshDir("roundtrip");
    const std::string path = (dir / "out.bin").string();
    const std::vector<std::uint8_t> bytes{0, 1, 2, 0xFF, 0x7F};
    writeFileAtomically(path, bytes);
    writeFileAtomically(path, std::vector<std::uint8_t>{9});
    EXPECT_EQ(readWholeFile(path), std::vector<std::uint8_t>{9});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(FileIO, FailedWriteLeavesTheOldFileAndRaisesCodeOne)
{
    const fs::path dir = freshDir("fail");
    const std::string missing = (dir / "no-such-dir" / "out.bin").string();
    try {
        writeFileAtomically(missing, std::vector<std::uint8_t>{1});
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.code(), 1);
        EXPECT_NE(std::string(f.what()).find("out.bin"), std::string::npos);
    }
    std::string reason;
    EXPECT_EQ(writeFileReportingFailure(dir.string(), std::vector<std::uint8_t>{1}, &reason), 1);
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST(FileIO, ReadingAMissingFileOrADirectoryRaisesCodeOne)
{
    const fs::path dir = freshDir("read");
    for (const fs::path& p : {dir / "missing", dir}) {
        try {
            readWholeFile(p.string());
            FAIL() << p;
        } catch (const Failure& f) {
            EXPECT_EQ(f.code(), 1);
        }
    }
}
