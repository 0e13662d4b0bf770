// sondrel-cli ports: the MIDI ports that send and receive can use.
#include <cstdio>

#include "cli/Command.h"
#include "cli/Diagnostics.h"
#include "cli/MidiOptions.h"

namespace sondrel::cli {
namespace {

constexpr OptionSpec kPortsOptions[]{kApiOption};

// Numbers count from 0 in the order the library lists the names, the same numbers choosePort
// accepts.
void printPorts(const char* kind, const std::vector<std::string>& names)
{
    for (unsigned number = 0; number < names.size(); ++number) {
        std::printf("%s %u %s\n", kind, number, names[number].c_str());
    }
}

int runPorts(const Arguments& arguments)
{
    if (!arguments.operands().empty()) {
        throw UsageError("ports takes no operands");
    }
    const midi::Api api = apiOption(arguments);
    try {
        // The input client gets a callback that drops every message, since only its port list is
        // used.
        midi::MidiIn in(api, [](std::span<const std::uint8_t>) {});
        printPorts("input", in.portNames());
        // The output client opens only after the input lines are printed, so a failure here leaves
        // those lines on standard output and still exits 1.
        midi::MidiOut out(api);
        printPorts("output", out.portNames());
        return kExitSuccess;
    } catch (const midi::MidiError& error) {
        printError(std::string("cannot list the MIDI ports of ") + midi::apiText(api) + ": " +
                   error.what());
        return kExitFailure;
    }
}

} // namespace

const Command kPortsCommand{
    "ports",
    "ports [--api API]",
    "list the MIDI ports for send and receive",
    "Prints one line per port: 'input N NAME' for a port that receive --port can\n"
    "read from (an instrument's MIDI out, another program's output), then\n"
    "'output N NAME' for a port that send --port can write to. Both commands take\n"
    "the number N or any part of NAME, in any case.\n",
    kPortsOptions,
    runPorts,
};

} // namespace sondrel::cli
