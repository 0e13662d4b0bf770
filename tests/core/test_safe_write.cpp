// The one writer against every kind of target a user can name: what it replaces,
// what it refuses, what it writes in place, and that no temporary file remains.
// Permission cases run as "nobody" in a forked child when the tests run as root,
// since root ignores permission bits.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "files/FileIO.h"
#include "model/Failure.h"
#include "tests/support/WriterLeftovers.h"

using namespace sondrel;
using sondrel::fixtures::leftovers;
using sondrel::fixtures::lstatOf;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Used as both user and group id when the child drops privileges, and as the owner given to the
// file in the ownership case.
constexpr uid_t kNobody = 65534;

// Old and new contents differ in length and in byte value, so a partial write, an appended write
// or an unreplaced file all show up in contents().
const Bytes kOld(300, 0x11);
const Bytes kNew(1000, 0x22);

// The mode is set with chmod after writing, so it is exact whatever the umask.
void put(const fs::path& path, const Bytes& bytes, mode_t mode = 0644)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ::chmod(path.c_str(), mode);
}

// Reads to end of file; a path that cannot be opened yields an empty vector, and a named pipe
// blocks until its writer closes.
Bytes contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The two ways into the one writer: a path, or a name in a folder held open by a batch.
enum class Way { Path, Folder };

// "" when the write succeeded, else the failure's text.
std::string outcome(const std::string& path, const Bytes& bytes, Waiting waiting,
                    Way way = Way::Path)
{
    // Only Failure is caught; any other exception propagates and fails the test.
    try {
        if (way == Way::Path) {
            writeFileAtomically(path, bytes, waiting);
        } else {
            const fs::path target(path);
            // The folder way opens a FolderWriter on the parent, begins with the bare name and the
            // full path, and finishes at once.
            FolderWriter folder(target.parent_path().string());
            folder.begin(target.filename().string(), path, bytes, waiting).finish();
        }
        return "";
    } catch (const Failure& f) {
        return f.what();
    }
}

// Runs body in a forked child (as nobody when asked and running as root) and hands
// back the text it produced.
std::string inChild(const std::function<std::string()>& body, bool asNobody)
{
    // The pipe carries the child's result text back to the parent.
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string text;
        // Supplementary groups and the gid must be dropped before the uid, because once the uid is
        // no longer root the process may not change its groups.
        if (asNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            text = "cannot become nobody";
        } else {
            text = body();
        }
        // The child writes its text once and exits with _exit, so no test-framework teardown runs
        // in the child.
        static_cast<void>(::write(channel[1], text.data(), text.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[256];
    // read returns 0 only when every write end is closed: the parent closed its copy above, and
    // the child's closes when it exits.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

class SafeWrite : public ::testing::Test {
protected:
    // The umask of 022 gives a newly created file mode 0644, as the new-file case expects.
    void SetUp() override
    {
        ::umask(022);
        // As root the permission cases run as nobody, who can pass through /tmp
        // whatever TMPDIR says.
        m_dir = (::geteuid() == 0 ? fs::path("/tmp") : fs::temp_directory_path()) /
                ("sondrel-safe-write-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same process id and test name.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // nobody may write in the folder: a refusal is then about the target itself.
        ::chmod(m_dir.c_str(), 0777);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Unique per process id and test name, so parallel test processes do not share a folder.
    fs::path m_dir;
};

// One row of the target table, tried by both ways of writing.
struct TargetCase {
    const char* kind;
    // Makes the target in the folder and returns the name to write.
    std::function<fs::path(const fs::path& dir)> make;
    // What follows "cannot write PATH: ", or null when the write succeeds.
    const char* refusal;
    // What must hold afterwards.
    std::function<void(const fs::path& dir, const fs::path& path)> check;
    // Takes effect only when the tests run as root; otherwise the case runs as the current user.
    bool asNobody = false;
    // Only the pipe-with-reader case lets the writer wait.
    Waiting waiting = Waiting::Never;
};

} // namespace

// Each kind once by its path and once as a name in a folder that a batch holds open.
TEST_F(SafeWrite, EveryKindOfTarget)
{
    const bool root = ::geteuid() == 0;
    // Started by the pipe case's make and joined by its check, so a reader has the pipe open while
    // the write runs.
    std::thread reader;
    Bytes readFromPipe;
    const std::vector<TargetCase> cases{
        {"new file", [](const fs::path& dir) { return dir / "new.syx"; }, nullptr,
         [](const fs::path&, const fs::path& path) {
             EXPECT_EQ(contents(path), kNew);
             // 0644 follows from the umask set in SetUp.
             EXPECT_EQ(lstatOf(path).st_mode, S_IFREG | 0644);
         }},
        {"existing file: mode, owner and group kept",
         [root](const fs::path& dir) {
             put(dir / "old.syx", kOld, 0640);
             if (root) {
                 // As root the file is given to nobody, so the check can tell a kept owner from
                 // one reset to root.
                 static_cast<void>(::chown((dir / "old.syx").c_str(), kNobody, kNobody));
             }
             return dir / "old.syx";
         },
         nullptr,
         [root](const fs::path&, const fs::path& path) {
             EXPECT_EQ(contents(path), kNew);
             const struct stat info = lstatOf(path);
             EXPECT_EQ(info.st_mode, S_IFREG | 0640);
             // Without root no chown is attempted, so the owner stays the current user.
             EXPECT_EQ(info.st_uid, root ? kNobody : ::geteuid());
         }},
        {"someone else's file that nobody may write: mode kept",
         [](const fs::path& dir) {
             // Mode 0666 lets nobody write a file it does not own; the write must succeed and
             // leave the mode as it was.
             put(dir / "shared.syx", kOld, 0666);
             return dir / "shared.syx";
         },
         nullptr,
         [](const fs::path&, const fs::path& path) {
             EXPECT_EQ(contents(path), kNew);
             EXPECT_EQ(lstatOf(path).st_mode, S_IFREG | 0666);
         },
         true},
        {"read-only file",
         [](const fs::path& dir) {
             // 0444 refuses writing even to the owner's open, and the expected text is the
             // system's permission error; old bytes and mode must survive.
             put(dir / "ro.syx", kOld, 0444);
             return dir / "ro.syx";
         },
         "Permission denied",
         [](const fs::path&, const fs::path& path) {
             EXPECT_EQ(contents(path), kOld);
             EXPECT_EQ(lstatOf(path).st_mode, S_IFREG | 0444);
         },
         true},
        {"chain of links: the file at its end is written, the links stay",
         [](const fs::path& dir) {
             put(dir / "target.syx", kOld);
             fs::create_directory(dir / "sub");
             // The chain has two relative links, one passing through a subfolder, which the writer
             // must follow to target.syx.
             fs::create_symlink("../target.syx", dir / "sub" / "inner.syx");
             fs::create_symlink("sub/inner.syx", dir / "outer.syx");
             return dir / "outer.syx";
         },
         nullptr,
         [](const fs::path& dir, const fs::path& path) {
             EXPECT_EQ(contents(dir / "target.syx"), kNew);
             // Only the file at the end changes; both link texts stay as written.
             EXPECT_EQ(fs::read_symlink(path), "sub/inner.syx");
             EXPECT_EQ(fs::read_symlink(dir / "sub" / "inner.syx"), "../target.syx");
         }},
        {"link to a read-only file",
         [](const fs::path& dir) {
             put(dir / "ro.syx", kOld, 0444);
             fs::create_symlink("ro.syx", dir / "link.syx");
             return dir / "link.syx";
         },
         "Permission denied",
         [](const fs::path& dir, const fs::path& path) {
             EXPECT_EQ(contents(dir / "ro.syx"), kOld);
             EXPECT_TRUE(fs::is_symlink(path));
         },
         true},
        {"link to a missing file",
         [](const fs::path& dir) {
             // A dangling link is refused, and the file it names must not be created.
             fs::create_symlink("missing.syx", dir / "dangling.syx");
             return dir / "dangling.syx";
         },
         "the link points to a missing file",
         [](const fs::path& dir, const fs::path& path) {
             EXPECT_FALSE(fs::exists(dir / "missing.syx"));
             EXPECT_TRUE(fs::is_symlink(path));
         }},
        {"hard link: the written name gets a new file, the other keeps the old one",
         [](const fs::path& dir) {
             put(dir / "a.syx", kOld);
             // After the write, b.syx holding the old bytes with a link count of 1 shows that
             // a.syx now names a different file, not the shared one.
             fs::create_hard_link(dir / "a.syx", dir / "b.syx");
             return dir / "a.syx";
         },
         nullptr,
         [](const fs::path& dir, const fs::path& path) {
             EXPECT_EQ(contents(path), kNew);
             EXPECT_EQ(contents(dir / "b.syx"), kOld);
             EXPECT_EQ(lstatOf(dir / "b.syx").st_nlink, 1u);
         }},
        {"/dev/null stays the device", [](const fs::path&) { return fs::path("/dev/null"); },
         nullptr,
         [](const fs::path&, const fs::path& path) {
             const struct stat info = lstatOf(path);
             EXPECT_TRUE(S_ISCHR(info.st_mode));
             // The name must still be the same character device, not a regular file put in its
             // place.
             EXPECT_EQ(info.st_rdev, makedev(1, 3));
         }},
        {"/dev/full", [](const fs::path&) { return fs::path("/dev/full"); },
         "No space left on device",
         [](const fs::path&, const fs::path& path) {
             // Writing to this device fails with no space left, and it must remain a character
             // device afterwards.
             EXPECT_TRUE(S_ISCHR(lstatOf(path).st_mode));
         }},
        {"named pipe with a reader, written in place",
         [&](const fs::path& dir) {
             const fs::path fifo = dir / "pipe";
             ::mkfifo(fifo.c_str(), 0600);
             // The thread's open blocks until the writer opens the pipe, and contents() returns
             // when the writer closes it; Waiting::Allowed lets the writer wait for the reader.
             reader = std::thread([fifo, &readFromPipe] { readFromPipe = contents(fifo); });
             return fifo;
         },
         nullptr,
         [&](const fs::path&, const fs::path& path) {
             reader.join();
             EXPECT_EQ(readFromPipe, kNew);
             EXPECT_TRUE(S_ISFIFO(lstatOf(path).st_mode));
         },
         false, Waiting::Allowed},
        {"named pipe that no program reads, without waiting",
         [](const fs::path& dir) {
             ::mkfifo((dir / "pipe").c_str(), 0600);
             // With no reader and Waiting::Never the write is refused rather than blocking, which
             // the five-second bound below checks.
             return dir / "pipe";
         },
         "no program is reading from the named pipe",
         [](const fs::path&, const fs::path& path) {
             EXPECT_TRUE(S_ISFIFO(lstatOf(path).st_mode));
         }},
        {"folder", [](const fs::path& dir) { return dir; }, "is a folder",
         [](const fs::path& dir, const fs::path&) { EXPECT_TRUE(fs::is_directory(dir)); }},
        {"name of 255 bytes (two-byte letters)",
         [](const fs::path& dir) {
             std::string name;
             // The loop stops at 254 bytes, 127 two-byte letters, and "x" makes the name 255
             // bytes.
             while (name.size() < 254) {
                 name += "\xC3\xA9";
             }
             put(dir / (name + "x"), kOld);
             return dir / (name + "x");
         },
         nullptr, [](const fs::path&, const fs::path& path) { EXPECT_EQ(contents(path), kNew); }},
    };
    // Each way gets its own subfolder, so the targets made in the two passes do not collide.
    for (const Way way : {Way::Path, Way::Folder}) {
        const fs::path dir = m_dir / (way == Way::Path ? "by-path" : "in-folder");
        fs::create_directory(dir);
        ::chmod(dir.c_str(), 0777);
        for (const TargetCase& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + (way == Way::Path ? ", by path" : ", in a folder"));
            // make runs in the parent, so targets belong to the current user even when the write
            // runs as nobody.
            const fs::path path = c.make(dir);
            const auto started = std::chrono::steady_clock::now();
            const std::string result =
                c.asNobody && root
                    ? inChild([&] { return outcome(path.string(), kNew, c.waiting, way); }, true)
                    : outcome(path.string(), kNew, c.waiting, way);
            // A write that blocks, such as on an unread pipe, fails this bound.
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
            // A refusal must read exactly "cannot write PATH: " followed by the case's text.
            EXPECT_EQ(result, c.refusal != nullptr
                                  ? "cannot write " + path.string() + ": " + c.refusal
                                  : std::string());
            c.check(dir, path);
            // No temporary file may remain after any case, whether it succeeded or was refused.
            EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
        }
    }
}

// A batch's writes begun on some threads and finished on others, all at once into one
// folder: every file whole under its name, no temporary file left, none lost.
TEST_F(SafeWrite, ManyWritesIntoOneFolderAtOnce)
{
    constexpr int kThreads = 8;
    constexpr int kFilesEach = 25;
    // An existing file among the 200 targets, whose 0600 mode must survive replacement amid the
    // other writes.
    put(m_dir / "f3-7.syx", kOld, 0600);
    // One FolderWriter is shared by all eight threads.
    FolderWriter folder(m_dir.string());
    std::vector<std::thread> threads;
    std::vector<std::string> failures(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread begins its 25 writes, then hands the PendingWrite objects to a second
            // thread that finishes them.
            std::vector<PendingWrite> begun;
            for (int f = 0; f < kFilesEach; ++f) {
                const std::string name = "f" + std::to_string(t) + "-" + std::to_string(f) + ".syx";
                begun.push_back(folder.begin(name, (m_dir / name).string(),
                                             Bytes(1000 + static_cast<std::size_t>(f), 0x40),
                                             Waiting::Never));
            }
            // Finished by the next thread's hand, as the batch's finishing threads do.
            std::thread([&] {
                for (PendingWrite& write : begun) {
                    try {
                        write.finish();
                    } catch (const Failure& f) {
                        // Each thread appends only to its own slot, so the failures vector needs
                        // no lock.
                        failures[static_cast<std::size_t>(t)] += f.what();
                    }
                }
            }).join();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<std::string>(kThreads));
    for (int t = 0; t < kThreads; ++t) {
        for (int f = 0; f < kFilesEach; ++f) {
            const fs::path file =
                m_dir / ("f" + std::to_string(t) + "-" + std::to_string(f) + ".syx");
            // Sizes 1000 + f differ between a thread's files, so a file holding another write's
            // bytes would show.
            EXPECT_EQ(contents(file), Bytes(1000 + static_cast<std::size_t>(f), 0x40)) << file;
        }
    }
    EXPECT_EQ(lstatOf(m_dir / "f3-7.syx").st_mode, S_IFREG | 0600);
    EXPECT_EQ(leftovers(m_dir), std::vector<std::string>{});
    // Exactly 200 entries, including f3-7.syx, means nothing was lost and nothing extra was
    // created.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()),
              kThreads * kFilesEach);
}

// A write begun and then dropped unfinished leaves the old file and nothing else.
TEST_F(SafeWrite, AnUnfinishedWriteLeavesTheOldFile)
{
    put(m_dir / "bank.syx", kOld);
    {
        FolderWriter folder(m_dir.string());
        PendingWrite write =
            folder.begin("bank.syx", (m_dir / "bank.syx").string(), kNew, Waiting::Never);
        // Between begin and finish exactly one temporary file exists.
        EXPECT_EQ(leftovers(m_dir).size(), 1u);
    }
    // Destroying the unfinished PendingWrite at the end of the scope must remove its temporary
    // file and leave the old contents.
    EXPECT_EQ(contents(m_dir / "bank.syx"), kOld);
    EXPECT_EQ(leftovers(m_dir), std::vector<std::string>{});
}

// A file system that fills up during the write: the old file stays whole and the
// temporary file goes. A small tmpfs where the tests may mount one (root in its own
// mount namespace), otherwise a file size limit.
TEST_F(SafeWrite, FullFileSystemKeepsTheOldFile)
{
    // Runs in a child so the mount namespace, rlimit and signal setting do not reach the test
    // process.
    const std::string report = inChild(
        [&]() -> std::string {
            std::string expected = "File too large";
            // A private namespace with recursively private propagation keeps the 64k tmpfs on
            // m_dir invisible outside the child.
            if (::unshare(CLONE_NEWNS) == 0 &&
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, "size=64k") == 0) {
                expected = "No space left on device";
            } else {
                // Without the tmpfs, a 65536-byte file size limit with SIGXFSZ ignored makes the
                // write fail with "File too large" instead of killing the child.
                const rlimit limit{65536, 65536};
                ::signal(SIGXFSZ, SIG_IGN);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            const fs::path path = m_dir / "bank.sdr";
            // Written after any mount, so the old file lives on the small file system; its 300
            // bytes fit.
            put(path, kOld);
            // 200000 bytes exceed both the tmpfs size and the file size limit.
            const std::string result = outcome(path.string(), Bytes(200000, 0x33), Waiting::Never);
            const bool oldKept = contents(path) == kOld;
            // One entry, the old file, means the temporary file was removed.
            const std::size_t entries = static_cast<std::size_t>(
                std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
            // Returns "kept" or a diagnostic string, so the parent's single check shows what went
            // wrong.
            return result == "cannot write " + path.string() + ": " + expected && oldKept &&
                           entries == 1
                       ? std::string("kept")
                       : result + " / old kept " + std::to_string(oldKept) + " / " +
                             std::to_string(entries) + " entries";
        },
        false);
    EXPECT_EQ(report, "kept");
}
