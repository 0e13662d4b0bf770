// The subcommands of sondrel-cli as data: main's table of these drives dispatch,
// the help texts and the "did you mean" suggestions.
#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "cli/Arguments.h"

namespace sondrel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // a file could not be read or written, a transfer failed
inline constexpr int kExitUsage = 2;

inline constexpr const char* kToolName = "sondrel-cli";

struct Command {
    const char* name;
    const char* usage;   // one or more lines of the form "NAME OPERANDS", without the tool name
    const char* summary; // one line for the tool's help
    const char* details; // the command's help after its usage and summary
    std::span<const OptionSpec> options;
    int (*run)(const Arguments& arguments);
    int outputFailureStatus = kExitFailure; // when standard output could not be written
};

extern const Command kFormatsCommand;
extern const Command kInfoCommand;
extern const Command kListCommand;
extern const Command kShowCommand;
extern const Command kConvertCommand;
extern const Command kFindCommand;
extern const Command kDupesCommand;
extern const Command kPortsCommand;
extern const Command kSendCommand;
extern const Command kReceiveCommand;

} // namespace sondrel::cli
