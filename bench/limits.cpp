// The whole-process rows of the speed and memory goals, each against its floor in
// the same run, in alternating rounds, reported as medians with the ratio:
//   convert  sondrel-cli convert --to sdr --out-dir of 1,000 dumps, against cp of the
//            same output files into an empty folder followed by sync
//   memory   peak memory of info and list --json on a 100,000-program bank, above
//            info of a new document's file
//   open     the GUI from process start until the main window of a 100,000-program
//            bank is viewable, against a start with a new document; polled over one
//            X connection (a private Xvfb when DISPLAY is not set); also its peak
//            memory above the new document's
//   fuzz     inputs per second of every fuzzer in a fuzz build (--fuzz-dir)
// The machine's load average is printed with every row.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef SONDREL_BENCH_X11
#include <X11/Xlib.h>
#endif

#include "files/BankStream.h"
#include "files/Export.h"
#include "model/Bank.h"

// The process environment, copied for each child so that spawn can replace single variables.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace sondrel;

constexpr int kSysEx = 4;
// The dump files are named dump0000 to dump0999. rowConvert tests for dump0999.syx to decide
// whether they exist, so changing this count also needs that name changed.
constexpr int kBatchFiles = 1000;
// The program count of large.sdr, and also the divisor that turns a peak difference into bytes per
// program.
constexpr int kLargeBank = 100000;
// Inputs per second each fuzzer must reach. The ratio column is the measured rate divided by this
// value.
constexpr double kFuzzGoal = 2000;

// The CLI and GUI paths default to build-time macros. Each round runs the tool and its floor once.
struct Options {
    std::string cli = SONDREL_BENCH_CLI;
    std::string gui = SONDREL_BENCH_GUI;
    std::string fuzzDir;
    std::string work;
    std::vector<std::string> rows{"convert", "memory", "open"};
    int rounds = 7;
    int fuzzSeconds = 20;
};

// Reads the one-minute load average. If the file cannot be read, the value stays 0 and prints as
// "0.0".
std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", one);
    return text;
}

// The vector is taken by value, so the caller's order is kept. An empty vector gives 0, and an
// even count averages the middle pair: {1, 3, 4, 10} gives 3.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void printRow(const std::string& work, const std::string& sondrel, const std::string& floor,
              double ratio, const std::string& goal, bool met)
{
    // The column widths match the header printed by main. The flush makes each row appear as soon
    // as it is measured, even when stdout is a pipe.
    std::printf("%-34s %14s %14s %8.2fx %10s %-4s load %s\n", work.c_str(), sondrel.c_str(),
                floor.c_str(), ratio, goal.c_str(), met ? "met" : "NOT", loadAverage().c_str());
    std::fflush(stdout);
}

// The pattern must take exactly one double.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A child process with standard output (and with `errorsToo` standard error) sent to
// `output`, and the given variables added to the environment.
pid_t spawn(const std::vector<std::string>& argv, const std::string& output = "/dev/null",
            const std::vector<std::string>& environment = {}, bool errorsToo = false)
{
    // These pointers refer into argv's strings, which outlive the posix_spawn call.
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        envStrings.emplace_back(*e);
    }
    // Each added "KEY=value" first removes any inherited entry that starts with "KEY=". For
    // example, DISPLAY=:5 replaces an inherited DISPLAY=:0.
    for (const std::string& add : environment) {
        const std::string key = add.substr(0, add.find('=') + 1);
        std::erase_if(envStrings, [&](const std::string& e) { return e.starts_with(key); });
        envStrings.push_back(add);
    }
    std::vector<char*> env;
    for (std::string& e : envStrings) {
        env.push_back(e.data());
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is truncated or created on each run, so a log holds only the latest child.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errorsToo) {
        // Standard error becomes a copy of the already redirected standard output, so both land in
        // the same file.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    // No PATH search is done, so argv[0] must be a path (hence /bin/cp). A failed spawn gives -1.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A status of -1 means the child never started. peakKiB is the child's maximum resident size.
struct Run {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

Run runTimed(const std::vector<std::string>& argv, const std::string& output = "/dev/null",
             bool errorsToo = false)
{
    Run run;
    const auto start = Clock::now();
    const pid_t pid = spawn(argv, output, {}, errorsToo);
    if (pid < 0) {
        return run;
    }
    int status = 0;
    struct rusage usage {};
    // The wait is retried when a signal interrupts it. wait4 also fills in the child's resource
    // usage.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = secondsSince(start);
    run.peakKiB = usage.ru_maxrss;
    // A signal death is reported the way shells do: SIGKILL becomes 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Programs that differ in a few values and are named "Sound N" in no particular order.
Bank variedBank(int programs, int combis, int first)
{
    Bank bank(programs, combis);
    // The seed depends on first, so every dump gets its own name and value sequence.
    std::uint32_t state = static_cast<std::uint32_t>(first) * 2654435761u + 1;
    for (int k = 0; k < programs; ++k) {
        state = state * 1103515245u + 12345u;
        Program& p = bank.program(k);
        // One bit of the state picks between a random "Sound" number and a sequential "pad" name,
        // so the names are not in sorted order.
        p.setName((state >> 9) % 2 ? "Sound " + std::to_string((state >> 4) % 1000000u)
                                   : "pad " + std::to_string(first + k));
        p.global[kWavetable] = static_cast<std::int32_t>((first + k) % 64);
        p.group[0][0] = static_cast<std::int32_t>((state >> 12) % 64);
    }
    return bank;
}

// Runs work in a child process: building a large bank in this process would raise its
// peak memory, which the programs it starts inherit in their own peak (the kernel
// keeps the larger of the peaks before and after exec).
void inChildProcess(const std::function<void()>& work)
{
    // The child flushes stdio and leaves with _exit, so the parent's buffers and exit handlers are
    // not run twice. When fork fails, the work is skipped without notice.
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        std::fflush(nullptr);
        ::_exit(0);
    }
    if (pid > 0) {
        ::waitpid(pid, nullptr, 0);
    }
}

void emptyFolder(const fs::path& dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
}

void rowConvert(const Options& options, const fs::path& work)
{
    const fs::path inputs = work / "dumps";
    const fs::path reference = work / "reference";
    const fs::path out = work / "out";
    // The dumps persist in the work folder across runs and are built only once.
    if (!fs::exists(inputs / "dump0999.syx")) {
        inChildProcess([&] {
            fs::create_directories(inputs);
            for (int f = 0; f < kBatchFiles; ++f) {
                char name[32];
                std::snprintf(name, sizeof name, "dump%04d.syx", f);
                writeFile(
                    inputs / name,
                    exportBank(variedBank(kDocumentPrograms, kDocumentCombis, f * 100), kSysEx));
            }
        });
    }
    std::vector<std::string> convert{options.cli, "convert",   "--to",
                                     "sdr",       "--out-dir", out.string()};
    // "--" ends cp's options. The command lists the 1,000 reference files followed by the
    // destination folder.
    std::vector<std::string> copy{"/bin/cp", "--"};
    for (int f = 0; f < kBatchFiles; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "dump%04d", f);
        convert.push_back((inputs / (std::string(name) + ".syx")).string());
        copy.push_back((reference / (std::string(name) + ".sdr")).string());
    }
    copy.push_back(out.string());
    // The reference output: what the tool writes, copied by cp in the floor's rounds.
    emptyFolder(out);
    // This first, untimed conversion also checks that the tool works. Any nonzero exit abandons
    // the row.
    if (runTimed(convert).status != 0) {
        std::fprintf(stderr, "convert failed\n");
        return;
    }
    fs::remove_all(reference);
    // The conversion's output becomes the reference, so the floor copies exactly the bytes the
    // tool writes.
    fs::rename(out, reference);
    std::vector<double> tool;
    std::vector<double> floor;
    for (int round = 0; round < options.rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            // The order alternates, tool first in even rounds and floor first in odd ones, so
            // neither side always runs second on warmer caches.
            const bool toolTurn = (round + k) % 2 == 0;
            // The folder is emptied and synced before each turn, so writes left over from the
            // previous turn are not flushed inside the timed one.
            emptyFolder(out);
            ::sync();
            if (toolTurn) {
                tool.push_back(runTimed(convert).seconds);
            } else {
                // The floor's time covers cp plus a sync. The tool's time covers only its process.
                const auto start = Clock::now();
                runTimed(copy);
                ::sync();
                floor.push_back(secondsSince(start));
            }
        }
    }
    fs::remove_all(out);
    const double ratio = median(tool) / median(floor);
    printRow("convert 1,000 dumps --out-dir", format("%.3f s", median(tool)),
             format("%.3f s", median(floor)) + " cp+sync", ratio, "<= 3x", ratio <= 3);
}

// A 100,000-program bank and a new document's bank, as .sdr files.
void makeBanks(const fs::path& work)
{
    // The banks are built in a child so this process's peak stays low. Files that already exist
    // are reused.
    inChildProcess([&] {
        if (!fs::exists(work / "large.sdr")) {
            writeFile(work / "large.sdr", writeBankStream(variedBank(kLargeBank, 0, 0)));
        }
        if (!fs::exists(work / "new.sdr")) {
            writeFile(work / "new.sdr", writeBankStream(Bank(kDocumentPrograms, kDocumentCombis)));
        }
    });
}

void rowMemory(const Options& options, const fs::path& work)
{
    makeBanks(work);
    const std::string large = (work / "large.sdr").string();
    const std::string small = (work / "new.sdr").string();
    std::vector<double> empty;
    std::vector<double> info;
    std::vector<double> json;
    // This uses a fixed three rounds, not options.rounds.
    for (int round = 0; round < 3; ++round) {
        // The peak is reported in KiB and converted to bytes here.
        empty.push_back(static_cast<double>(runTimed({options.cli, "info", small}).peakKiB) * 1024);
        info.push_back(static_cast<double>(runTimed({options.cli, "info", large}).peakKiB) * 1024);
        json.push_back(
            static_cast<double>(runTimed({options.cli, "list", "--json", large}).peakKiB) * 1024);
    }
    // If info peaks at 80 MB and the new bank at 10 MB, this gives 700 bytes per program, so the
    // ratio column shows 1.00 and the goal is met.
    const double perProgram = (median(info) - median(empty)) / kLargeBank;
    printRow("info, 100,000 programs: peak", format("%.0f MB", median(info) / 1e6),
             format("%.1f MB", median(empty) / 1e6) + " empty", perProgram / 700, "<= 700 B/p",
             perProgram <= 700);
    std::printf("%-34s %14s\n", "  bytes per program above empty",
                format("%.0f", perProgram).c_str());
    // The JSON listing is measured against plain info on the same large bank.
    const double ratio = median(json) / median(info);
    printRow("list --json, 100,000: peak", format("%.0f MB", median(json) / 1e6),
             format("%.0f MB", median(info) / 1e6) + " info", ratio, "<= 1.2x", ratio <= 1.2);
}

#ifdef SONDREL_BENCH_X11

// A private Xvfb on a free display, stopped when the row is done.
struct PrivateServer {
    pid_t pid = -1;
    std::string display;

    // Xvfb's -displayfd writes the display number it chose into the pipe.
    PrivateServer()
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child drops the read end and sends its standard error to /dev/null.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[]{"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                           "1280x800x24", "-nolisten",  "tcp",      nullptr};
        // The server is found through PATH. On failure, pid is -1 and display stays empty.
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char number[16]{};
        const ssize_t n = ::read(fds[0], number, sizeof number - 1);
        ::close(fds[0]);
        if (n > 0) {
            display = ":" + std::string(number, static_cast<std::size_t>(n));
            // The trailing newline is trimmed, so "5\n" becomes ":5".
            display.erase(display.find_last_not_of("\n") + 1);
        }
    }
    ~PrivateServer()
    {
        // The server is terminated and then reaped, so no zombie is left behind.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Only the root window's direct children are searched. A child matches when its fetched name
// equals title exactly and its map state is IsViewable.
bool windowViewable(Display* display, const std::string& title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            XWindowAttributes attributes{};
            found = title == name && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable;
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Returns the process's VmHWM peak in kB. It returns 0 when the process or the line is gone.
long highWaterKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

struct WindowRun {
    double seconds = 0;
    long peakKiB = 0;
};

// Starts the GUI and polls until its main window with `title` is viewable; the Xvfb
// turns some connections away, so a start that ends at once is tried again.
std::optional<WindowRun> timeToWindow(Display* display, const std::vector<std::string>& argv,
                                      const std::vector<std::string>& environment,
                                      const std::string& title)
{
    // A run gets at most five starts. Each start polls every 2 ms for up to 30 seconds.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto start = Clock::now();
        const pid_t pid = spawn(argv, "/dev/null", environment);
        if (pid < 0) {
            return std::nullopt;
        }
        std::optional<WindowRun> result;
        bool ended = false;
        while (secondsSince(start) < 30) {
            if (windowViewable(display, title)) {
                result = WindowRun{secondsSince(start), 0};
                break;
            }
            // A child that exits before its window appears counts as a failed start and is started
            // again.
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The continue happens before the kill and waitpid below, because this child has already
        // been reaped.
        if (ended) {
            continue;
        }
        // A run that timed out is still killed, and gives no result.
        if (result) {
            // The first paint follows the mapping; the peak is read once it is done.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            result->peakKiB = highWaterKiB(pid);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The wait lasts until the killed window is gone, so the next start cannot mistake it for
        // its own.
        while (windowViewable(display, title)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return result;
    }
    return std::nullopt;
}

void rowOpen(const Options& options, const fs::path& work)
{
    if (options.gui.empty() || !fs::exists(options.gui)) {
        std::printf("open: no GUI program to start\n");
        return;
    }
    makeBanks(work);
    std::optional<PrivateServer> server;
    // An existing DISPLAY is used when it accepts a connection. Otherwise a private server is
    // started.
    std::string displayName = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    Display* display = displayName.empty() ? nullptr : XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        server.emplace();
        displayName = server->display;
        // Xvfb turns a few connections away; a moment later it takes them.
        for (int attempt = 0; attempt < 20 && display == nullptr; ++attempt) {
            display = XOpenDisplay(displayName.c_str());
            if (display == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    if (display == nullptr) {
        std::printf("open: cannot connect to X display '%s'\n", displayName.c_str());
        return;
    }
    const fs::path home = work / "home";
    fs::create_directories(home / "runtime");
    // The runtime folder is owner-only, as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const std::vector<std::string> environment{"DISPLAY=" + displayName, "QT_QPA_PLATFORM=xcb",
                                               "HOME=" + home.string(),
                                               "XDG_CONFIG_HOME=" + (home / "config").string(),
                                               "XDG_RUNTIME_DIR=" + (home / "runtime").string()};
    std::vector<double> bank;
    std::vector<double> fresh;
    std::vector<double> bankPeak;
    std::vector<double> freshPeak;
    for (int round = 0; round < options.rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const bool bankTurn = (round + k) % 2 == 0;
            // A fresh settings folder each time: the list unsorted, no recent files.
            fs::remove_all(home / "config");
            // The titles must match the GUI's window titles exactly, or every run waits the full
            // 30 seconds and fails.
            const auto run =
                bankTurn ? timeToWindow(display, {options.gui, (work / "large.sdr").string()},
                                        environment, "Sondrel - large.sdr")
                         : timeToWindow(display, {options.gui}, environment, "Sondrel - new1");
            // One missing window abandons the whole row and prints nothing for it.
            if (!run) {
                std::printf("open: the window did not appear\n");
                XCloseDisplay(display);
                return;
            }
            (bankTurn ? bank : fresh).push_back(run->seconds);
            (bankTurn ? bankPeak : freshPeak).push_back(static_cast<double>(run->peakKiB) * 1024);
        }
    }
    XCloseDisplay(display);
    const double ratio = median(bank) / median(fresh);
    printRow("GUI start, 100,000 programs", format("%.0f ms", median(bank) * 1000),
             format("%.0f ms", median(fresh) * 1000) + " new", ratio, "<= 3x", ratio <= 3);
    // Bytes per program are worked out the same way as in rowMemory, but from the GUI's high-water
    // marks.
    const double perProgram = (median(bankPeak) - median(freshPeak)) / kLargeBank;
    printRow("GUI open, 100,000: peak", format("%.0f MB", median(bankPeak) / 1e6),
             format("%.0f MB", median(freshPeak) / 1e6) + " new", perProgram / 700, "<= 700 B/p",
             perProgram <= 700);
    std::printf("%-34s %14s\n", "  bytes per program above new",
                format("%.0f", perProgram).c_str());
}

#else

void rowOpen(const Options&, const fs::path&)
{
    std::printf("open: built without Xlib\n");
}

#endif

// libFuzzer's own count over a fixed time, from every format's seeds when the
// fuzzer has none of its own, as the smoke run starts them.
void rowFuzz(const Options& options, const fs::path& work)
{
    // The row is skipped silently when no fuzz folder is given.
    if (options.fuzzDir.empty()) {
        return;
    }
    const fs::path seedRoot = fs::path(SONDREL_SOURCE_DIR) / "fuzz" / "seeds";
    std::vector<fs::path> fuzzers;
    for (const auto& entry : fs::directory_iterator(options.fuzzDir)) {
        const std::string name = entry.path().filename().string();
        // Fuzzers are the regular, executable files whose names start with fuzz_. They are sorted
        // so the rows come out in a stable order.
        if (name.starts_with("fuzz_") && entry.is_regular_file() &&
            ::access(entry.path().c_str(), X_OK) == 0) {
            fuzzers.push_back(entry.path());
        }
    }
    std::sort(fuzzers.begin(), fuzzers.end());
    for (const fs::path& fuzzer : fuzzers) {
        const std::string name = fuzzer.filename().string();
        const fs::path corpus = work / "corpus" / name;
        // Each fuzzer starts from an empty corpus, so every run begins from the seeds alone.
        emptyFolder(corpus);
        std::vector<std::string> argv{
            fuzzer.string(),  "-max_total_time=" + std::to_string(options.fuzzSeconds),
            "-max_len=70000", "-rss_limit_mb=1024",
            "-seed=1",        "-print_final_stats=1",
            corpus.string()};
        if (fs::is_directory(seedRoot / name)) {
            argv.push_back((seedRoot / name).string());
        } else {
            for (const auto& entry : fs::directory_iterator(seedRoot)) {
                if (entry.is_directory()) {
                    argv.push_back(entry.path().string());
                }
            }
        }
        const fs::path log = work / (name + ".log");
        // Both output streams go to the log, because libFuzzer prints its final statistics on
        // standard error.
        runTimed(argv, log.string(), true);
        std::ifstream in(log);
        std::string line;
        double perSecond = 0;
        // The last matching line wins, and its value is read after the final colon. If no line
        // matches, the rate stays 0 and the goal is reported unmet.
        while (std::getline(in, line)) {
            if (line.starts_with("stat::average_exec_per_sec:")) {
                perSecond = std::atof(line.c_str() + line.rfind(':') + 1);
            }
        }
        printRow(name, format("%.0f /s", perSecond), "goal", perSecond / kFuzzGoal, ">= 2000/s",
                 perSecond >= kFuzzGoal);
    }
}

int usage()
{
    std::fprintf(stderr,
                 "Usage: bench_limits [--cli PATH] [--gui PATH] [--fuzz-dir DIR] [--work DIR]\n"
                 "                    [--rounds N] [--fuzz-seconds N] [ROW...]\n"
                 "Rows: convert memory open fuzz (default: convert memory open; fuzz with "
                 "--fuzz-dir).\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::vector<std::string> rows;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given as the last argument has no value, so it falls through to usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--cli" && hasValue) {
            options.cli = argv[++i];
        } else if (arg == "--gui" && hasValue) {
            options.gui = argv[++i];
        } else if (arg == "--fuzz-dir" && hasValue) {
            options.fuzzDir = argv[++i];
        } else if (arg == "--work" && hasValue) {
            options.work = argv[++i];
        } else if (arg == "--rounds" && hasValue) {
            // A non-numeric count parses as 0 and is raised to 1.
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--fuzz-seconds" && hasValue) {
            options.fuzzSeconds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "convert" || arg == "memory" || arg == "open" || arg == "fuzz") {
            rows.push_back(arg);
        } else {
            return usage();
        }
    }
    // Rows named on the command line replace the defaults. Otherwise fuzz is added when a fuzz
    // folder is given.
    if (!rows.empty()) {
        options.rows = rows;
    } else if (!options.fuzzDir.empty()) {
        options.rows.push_back("fuzz");
    }
    // The default folder is kept between runs, so dumps and banks are built only once.
    const fs::path work = options.work.empty() ? fs::temp_directory_path() / "sondrel-limits"
                                               : fs::path(options.work);
    fs::create_directories(work);
    std::printf("%d cores, load %s, %d rounds\n%-34s %14s %14s %9s %10s\n",
                static_cast<int>(std::thread::hardware_concurrency()), loadAverage().c_str(),
                options.rounds, "work", "sondrel", "floor", "ratio", "goal");
    std::fflush(stdout);
    const std::vector<std::pair<std::string, std::function<void()>>> table{
        {"convert", [&] { rowConvert(options, work); }},
        {"memory", [&] { rowMemory(options, work); }},
        {"open", [&] { rowOpen(options, work); }},
        {"fuzz", [&] { rowFuzz(options, work); }},
    };
    // Rows always run in table order, whatever order they were named in, and a row named twice
    // still runs once.
    for (const auto& [name, run] : table) {
        if (std::find(options.rows.begin(), options.rows.end(), name) != options.rows.end()) {
            run();
        }
    }
    return 0;
}
