// sondrel-cli: the bank conversions and listings of Sondrel without a window.
// A table of subcommands drives dispatch, the help texts and "did you mean".
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Command.h"
#include "cli/Diagnostics.h"
#include "cli/Suggest.h"
#include "files/FileIO.h"

namespace sondrel::cli {
namespace {

// This order is the order of the command list in the tool help. The declared size must equal the
// number of entries, because a spare slot would be nullptr, and findCommand and printToolHelp
// dereference every entry.
constexpr std::array<const Command*, 10> kCommands{
    &kFormatsCommand, &kInfoCommand,  &kListCommand,  &kShowCommand, &kConvertCommand,
    &kFindCommand,    &kDupesCommand, &kPortsCommand, &kSendCommand, &kReceiveCommand,
};

// Help lines are filled up to column 79, and option help text starts at column 18.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kOptionColumn = 18;

const Command* findCommand(std::string_view name)
{
    for (const Command* command : kCommands) {
        if (name == command->name) {
            return command;
        }
    }
    return nullptr;
}

// Each line of a command's usage after "Usage: " or its indentation.
std::string usageLines(const Command& command)
{
    // A usage of "a\nb" gives "Usage: ", the tool name and "a", then a second line that starts
    // with seven spaces, the width of "Usage: ". A trailing newline ends the loop without adding
    // an empty line.
    std::string out;
    std::string_view usage = command.usage;
    const char* lead = "Usage: ";
    while (!usage.empty()) {
        const std::size_t end = usage.find('\n');
        out += std::string(lead) + kToolName + " " + std::string(usage.substr(0, end)) + "\n";
        usage = end == usage.npos ? std::string_view{} : usage.substr(end + 1);
        lead = "       ";
    }
    return out;
}

// Words of text filled into lines that start at column `indent`.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t column)
{
    std::string out;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The first word on a line is never moved, even if it is longer than the width. A later
        // word moves to a new line when it and its space would pass column 79. For example, at
        // column 75 a 7-letter word gives 75+1+7 = 83, so it wraps to the indent.
        if (column > indent && column + 1 + word.size() > kHelpWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        text = space == text.npos ? std::string_view{} : text.substr(space + 1);
    }
    return out + "\n";
}

void printOption(const std::string& label, const char* help)
{
    std::string line = "  " + label;
    // A label that leaves at least one space before column 18 is padded up to it. Otherwise the
    // help starts on the next line at column 18. For example, "  --type TYPE" is 13 characters and
    // gets 5 spaces.
    line += line.size() + 1 < kOptionColumn ? std::string(kOptionColumn - line.size(), ' ')
                                            : "\n" + std::string(kOptionColumn, ' ');
    std::fputs((line + wrapped(help, kOptionColumn, kOptionColumn)).c_str(), stdout);
}

void printCommandHelp(const Command& command)
{
    std::string summary = command.summary;
    // summary must not be empty. Its first letter is raised and a period is added, so it reads as
    // a sentence.
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    std::printf("%s\n%s.\n\n%s\nOptions:\n", usageLines(command).c_str(), summary.c_str(),
                command.details);
    for (const OptionSpec& option : command.options) {
        std::string label = std::string("--") + option.name;
        if (option.valueName != nullptr) {
            label += std::string(" ") + option.valueName;
        }
        printOption(label, option.help);
    }
    // --help is not part of a command's option specs; it is listed last for every command.
    printOption("-h, --help", "show this help");
}

void printToolHelp()
{
    std::printf("Usage: %s COMMAND [OPTIONS] [OPERANDS]\n\n"
                "Reads and converts PPG Wave 2.2/2.3 and Waldorf Wave 2.V banks: Sondrel banks\n"
                "(.sdr), Wave 2.V and Korvane .fxb banks, Wave V8 SysEx dumps (.syx), Waveterm\n"
                "A/B files (.usr) and raw memory images (.bin), and sends banks to and receives\n"
                "them from the instrument over MIDI.\n\nCommands:\n",
                kToolName);
    for (const Command* command : kCommands) {
        std::printf("  %-10s%s\n", command->name, command->summary);
    }
    std::printf("\nRun '%s COMMAND --help' for the options of a command.\n"
                "Exit status: 0 success, 1 a file could not be read or written (or a MIDI\n"
                "transfer failed), 2 a usage error;\nfind: 0 a record matched, 1 none did, 2 a "
                "file could not be read or a usage error.\n",
                kToolName);
}

int usageError(const std::string& message, const char* helpCommand)
{
    printError(message);
    // Without a command the hint is the tool help, "Try '<tool> --help'"; otherwise it names the
    // command.
    std::fprintf(stderr, "Try '%s%s%s --help'.\n", kToolName, helpCommand ? " " : "",
                 helpCommand ? helpCommand : "");
    return kExitUsage;
}

// `ran` is set to the command that ran, if one did.
int dispatch(std::span<const char* const> args, const Command*& ran)
{
    if (args.empty()) {
        return usageError("no command given", nullptr);
    }
    const std::string_view name = args[0];
    // "help COMMAND" shows that command's help. An unknown or missing COMMAND falls back to the
    // tool help, and both exit with 0.
    if (name == "-h" || name == "--help" || name == "help") {
        if (args.size() > 1 && findCommand(args[1]) != nullptr) {
            printCommandHelp(*findCommand(args[1]));
        } else {
            printToolHelp();
        }
        return kExitSuccess;
    }
    if (name == "--version") {
        std::printf("%s %s\n", kToolName, SONDREL_VERSION);
        return kExitSuccess;
    }
    const Command* command = findCommand(name);
    if (command == nullptr) {
        std::vector<std::string> names;
        for (const Command* c : kCommands) {
            names.emplace_back(c->name);
        }
        return usageError("unknown command '" + std::string(name) + "'" + didYouMean(name, names),
                          nullptr);
    }
    try {
        // Parsing runs inside the try, so a UsageError thrown while parsing is reported like one
        // from run, prefixed with the command name.
        const Arguments arguments(args.subspan(1), command->options);
        if (arguments.helpRequested()) {
            printCommandHelp(*command);
            return kExitSuccess;
        }
        // ran is set only just before run, so help output and usage errors leave it null, and a
        // later write failure then gives kExitFailure.
        ran = command;
        return command->run(arguments);
    } catch (const UsageError& error) {
        return usageError(std::string(command->name) + ": " + error.what(), command->name);
    }
}

} // namespace
} // namespace sondrel::cli

int main(int argc, char** argv)
{
    using namespace sondrel::cli;
    sondrel::removeTemporaryFilesOnSignals();
    // argc can be 0; then the span is empty instead of taking a negative count.
    const std::span<const char* const> args(argv + 1,
                                            static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    const Command* ran = nullptr;
    int status = dispatch(args, ran);
    // Output that never reached its destination (a full disk, a closed pipe) is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printError(std::string("cannot write to standard output: ") + std::strerror(errno));
        // Each command chooses its own status for lost output, because find uses different exit
        // statuses from the others.
        status = ran != nullptr ? ran->outputFailureStatus : kExitFailure;
    }
    return status;
}
