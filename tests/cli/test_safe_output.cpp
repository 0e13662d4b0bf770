// sondrel-cli convert end to end against every kind of output a user can name, with
// standard input and output as "-", file names that would break a message line, and
// conversions of a large bank stopped by signals at several points.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/CliRunner.h"
#include "tests/support/WriterLeftovers.h"

using namespace sondrel;
using namespace sondrel::fixtures;
namespace fs = std::filesystem;

namespace {

// Used as both the user id and the group id that start switches to when asNobody is set.
constexpr uid_t kNobody = 65534;

// Starts the tool with standard input from `input` and standard output and error into
// the given files; as nobody when asked and running as root.
pid_t start(const std::vector<std::string>& args, const std::string& input, const std::string& out,
            const std::string& err, bool asNobody)
{
    // The parent returns at once with the value fork gave, which is the child's id, or -1 if fork
    // failed; all that follows runs only in the child.
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    const int in = ::open(input.c_str(), O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Any failure here ends the child with _exit(126) rather than exit. That way the forked copy
    // runs none of the test process's exit handlers and flushes none of its stdio buffers, and the
    // status stays apart from the 127 of a failed execv.
    if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) {
        ::_exit(126);
    }
    // As from a terminal, whatever the test runner ignores.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        ::signal(signalNumber, SIG_DFL);
    }
    // The switch happens only when the effective user is root; otherwise asNobody has no effect.
    // setgroups and setgid must come before setuid, because once the user is nobody the process
    // may no longer change its groups.
    if (asNobody && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        ::_exit(126);
    }
    // The tool path is argv[0]. The pointers borrow from args, which lives until execv replaces
    // the process, and execv does not modify them, so the const_cast does no harm.
    std::vector<char*> argv{const_cast<char*>(SONDREL_CLI_PATH)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // execv needs the argument list to end with a null pointer.
    argv.push_back(nullptr);
    ::execv(SONDREL_CLI_PATH, argv.data());
    ::_exit(127);
}

// Adds to Cli a working folder that nobody can reach when the tests run as root, and a convert
// helper that runs the tool through start and gathers its status and streams.
class SafeOutput : public Cli {
protected:
    // The umask of 022 fixes the mode a newly created output gets, so the new file case can expect
    // 0644 whatever umask the runner had.
    void SetUp() override
    {
        // Cli::SetUp runs first so that m_dir already holds a folder whose name is reused below.
        Cli::SetUp();
        // As root the permission cases run as nobody, who can pass through /tmp
        // whatever TMPDIR says.
        if (::geteuid() == 0) {
            // The folder is removed where it was and then recreated under /tmp with the same last
            // name. The second remove_all clears a folder of that name left by an earlier run.
            fs::remove_all(m_dir);
            m_dir = fs::path("/tmp") / m_dir.filename();
            fs::remove_all(m_dir);
            fs::create_directories(m_dir);
        }
        ::umask(022);
        // nobody may write in the folder: a refusal is then about the output itself.
        ::chmod(m_dir.c_str(), 0777);
    }

    // Runs the tool and waits for it. Status is -1 when the tool did not exit normally, for
    // example when a signal ended it.
    Result convert(const std::vector<std::string>& args, const std::string& input = "/dev/null",
                   bool asNobody = false, std::string out = {})
    {
        // With no out given, standard output goes to out.txt in the working folder.
        if (out.empty()) {
            out = path("out.txt");
        }
        const std::string err = path("err.txt");
        const pid_t child = start(args, input, out, err, asNobody);
        int raw = 0;
        ::waitpid(child, &raw, 0);
        // Only that default file is read back and removed. For a caller-chosen target such as
        // /dev/full, Result.out is empty and the target is left alone.
        const bool ownOut = out == path("out.txt");
        Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ownOut ? slurp(out) : "", slurp(err)};
        if (ownOut) {
            fs::remove(out);
        }
        // Removing err.txt and out.txt leaves the folder holding only the files the case and the
        // tool made, which the later leftovers check relies on.
        fs::remove(err);
        return result;
    }
};

// Describes one kind of output: how to make it, the status and message expected, and a check run
// on the folder afterwards. A null reason means standard error must stay empty.
struct OutputCase {
    const char* kind;
    std::function<std::string(const fs::path& dir)> make; // returns OUTPUT
    int status;
    const char* reason; // after "sondrel-cli: INPUT: cannot write OUTPUT: "
    std::function<void(const fs::path& dir, const std::string& output)> check;
    // Only the read-only case sets this, because root could write a 0444 file regardless of its
    // mode.
    bool asNobody = false;
};

} // namespace

TEST_F(SafeOutput, EveryKindOfOutput)
{
    const Bank sample = sampleBank();
    const std::string input = put("in.sdr", nativeFile(sample));
    const Bytes syx = exportedFile(sample, "syx");
    // These three bytes differ from the converted data, so a check can tell whether the output was
    // overwritten.
    const Bytes old{1, 2, 3};
    const auto bytesOf = [](const fs::path& p) { return asBytes(slurp(p)); };
    // The thread is declared outside the cases so that the named pipe case can start it in make
    // and join it in check.
    std::thread reader;
    Bytes readFromPipe;
    // The 255-byte case is 251 'n' characters plus ".syx", exactly 255 bytes.
    const std::vector<OutputCase> cases{
        {"new file", [](const fs::path& dir) { return (dir / "new.syx").string(); }, 0, nullptr,
         [&](const fs::path&, const std::string& out) {
             EXPECT_EQ(bytesOf(out), syx);
             // 0644 is what a file created with the umask of 022 gets.
             EXPECT_EQ(lstatOf(out).st_mode, S_IFREG | 0644);
         }},
        {"existing file keeps its mode",
         [&](const fs::path& dir) {
             const std::string out = put("old.syx", old);
             ::chmod(out.c_str(), 0600);
             return out;
         },
         0, nullptr,
         [&](const fs::path&, const std::string& out) {
             EXPECT_EQ(bytesOf(out), syx);
             // The content was replaced, yet the 0600 mode the file already had is kept.
             EXPECT_EQ(lstatOf(out).st_mode, S_IFREG | 0600);
         }},
        {"read-only file",
         [&](const fs::path&) {
             const std::string out = put("ro.syx", old);
             ::chmod(out.c_str(), 0444);
             return out;
         },
         1, "Permission denied",
         [&](const fs::path&, const std::string& out) {
             // Refused as nobody, the file keeps both its old bytes and its 0444 mode.
             EXPECT_EQ(bytesOf(out), old);
             EXPECT_EQ(lstatOf(out).st_mode, S_IFREG | 0444);
         },
         true},
        {"link to a file",
         [&](const fs::path& dir) {
             put("target.syx", old);
             // The link target is relative, so it resolves to target.syx in the same folder.
             fs::create_symlink("target.syx", dir / "link.syx");
             return (dir / "link.syx").string();
         },
         0, nullptr,
         [&](const fs::path& dir, const std::string& out) {
             // The new data reaches the file the link names, and the output name is still a link.
             EXPECT_EQ(bytesOf(dir / "target.syx"), syx);
             EXPECT_TRUE(fs::is_symlink(out));
         }},
        {"link to a missing file",
         [](const fs::path& dir) {
             // The tool must refuse to follow the link, so missing.syx must not come into being.
             fs::create_symlink("missing.syx", dir / "dangling.syx");
             return (dir / "dangling.syx").string();
         },
         1, "the link points to a missing file",
         [](const fs::path& dir, const std::string&) {
             EXPECT_FALSE(fs::exists(dir / "missing.syx"));
         }},
        {"hard link",
         [&](const fs::path& dir) {
             put("a.syx", old);
             // a.syx and b.syx share one file. If a.syx gets the new bytes while b.syx keeps the
             // old ones, a.syx was replaced by a new file rather than written in place.
             fs::create_hard_link(dir / "a.syx", dir / "b.syx");
             return (dir / "a.syx").string();
         },
         0, nullptr,
         [&](const fs::path& dir, const std::string& out) {
             EXPECT_EQ(bytesOf(out), syx);
             EXPECT_EQ(bytesOf(dir / "b.syx"), old);
         }},
        {"/dev/null", [](const fs::path&) { return std::string("/dev/null"); }, 0, nullptr,
         [](const fs::path&, const std::string& out) {
             // The device is still a character device and was not replaced by a regular file.
             EXPECT_TRUE(S_ISCHR(lstatOf(out).st_mode));
         }},
        {"/dev/full", [](const fs::path&) { return std::string("/dev/full"); }, 1,
         "No space left on device", [](const fs::path&, const std::string&) {}},
        {"named pipe",
         [&](const fs::path& dir) {
             const fs::path fifo = dir / "pipe";
             ::mkfifo(fifo.c_str(), 0600);
             // Opening a FIFO blocks until both ends are open, so the reader must already be
             // running when convert starts. Otherwise the tool would wait for a reader that never
             // comes.
             reader = std::thread([fifo, &readFromPipe] { readFromPipe = asBytes(slurp(fifo)); });
             return fifo.string();
         },
         0, nullptr,
         [&](const fs::path&, const std::string& out) {
             // The join comes before the comparison so that readFromPipe holds everything the tool
             // wrote.
             reader.join();
             EXPECT_EQ(readFromPipe, syx);
             // The pipe stays a FIFO.
             EXPECT_TRUE(S_ISFIFO(lstatOf(out).st_mode));
         }},
        {"folder", [](const fs::path&) { return std::string("."); }, 1, "is a folder",
         [](const fs::path&, const std::string&) {}},
        {"name of 255 bytes",
         [](const fs::path& dir) { return (dir / (std::string(251, 'n') + ".syx")).string(); }, 0,
         nullptr, [&](const fs::path&, const std::string& out) { EXPECT_EQ(bytesOf(out), syx); }},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // make runs before convert, so any setup it does, such as the pipe reader, is in place
        // when the tool starts.
        const std::string output = c.make(m_dir);
        const Result r =
            convert({"convert", "--to", "syx", input, output}, "/dev/null", c.asNobody);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // The message names both the input and the output exactly as they were given.
        EXPECT_EQ(r.err, c.reason != nullptr ? "sondrel-cli: " + input + ": cannot write " +
                                                   output + ": " + c.reason + " (code 1)\n"
                                             : std::string());
        c.check(m_dir, output);
        // After every case, success or refusal, nothing the tool made for temporary use may remain
        // in the folder.
        EXPECT_EQ(leftovers(m_dir), std::vector<std::string>{});
    }
}

TEST_F(SafeOutput, StandardStreamsAndNamesThatWouldBreakALine)
{
    const Bank sample = sampleBank();
    const std::string input = put("in.sdr", nativeFile(sample));
    const Bytes syx = exportedFile(sample, "syx");

    // "-" writes to standard output and reads standard input; a named pipe is read too.
    EXPECT_EQ(convert({"convert", "--to", "syx", input, "-"}).out,
              std::string(syx.begin(), syx.end()));
    // With "-" as input, the tool reads standard input, which is given the native file.
    const Result piped = convert({"convert", "--to", "syx", "-", "-"}, input);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, std::string(syx.begin(), syx.end()));
    const fs::path fifo = m_dir / "in.pipe";
    ::mkfifo(fifo.c_str(), 0600);
    // Written from another thread because opening a FIFO blocks until the tool opens its reading
    // end.
    std::thread writer(
        [&] { writeFileAtomically(fifo.string(), nativeFile(sample), Waiting::Allowed); });
    const Result fromPipe = convert({"convert", "--to", "syx", fifo.string(), "-"});
    writer.join();
    EXPECT_EQ(fromPipe.out, std::string(syx.begin(), syx.end()));
    // "-" must not be taken as a file name and created in the folder.
    EXPECT_FALSE(fs::exists(m_dir / "-"));

    // /dev/full becomes the tool's standard output. Because it is not out.txt, full.out stays
    // empty. The message calls the target "standard output" rather than "-".
    const Result full =
        convert({"convert", "--to", "syx", input, "-"}, "/dev/null", false, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "sondrel-cli: " + input +
                            ": cannot write standard output: No space left on device (code 1)\n");

    // A newline, an escape sequence and a byte that is not UTF-8 all show as '?'.
    const std::string odd = path("bad\nname\x1B[31m\xFF.sdr");
    const Result r = convert({"info", odd});
    EXPECT_EQ(r.status, 1);
    // Worked example: "bad\nname\x1B[31m\xFF.sdr" turns into "bad?name?[31m?.sdr". The newline,
    // the escape byte and 0xFF each become one '?', while the printable "[31m" stays.
    EXPECT_EQ(r.err, "sondrel-cli: " + path("bad?name?[31m?.sdr") +
                         ": cannot read: No such file or directory (code 1)\n");

    // An empty OUTPUT is a usage error. It gets status 2 and a hint line instead of the "(code 1)"
    // suffix.
    const Result empty = convert({"convert", "--to", "syx", input, ""});
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err, "sondrel-cli: convert: convert needs an OUTPUT name that is not empty\n"
                         "Try 'sondrel-cli convert --help'.\n");
}

// Conversions of a large bank stopped by SIGINT, SIGTERM and SIGHUP before and while the
// output is written, once with its folder renamed meanwhile: the process ends by the
// signal, the existing output is whole (old or new), and no temporary file remains.
TEST_F(SafeOutput, AStoppedConversionLeavesNoTemporaryFile)
{
    // About 25 MB, so that writing and syncing it takes a while.
    const std::string input = put("big.sdr", nativeFile(Bank(40000, 0)));
    // Compared later to tell a whole new output apart from the small old one.
    const auto bigSize = static_cast<std::uintmax_t>(fs::file_size(input));
    const Bytes old = nativeFile(sampleBank());
    // One stop: which signal, whether to wait for a temporary file first, how long to wait after
    // that, and whether to rename the output's folder before signalling.
    struct Point {
        int signalNumber;
        bool afterTemporary; // wait until the temporary file exists
        int delayMs;
        bool renameFolder;
    };
    const std::vector<Point> points{
        {SIGINT, false, 0, false},  {SIGINT, true, 0, false},  {SIGINT, true, 20, false},
        {SIGTERM, false, 5, false}, {SIGTERM, true, 0, false}, {SIGTERM, true, 20, false},
        {SIGHUP, true, 0, false},   {SIGTERM, true, 0, true},
    };
    int stoppedWhileWriting = 0;
    for (const Point& p : points) {
        SCOPED_TRACE(std::to_string(p.signalNumber) + (p.afterTemporary ? " writing " : " ") +
                     std::to_string(p.delayMs) + (p.renameFolder ? " renamed" : ""));
        // A fresh folder each round, holding the old output, is removed at the end of the round.
        fs::path folder = m_dir / "out";
        fs::create_directory(folder);
        put("out/out.sdr", old);
        // Nothing reads the tool's streams, so all of them go to /dev/null.
        const pid_t child = start({"convert", "--to", "sdr", input, (folder / "out.sdr").string()},
                                  "/dev/null", "/dev/null", "/dev/null", false);
        bool sawTemporary = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls every 200 µs, for at most 10 s, until leftovers shows anything. When
        // afterTemporary is false, no polling happens and sawTemporary stays false.
        while (p.afterTemporary && !sawTemporary && std::chrono::steady_clock::now() < deadline) {
            sawTemporary = !leftovers(folder).empty();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(p.delayMs));
        // The folder is moved before the signal, so the tool must clean up its temporary file at
        // the folder's new place, which is where the checks then look.
        if (p.renameFolder) {
            fs::rename(folder, m_dir / "moved");
            folder = m_dir / "moved";
        }
        ::kill(child, p.signalNumber);
        int raw = 0;
        ::waitpid(child, &raw, 0);
        // A stop counts only if the same signal ended the process. A clean exit 0 is also
        // accepted, for a conversion that finished before the signal arrived.
        const bool stopped = WIFSIGNALED(raw) && WTERMSIG(raw) == p.signalNumber;
        EXPECT_TRUE(stopped || (WIFEXITED(raw) && WEXITSTATUS(raw) == 0)) << raw;
        // Only rounds that saw a temporary file and were then ended by the signal count as stops
        // during a write.
        stoppedWhileWriting += stopped && sawTemporary ? 1 : 0;
        EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
        const auto size = static_cast<std::uintmax_t>(fs::file_size(folder / "out.sdr"));
        // The output must be either the whole new bank, judged by size, or exactly the old bytes.
        EXPECT_TRUE(size == bigSize || asBytes(slurp(folder / "out.sdr")) == old) << size;
        fs::remove_all(folder);
    }
    // Most stops must have hit a write in progress, or the test shows nothing.
    EXPECT_GE(stoppedWhileWriting, 4);
}

// Batches stopped by a signal while several threads write at once: the process ends by
// the signal, every output that exists is whole, and no temporary file remains.
TEST_F(SafeOutput, AStoppedBatchLeavesNoTemporaryFile)
{
    // 48 inputs of the same 400-program bank, so every output of an sdr-to-sdr conversion should
    // be exactly this size.
    const Bytes bank = nativeFile(Bank(400, 0));
    std::vector<std::string> inputs;
    for (int i = 0; i < 48; ++i) {
        inputs.push_back(put("in/b" + std::to_string(i) + ".sdr", bank));
    }
    struct Point {
        int signalNumber;
        int delayMs; // after the first temporary file appears
    };
    const std::vector<Point> points{
        {SIGINT, 0}, {SIGTERM, 0}, {SIGHUP, 0}, {SIGINT, 10}, {SIGTERM, 30}};
    int stoppedWhileWriting = 0;
    for (const Point& p : points) {
        SCOPED_TRACE(std::to_string(p.signalNumber) + " after " + std::to_string(p.delayMs));
        const fs::path folder = m_dir / "out";
        fs::create_directory(folder);
        // Four jobs write into one output folder at once.
        std::vector<std::string> args{"convert",   "--jobs",       "4", "--to", "sdr",
                                      "--out-dir", folder.string()};
        args.insert(args.end(), inputs.begin(), inputs.end());
        const pid_t child = start(args, "/dev/null", "/dev/null", "/dev/null", false);
        bool sawTemporary = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Unlike the single conversion, every round waits for the first temporary file before the
        // delay and the signal.
        while (!sawTemporary && std::chrono::steady_clock::now() < deadline) {
            sawTemporary = !leftovers(folder).empty();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(p.delayMs));
        ::kill(child, p.signalNumber);
        int raw = 0;
        ::waitpid(child, &raw, 0);
        const bool stopped = WIFSIGNALED(raw) && WTERMSIG(raw) == p.signalNumber;
        EXPECT_TRUE(stopped || (WIFEXITED(raw) && WEXITSTATUS(raw) == 0)) << raw;
        stoppedWhileWriting += stopped && sawTemporary ? 1 : 0;
        EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
        // Outputs not yet written may be missing, but any file present must have the full size.
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(fs::file_size(entry.path()), bank.size()) << entry.path();
        }
        fs::remove_all(folder);
    }
    EXPECT_GE(stoppedWhileWriting, 3);
}
