// sondrel-cli send: a bank to the instrument as one Wave V8 SysEx dump.
#include <cstdio>
#include <unistd.h>

#include "cli/Command.h"
#include "cli/Diagnostics.h"
#include "cli/Input.h"
#include "cli/MidiOptions.h"
#include "files/SysEx.h"

namespace sondrel::cli {
namespace {

constexpr OptionSpec kSendOptions[]{
    kApiOption,
    {"port", "PORT",
     "the port to send to (required): its number or a part of its name as 'sondrel-cli "
     "ports' shows them"},
    kTypeOption,
};

// Every usage problem is thrown as a UsageError before the file is read or any MIDI object exists.
// A file that cannot be read returns kExitFailure without touching MIDI.
int runSend(const Arguments& arguments)
{
    const std::optional<std::string> portOption = arguments.value("port");
    if (!portOption) {
        throw UsageError("send needs --port PORT");
    }
    const int imageType = imageTypeOption(arguments);
    if (arguments.operands().size() != 1) {
        throw UsageError("send needs one FILE");
    }
    const midi::Api api = apiOption(arguments);
    const auto loaded = readInput(arguments.operands()[0], imageType);
    if (!loaded) {
        return kExitFailure;
    }
    // The whole dump is built before connecting, so the transfer is a single send of the complete
    // byte vector.
    const std::vector<std::uint8_t> dump = buildSysEx(loaded->bank);
    // A message on a terminal only: scripts get a quiet tool.
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    // port stays empty until a port has been chosen. The catch uses that to tell a failure to
    // reach the MIDI API, or to choose a port, from a failure on the chosen port.
    std::string port;
    // Set only after the progress text has been printed without a newline, so that both the
    // success path and the error path finish that line on standard error.
    bool sending = false;
    try {
        midi::MidiOut out(api);
        const std::vector<std::string> names = out.portNames();
        // choosePort may throw a MidiError here; port is still empty then, so the message names
        // the API rather than a port.
        const unsigned number = choosePort(names, *portOption, "output");
        port = names[number];
        out.open(number);
        if (showProgress) {
            std::fprintf(stderr, "%s: sending %zu bytes to '%s'...", kToolName, dump.size(),
                         port.c_str());
            sending = true;
        }
        out.send(dump);
        out.close();
        if (sending) {
            std::fputs(" sent\n", stderr);
        }
        return kExitSuccess;
    } catch (const midi::MidiError& error) {
        if (sending) {
            std::fputs("\n", stderr);
        }
        // For example, a failed open of a chosen port 'Synth 1' reads "cannot send to the port
        // 'Synth 1': " followed by the MIDI error text.
        printError(port.empty() ? std::string("cannot reach ") + midi::apiText(api) +
                                      " MIDI: " + error.what()
                                : "cannot send to the port '" + port + "': " + error.what());
        return kExitFailure;
    }
}

} // namespace

const Command kSendCommand{
    "send",
    "send [--api API] --port PORT [--type TYPE] FILE",
    "send a bank to the instrument as a SysEx dump",
    "Reads FILE as convert does and sends its bank to PORT as one Wave V8 SysEx\n"
    "dump, byte for byte what 'convert --to syx' writes. On a terminal it shows on\n"
    "standard error what it sends; it ends when the bytes have left. Exit status 1\n"
    "when FILE cannot be read or the port cannot be opened or written.\n",
    kSendOptions,
    runSend,
};

} // namespace sondrel::cli
