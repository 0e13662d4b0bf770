/*
 * Checks the whole-file reader and the atomic writer, covering a round trip, missing paths,
 * directories in the way, and a write that the file size limit cuts short. writeCutShort runs the
 * writer in a forked child and reports through its exit status, while namesIn lists a directory so
 * tests can see that nothing was added or removed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/FileIO.h"
#include "model/Failure.h"

using namespace sondrel;
namespace fs = std::filesystem;

namespace {

fs::path freshDir(const std::string& name)
{
    // remove_all clears whatever an earlier run left, so each test starts empty.
    const fs::path dir = fs::temp_directory_path() / ("sondrel-fileio-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    // Paths are made relative and sorted, so two listings compare equal whatever order the
    // directory iterates in.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        names.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes in a child whose file size limit stops the write part-way (a limit binds root
// too, where permission bits do not). The exit status: 0 when the writer raised code 1,
// 1 when it claimed success, 2 for anything else.
int writeCutShort(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // Without this, going past the limit would kill the child with SIGXFSZ; ignored, the write
        // fails with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit of 4096 bytes, far below the 65536 bytes the test writes.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int status = 2;
        try {
            writeFileAtomically(path, bytes);
            status = 1;
        } catch (const Failure& f) {
            status = f.code() == 1 ? 0 : 2;
        }
        ::_exit(status);
    }
    int raw = 0;
    ::waitpid(child, &raw, 0);
    // -1 also covers a child ended by a signal, as well as a failed fork.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

} // namespace

TEST(FileIO, WriteThenReadGivesTheSameBytesAndNoTemporaryRemains)
{
    const fs::path dir = freshDir("roundtrip");
    const std::string path = (dir / "out.bin").string();
    const std::vector<std::uint8_t> bytes{0, 1, 2, 0xFF, 0x7F};
    writeFileAtomically(path, bytes);
    // The second write replaces the first, and the directory's single entry shows that no
    // temporary was left.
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
    // A directory as the target makes the write fail with code 1 and a reason, and the directory
    // stays.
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

TEST(FileIO, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    const fs::path dir = freshDir("promise");
    const std::string path = (dir / "bank.sdr").string();
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    writeFileAtomically(path, old);
    fs::create_directories(dir / "folder" / "inside");
    const std::vector<std::string> before = namesIn(dir);

    // Status 0 means the writer raised code 1; the old bytes and the directory listing must be as
    // before.
    EXPECT_EQ(writeCutShort(path, std::vector<std::uint8_t>(65536, 'n')), 0);
    EXPECT_EQ(readWholeFile(path), old);
    EXPECT_EQ(namesIn(dir), before);

    // A folder in the way: the new file cannot take its name.
    EXPECT_THROW(writeFileAtomically((dir / "folder").string(), old), Failure);
    EXPECT_EQ(namesIn(dir), before);

    // A successful write goes through a new file: another name for the old one keeps it.
    fs::create_hard_link(path, dir / "alias");
    const std::vector<std::uint8_t> fresh{'n', 'e', 'w', '!'};
    writeFileAtomically(path, fresh);
    EXPECT_EQ(readWholeFile(path), fresh);
    EXPECT_EQ(readWholeFile((dir / "alias").string()), old);
}
