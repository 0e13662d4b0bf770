// sondrel-cli receive: one Wave V8 SysEx dump from the instrument, saved as a bank.
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unistd.h>

#include "cli/Command.h"
#include "cli/Diagnostics.h"
#include "cli/MidiOptions.h"
#include "cli/Output.h"
#include "cli/OutputFormats.h"
#include "cli/midi/DumpReceiver.h"
#include "files/BankFile.h"
#include "files/FailureText.h"
#include "files/Import.h"
#include "model/Failure.h"

namespace sondrel::cli {
namespace {

// --port and --virtual are alternatives, checked in runReceive. --to defaults to the native
// format.
constexpr OptionSpec kReceiveOptions[]{
    kApiOption,
    {"port", "PORT",
     "the port to receive from: its number or a part of its name as 'sondrel-cli ports' "
     "shows them"},
    {"virtual", "NAME", "open a port of its own named NAME that other programs connect to"},
    {"timeout", "SECONDS",
     "give up when no complete dump has arrived within SECONDS (default: wait until "
     "interrupted)"},
    {"to", "FORMAT", "the format of OUTPUT (default sdr; see 'sondrel-cli formats')"},
};

constexpr double kMaxTimeout = 1000000; // seconds; beyond any wait, well within the clock's range
// How long waitForDump sleeps when nothing new arrives before it checks the signal flag, the
// timeout and the progress line. A stop or timeout is noticed up to this late.
constexpr auto kPollInterval = std::chrono::milliseconds(100);
// Put in place of a path in messages about the dump.
constexpr const char* kDumpLabel = "the received dump";

// ---- stop signals -------------------------------------------------------------

volatile std::sig_atomic_t g_stopSignal = 0;

// Only stores the number in the volatile sig_atomic_t, which the wait loop polls.
extern "C" void noteStopSignal(int signal)
{
    g_stopSignal = signal;
}

// While one lives, Ctrl-C and its kin are only noted, so that the wait ends and the
// MIDI client closes before the process dies of the signal.
class StopSignals {
public:
    // Installs the handler for each signal in kSignals and saves the previous action in m_old at
    // the same index. sa_flags stays 0.
    StopSignals()
    {
        struct sigaction action {};
        action.sa_handler = noteStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &action, &m_old[i]);
        }
    }
    // Restores the saved actions, so signals act as before once waitForDump returns.
    ~StopSignals()
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &m_old[i], nullptr);
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Reads the global, which stays set after the object is gone; runReceive relies on that after
    // waitForDump returns.
    [[nodiscard]] static int caught() { return g_stopSignal; }

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    // m_old[i] belongs to kSignals[i].
    std::array<struct sigaction, kSignals.size()> m_old{};
};

// Ends the process as the signal would have, so that the caller sees the usual status.
[[noreturn]] void dieOf(int signal)
{
    // The default action is set first and the signal unblocked so that raise delivers it. If the
    // process still survives, _Exit gives the shell's 128 + N, for example 130 for SIGINT (2).
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);
}

// ---- waiting --------------------------------------------------------------------

// The receiver fed from the MIDI library's thread.
struct Inbox {
    // Guards receiver, which the MIDI thread feeds through take and the main thread reads in
    // waitForDump.
    std::mutex mutex;
    std::condition_variable done;
    // The receiver's size limit is kMaxInputFileSize; past it the status becomes TooLarge.
    midi::DumpReceiver receiver{kMaxInputFileSize};

    void take(std::span<const std::uint8_t> bytes)
    {
        std::unique_lock lock(mutex);
        // Only a status other than Waiting notifies, after unlocking. Bytes that leave it Waiting
        // rely on the poll to update the progress line.
        if (receiver.take(bytes) != midi::DumpReceiver::Status::Waiting) {
            lock.unlock();
            done.notify_one();
        }
    }
};

// Interrupted comes from a caught stop signal, TimedOut from --timeout, and Complete and TooLarge
// from the receiver's status.
enum class Outcome { Complete, TooLarge, TimedOut, Interrupted };

// "N bytes received" kept up to date on one line of a terminal.
class ProgressLine {
public:
    // shown is false when standard error is not a terminal, so logs get no carriage-return lines.
    explicit ProgressLine(bool shown) : m_shown(shown) {}
    void show(std::size_t bytes)
    {
        // Redraws only when the count changes, so polls with no new bytes print nothing; '\r'
        // returns to the start of the same line.
        if (m_shown && bytes != m_bytes) {
            std::fprintf(stderr, "\r%s: %zu bytes received ", kToolName, bytes);
            m_bytes = bytes;
            m_open = true;
        }
    }
    // Before any other message.
    void end()
    {
        // Ends the open line so the next message starts fresh. m_bytes is reset so that the next
        // show redraws even an unchanged count.
        if (m_open) {
            std::fputs("\n", stderr);
            m_open = false;
            m_bytes = 0;
        }
    }

private:
    bool m_shown;
    bool m_open = false;
    std::size_t m_bytes = 0;
};

Outcome waitForDump(Inbox& inbox, std::optional<double> timeout, ProgressLine& progress,
                    std::size_t& dumpSize)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The handlers are in place only for this loop, so Ctrl-C acts normally before and after it.
    const StopSignals stopSignals;
    for (;;) {
        midi::DumpReceiver::Status status{};
        std::vector<std::size_t> discarded;
        {
            std::unique_lock lock(inbox.mutex);
            // Sleeps at most kPollInterval, or until notified. The predicate also catches a status
            // that changed before the wait began.
            inbox.done.wait_for(lock, kPollInterval, [&] {
                return inbox.receiver.status() != midi::DumpReceiver::Status::Waiting;
            });
            // Status, size and discarded sizes are copied under the lock and reported after it is
            // released, so printing never holds up the MIDI thread.
            status = inbox.receiver.status();
            dumpSize = inbox.receiver.dumpSize();
            discarded = inbox.receiver.takeDiscarded();
        }
        for (const std::size_t bytes : discarded) {
            progress.end();
            printError("a dump broken off after " + std::to_string(bytes) +
                       " bytes by the start of another was discarded");
        }
        // Complete and TooLarge are tested before the signal, so a dump that finished in the same
        // poll as a Ctrl-C is still saved.
        if (status == midi::DumpReceiver::Status::Complete) {
            return Outcome::Complete;
        }
        if (status == midi::DumpReceiver::Status::TooLarge) {
            return Outcome::TooLarge;
        }
        if (StopSignals::caught() != 0) {
            return Outcome::Interrupted;
        }
        progress.show(dumpSize);
        // The timeout counts from the start of the wait, not from the last byte: with --timeout 5,
        // a dump still arriving at 5 s is dropped.
        if (timeout && std::chrono::duration<double>(Clock::now() - start).count() >= *timeout) {
            return Outcome::TimedOut;
        }
    }
}

// ---- options and the command -------------------------------------------------------

std::optional<double> timeoutOption(const Arguments& arguments)
{
    const std::optional<std::string> given = arguments.value("timeout");
    if (!given) {
        return std::nullopt;
    }
    char* end = nullptr;
    // strtod accepts forms such as '1e3' and ' 5'. *end refuses trailing text and isfinite refuses
    // inf and nan. The empty check matters because strtod leaves end on the '\0' of an empty
    // string. '0.5' passes; '0' and '1000001' fail.
    const double seconds = std::strtod(given->c_str(), &end);
    if (given->empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
        seconds > kMaxTimeout) {
        throw UsageError("--timeout needs a number of seconds above 0 and at most 1000000, not '" +
                         *given + "'");
    }
    return seconds;
}

// Checks the dump as the import checks a .syx file and writes the bank.
int saveDump(const std::vector<std::uint8_t>& dump, const BankFormat& format,
             const std::string& output)
{
    std::optional<LoadedBank> loaded;
    try {
        // The dump goes through the same byte reader that standard input uses, with the image type
        // always automatic.
        loaded = readBankBytes(dump, kImageTypeAutomatic);
    } catch (const std::exception& error) {
        printError(fileFailureText(kDumpLabel, error));
        return kExitFailure;
    }
    try {
        // loaded always holds a value here, since a failed read has already returned.
        writeOutput(output, format.build(loaded->bank));
    } catch (const std::exception& error) {
        // writeOutput's failure already names OUTPUT, so no label is added as it is for the read.
        printError(failureText(error));
        return kExitFailure;
    }
    return kExitSuccess;
}

int runReceive(const Arguments& arguments)
{
    const std::optional<std::string> portOption = arguments.value("port");
    const std::optional<std::string> virtualName = arguments.value("virtual");
    // Exactly one of the two is needed; both or neither is a usage error.
    if (portOption.has_value() == virtualName.has_value()) {
        throw UsageError("receive needs either --port PORT or --virtual NAME");
    }
    // Options and operands are all checked before any MIDI client is created.
    const std::optional<double> timeout = timeoutOption(arguments);
    const std::optional<std::string> formatName = arguments.value("to");
    const BankFormat& format = formatName ? outputFormatNamed(*formatName) : nativeFormat();
    if (arguments.operands().size() != 1) {
        throw UsageError("receive needs one OUTPUT");
    }
    const std::string& output = arguments.operands()[0];
    const midi::Api api = apiOption(arguments);

    Inbox inbox;
    // Held by pointer so it can be reset before the outcome is handled. It is declared after
    // inbox, so inbox outlives the callback that points at it.
    std::unique_ptr<midi::MidiIn> in;
    std::string port;
    try {
        in = std::make_unique<midi::MidiIn>(
            api, [&inbox](std::span<const std::uint8_t> bytes) { inbox.take(bytes); });
        if (virtualName) {
            port = *virtualName;
            in->openVirtual(port);
        } else {
            // The names are fetched once, and the chosen number indexes this same list.
            const std::vector<std::string> names = in->portNames();
            const unsigned number = choosePort(names, *portOption, "input");
            port = names[number];
            in->open(number);
        }
    } catch (const midi::MidiError& error) {
        // port is still empty when creating the client or listing its ports failed, so the message
        // names the API. A virtual name is set before openVirtual, so its failure names the port.
        printError(port.empty() ? std::string("cannot reach ") + midi::apiText(api) +
                                      " MIDI: " + error.what()
                                : "cannot receive on the port '" + port + "': " + error.what());
        return kExitFailure;
    }
    std::fprintf(stderr, "%s: waiting for a Wave V8 dump on '%s' (%s); Ctrl-C stops\n", kToolName,
                 port.c_str(), midi::apiText(api));

    // Progress is drawn only when standard error is a terminal.
    ProgressLine progress(::isatty(STDERR_FILENO) != 0);
    std::size_t dumpSize = 0;
    const Outcome outcome = waitForDump(inbox, timeout, progress, dumpSize);
    in.reset(); // nothing more arrives, and JACK or ALSA lose the client at once
    // After reset, so the line ends before any outcome message.
    progress.end();
    switch (outcome) {
    // dieOf does not return, so no break follows.
    case Outcome::Interrupted:
        dieOf(StopSignals::caught());
    case Outcome::TimedOut: {
        // A TimedOut outcome needs --timeout, so the value is present. Its text is echoed as
        // given: '--timeout 2.50' prints 'within 2.50 s'.
        const std::string within = " within " + *arguments.value("timeout") + " s";
        printError(dumpSize > 0
                       ? "a dump began but did not end" + within + " (" + std::to_string(dumpSize) +
                             " bytes arrived); it was discarded and nothing was saved"
                       : "no complete dump arrived" + within + "; nothing was saved");
    }
        return kExitFailure;
    case Outcome::TooLarge:
        // Reported with the import's too-large failure code, as reading too large a file is.
        printError(fileFailureText(
            kDumpLabel, Failure(kImportTooLarge, "larger than the input limit of 64 MiB")));
        return kExitFailure;
    case Outcome::Complete:
        break;
    }
    // dumpSize was last copied under the lock. With in reset no thread feeds the receiver, so its
    // dump is read without the lock.
    std::fprintf(stderr, "%s: received a dump of %zu bytes\n", kToolName, dumpSize);
    return saveDump(inbox.receiver.dump(), format, output);
}

} // namespace

// The receive entry of main's command table. Its outputFailureStatus keeps the default
// kExitFailure.
const Command kReceiveCommand{
    "receive",
    "receive [--api API] --port PORT [--timeout SECONDS] [--to FORMAT] OUTPUT\n"
    "receive [--api API] --virtual NAME [--timeout SECONDS] [--to FORMAT] OUTPUT",
    "receive a bank from the instrument as a SysEx dump",
    "Waits for one complete Wave V8 SysEx dump on PORT, or on a port of its own\n"
    "named NAME, and writes its bank to OUTPUT in FORMAT as convert does ('-'\n"
    "writes standard output). Everything else that arrives is ignored: clock,\n"
    "active sensing, notes, other SysEx messages, dumps with another header. The\n"
    "dump is checked as File > Import... checks a .syx file. Says on standard\n"
    "error that it is waiting and how many bytes arrived. Exit status 1 on a\n"
    "timeout, a dump that does not read, or an OUTPUT that cannot be written;\n"
    "Ctrl-C saves nothing.\n",
    kReceiveOptions,
    runReceive,
};

} // namespace sondrel::cli
