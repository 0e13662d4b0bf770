// sondrel-cli ports, send and receive end to end, through a private JACK server with
// the dummy back end that each test starts and stops, so no sound hardware is needed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <rtmidi/RtMidi.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "files/FileIO.h"
#include "tests/support/BankFixtures.h"

using namespace sondrel;
using namespace sondrel::fixtures;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::MatchesRegex;

namespace {

// Deadlines only: a loaded machine or a sanitizer build is slow, and each wait ends
// as soon as what it waits for has happened.
constexpr auto kStartLimit = 60s;           // for a server or a port to appear
constexpr auto kExitLimit = 60s;            // for a command to end
constexpr const char* kReceiveLimit = "60"; // seconds, for a dump that is sent to arrive

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        if (::access((fs::path(dirs.substr(0, colon)) / program).c_str(), X_OK) == 0) {
            return true;
        }
        dirs = colon == dirs.npos ? std::string_view{} : dirs.substr(colon + 1);
    }
    return false;
}

// A child process with its output in two files; killed if still running at the end.
class Process {
public:
    Process(const std::vector<std::string>& args, const fs::path& out, const fs::path& err)
        : m_out(out), m_err(err)
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nullFd = ::open("/dev/null", O_RDONLY);
            ::dup2(outFd, STDOUT_FILENO);
            ::dup2(errFd, STDERR_FILENO);
            ::dup2(nullFd, STDIN_FILENO);
            std::vector<char*> argv;
            for (const std::string& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Process()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    void signal(int signal) const { ::kill(m_pid, signal); }

    // The raw wait status, or nothing when the process did not end in time.
    std::optional<int> wait(std::chrono::milliseconds limit = kExitLimit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    std::string out() const { return slurp(m_out); }
    std::string err() const { return slurp(m_err); }

private:
    pid_t m_pid = -1;
    fs::path m_out;
    fs::path m_err;
};

struct Result {
    int status;
    std::string out;
    std::string err;
};

// A temporary folder and the tool run in it.
class MidiCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dir =
            fs::temp_directory_path() / ("sondrel-midi-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    void TearDown() override { fs::remove_all(m_dir); }

    fs::path path(const std::string& name) const { return m_dir / name; }

    std::string put(const std::string& name, const Bytes& bytes) const
    {
        writeFileAtomically(path(name).string(), bytes);
        return path(name).string();
    }

    std::unique_ptr<Process> start(const std::string& name, std::vector<std::string> args) const
    {
        args.insert(args.begin(), SONDREL_CLI_PATH);
        return std::make_unique<Process>(args, path(name + ".out"), path(name + ".err"));
    }

    Result run(const std::vector<std::string>& args) const
    {
        auto process = start(".run", args);
        const std::optional<int> status = process->wait();
        Result result{status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, process->out(),
                      process->err()};
        fs::remove(path(".run.out"));
        fs::remove(path(".run.err"));
        return result;
    }

    static constexpr std::size_t npos = std::string::npos;
    fs::path m_dir;
};

// ... with a JACK server of the test's own.
class Midi : public MidiCommands {
protected:
    void SetUp() override
    {
        MidiCommands::SetUp();
        if (!onPath("jackd")) {
            GTEST_SKIP() << "jackd is not installed (Debian package jackd2); the MIDI tests need "
                            "a JACK server with the dummy back end";
        }
        // Every process of the test, this one included, talks to the test's own server.
        static int servers = 0;
        const std::string server =
            "sondrel-" + std::to_string(::getpid()) + "-" + std::to_string(++servers);
        ::setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
        // In its own (asynchronous) mode a server that finds a client late starts the next
        // cycle without it, and MIDI in flight is lost or mangled; a synchronous one waits
        // for every client, so that a loaded machine makes the cycles longer instead.
        m_jackd.emplace(std::vector<std::string>{"jackd", "-n", server, "--sync", "--timeout",
                                                 "30000", "-d", "dummy", "-r", "48000", "-p",
                                                 "1024"},
                        m_dir / "jackd.out", m_dir / "jackd.err");
        ASSERT_TRUE(eventually([&] {
            return run({"ports", "--api", "jack"}).status == 0;
        })) << "the JACK server did not answer:\n"
            << m_jackd->err();
    }

    void TearDown() override
    {
        if (m_jackd) {
            m_jackd->signal(SIGTERM);
            EXPECT_TRUE(m_jackd->wait(30s)) << "jackd did not stop";
            m_jackd.reset();
        }
        MidiCommands::TearDown();
    }

    static bool eventually(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Waits until `ports` shows an output port whose name ends in ":name".
    bool portAppears(const std::string& name) const
    {
        return eventually([&] { return run({"ports"}).out.find(":" + name + "\n") != npos; });
    }

    std::optional<Process> m_jackd;
};

// The exit status of a process that ended normally, -1 otherwise.
int exitStatus(const std::optional<int>& status)
{
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

// Raw MIDI from the test itself, through RtMidi.
class TestSender {
public:
    TestSender() : m_out(RtMidi::UNIX_JACK, "sondrel-test") {}
    // receive --port connects to it, and says that it waits once the connection holds.
    void openVirtual(const std::string& name) { m_out.openVirtualPort(name); }
    // Each message apart, as another program would send them.
    void send(const std::vector<Bytes>& messages)
    {
        for (const Bytes& message : messages) {
            m_out.sendMessage(message.data(), message.size());
            std::this_thread::sleep_for(5ms);
        }
    }

private:
    RtMidiOut m_out;
};

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

TEST_F(Midi, SendIntoReceiveGivesTheBankThatConvertMakes)
{
    const std::string syx = put("in.syx", exportedFile(sampleBank(), "syx"));
    auto receive =
        start("receive", {"receive", "--virtual", "Dump In", "--timeout", kReceiveLimit, "-"});
    ASSERT_TRUE(portAppears("Dump In")) << receive->err();
    // JACK numbers a client name that is still taken (sondrel-cli-01).
    EXPECT_THAT(run({"ports"}).out, MatchesRegex("output 0 sondrel-cli(-[0-9]+)?:Dump In\n"));

    const Result send = run({"send", "--port", "dump in", syx});
    EXPECT_EQ(send.status, 0) << send.err;
    EXPECT_EQ(send.err, ""); // progress only on a terminal
    EXPECT_EQ(exitStatus(receive->wait()), 0) << receive->err();
    EXPECT_EQ(receive->err(),
              "sondrel-cli: waiting for a Wave V8 dump on 'Dump In' (JACK); Ctrl-C stops\n"
              "sondrel-cli: received a dump of 10245 bytes\n");

    const Result converted = run({"convert", "--to", "sdr", syx, "-"});
    ASSERT_EQ(converted.status, 0);
    EXPECT_TRUE(receive->out() == converted.out);
}

TEST_F(Midi, ReceiveTakesTheDumpOutOfOtherTraffic)
{
    const Bytes dump = exportedFile(sampleBank(), "syx");
    put("in.syx", dump);
    TestSender sender;
    sender.openVirtual("Test Out");
    auto receive = start("receive", {"receive", "--port", "test out", "--timeout", kReceiveLimit,
                                     "--to", "syx", path("out.syx").string()});
    ASSERT_TRUE(eventually([&] { return receive->err().find("waiting") != npos; }))
        << receive->err();

    Bytes otherHeader = slice(dump, 0, 200);
    otherHeader[3] = 0x0C;
    otherHeader.push_back(0xF7);
    const Bytes clock{0xF8};
    const Bytes noteOn{0x90, 0x3C, 0x64};
    sender.send({
        clock,
        {0xFE},
        noteOn,
        {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7},
        otherHeader,
        slice(dump, 0, 4000),
        clock,
        noteOn,
        slice(dump, 4000, 8000),
        {0xC0, 0x05},
        slice(dump, 8000, dump.size()),
        {0x80, 0x3C, 0x00},
        clock,
    });
    EXPECT_EQ(exitStatus(receive->wait()), 0) << receive->err();
    EXPECT_TRUE(slurp(path("out.syx")) == slurp(path("in.syx")));
}

TEST_F(Midi, ADumpWithoutItsEndTimesOutAndNothingIsWritten)
{
    TestSender sender;
    sender.openVirtual("Test Out");
    // The time counts from "waiting": long enough for what follows to arrive on a
    // loaded machine, short enough for a quick test.
    auto receive = start(
        "receive", {"receive", "--port", "test out", "--timeout", "15", path("out.sdr").string()});
    ASSERT_TRUE(eventually([&] { return receive->err().find("waiting") != npos; }))
        << receive->err();
    // RtMidi holds an open SysEx back until a message ends one: here another maker's.
    sender.send({slice(exportedFile(sampleBank(), "syx"), 0, 1000),
                 {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}});

    EXPECT_EQ(exitStatus(receive->wait()), 1);
    EXPECT_EQ(receive->err(),
              "sondrel-cli: waiting for a Wave V8 dump on 'sondrel-test:Test Out' (JACK); Ctrl-C "
              "stops\n"
              "sondrel-cli: a dump broken off after 1000 bytes by the start of another was "
              "discarded\n"
              "sondrel-cli: no complete dump arrived within 15 s; nothing was saved\n");
    EXPECT_FALSE(fs::exists(path("out.sdr")));
}

TEST_F(Midi, PortsNamedByNoneOrSeveralAreUsageErrorsAndCtrlCSavesNothing)
{
    const std::string syx = put("in.syx", exportedFile(sampleBank(), "syx"));
    auto a = start("a", {"receive", "--virtual", "Dump A", path("a.sdr").string()});
    auto b = start("b", {"receive", "--virtual", "Dump B", path("b.sdr").string()});
    ASSERT_TRUE(portAppears("Dump A") && portAppears("Dump B"));

    const Result ports = run({"ports"});
    EXPECT_EQ(ports.status, 0);
    EXPECT_NE(ports.out.find(":Dump A\n"), npos) << ports.out;
    EXPECT_NE(ports.out.find(":Dump B\n"), npos) << ports.out;

    const Result several = run({"send", "--port", "DUMP", syx});
    EXPECT_EQ(several.status, 2);
    EXPECT_NE(several.err.find("send: 'DUMP' names several output ports: 0 '"), npos)
        << several.err;
    EXPECT_NE(several.err.find(":Dump A'"), npos) << several.err;
    EXPECT_NE(several.err.find(":Dump B'"), npos) << several.err;

    const std::vector<std::pair<std::vector<std::string>, std::string>> unknown{
        {{"send", "--port", "Dump C", syx},
         "sondrel-cli: send: no output port is named like 'Dump C'; 'sondrel-cli ports' lists "
         "them\nTry 'sondrel-cli send --help'.\n"},
        {{"send", "--port", "2", syx},
         "sondrel-cli: send: there is no output port 2; 'sondrel-cli ports' lists them\n"
         "Try 'sondrel-cli send --help'.\n"},
        {{"receive", "--port", "Dump", path("c.sdr").string()},
         "sondrel-cli: receive: no input port is named like 'Dump'; 'sondrel-cli ports' lists "
         "them\nTry 'sondrel-cli receive --help'.\n"},
    };
    for (const auto& [args, message] : unknown) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args[2];
        EXPECT_EQ(r.err, message);
    }

    for (Process* receive : {a.get(), b.get()}) {
        receive->signal(SIGINT);
        const std::optional<int> status = receive->wait();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << receive->err();
    }
    EXPECT_FALSE(fs::exists(path("a.sdr")));
    EXPECT_FALSE(fs::exists(path("b.sdr")));
}

TEST_F(MidiCommands, MistakesInTheCommandLineExitWithTwoBeforeAnyMidi)
{
    const std::string syx = put("in.syx", exportedFile(sampleBank(), "syx"));
    const std::string out = path("out.sdr").string();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"receive", out}, "receive: receive needs either --port PORT or --virtual NAME"},
        {{"receive", "--port", "a", "--virtual", "b", out},
         "receive: receive needs either --port PORT or --virtual NAME"},
        {{"receive", "--virtual", "x", "--timeout", "0", out},
         "receive: --timeout needs a number of seconds above 0 and at most 1000000, not '0'"},
        {{"receive", "--virtual", "x", "--timeout", "1s", out},
         "receive: --timeout needs a number of seconds above 0 and at most 1000000, not '1s'"},
        {{"receive", "--virtual", "x", "--to", "sdx", out},
         "receive: unknown format 'sdx' (did you mean 'sdr'?)"},
        {{"receive", "--virtual", "x"}, "receive: receive needs one OUTPUT"},
        {{"send", syx}, "send: send needs --port PORT"},
        {{"send", "--port", "x", "--api", "jak", syx},
         "send: unknown MIDI system 'jak': use alsa or jack (did you mean 'jack'?)"},
        {{"ports", "x"}, "ports: ports takes no operands"},
    };
    for (const auto& [args, message] : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_EQ(r.err,
                  "sondrel-cli: " + message + "\nTry 'sondrel-cli " + args[0] + " --help'.\n");
    }
    EXPECT_FALSE(fs::exists(out));
}
