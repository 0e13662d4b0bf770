// Options that the MIDI commands share: the MIDI system and the choice of a port.
#pragma once

#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/midi/MidiPort.h"

namespace sondrel::cli {

inline constexpr OptionSpec kApiOption{
    "api", "API",
    "the MIDI system: alsa (the ALSA sequencer) or jack; the default is alsa where the "
    "sequencer is available, else jack"};

// The API that --api names, or the default; UsageError for another name.
midi::Api apiOption(const Arguments& arguments);

// The number of the port that wanted names among names: a number that 'ports' shows,
// or a case-insensitive part of one port's name (a whole name wins over parts).
// UsageError when it names no port or several; the message lists the candidates.
unsigned choosePort(const std::vector<std::string>& names, const std::string& wanted,
                    const char* kind);

} // namespace sondrel::cli
