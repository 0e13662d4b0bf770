// sondrel-cli convert: one file to another format, or a batch into a folder.
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/Command.h"
#include "cli/Diagnostics.h"
#include "cli/Input.h"
#include "cli/OutputFormats.h"
#include "files/FileIO.h"

namespace sondrel::cli {
namespace {

constexpr OptionSpec kConvertOptions[]{
    {"to", "FORMAT", "the format to write (required; see 'sondrel-cli formats')"},
    {"out-dir", "DIR",
     "convert every INPUT into the existing folder DIR, each output named after its input "
     "with the format's extension"},
    kTypeOption,
};

const BankFormat& formatOption(const Arguments& arguments)
{
    const std::optional<std::string> name = arguments.value("to");
    if (!name) {
        throw UsageError("convert needs --to FORMAT");
    }
    return outputFormatNamed(*name);
}

// Reads input, writes output whole or not at all ("-": standard output); false (reason
// printed, output untouched) on failure.
bool convertOne(const std::string& input, const std::string& output, const BankFormat& format,
                int imageType)
{
    const auto loaded = readInput(input, imageType);
    if (!loaded) {
        return false;
    }
    try {
        const std::vector<std::uint8_t> bytes = format.build(loaded->bank);
        if (output == kStandardStream) {
            writeWholeStream(STDOUT_FILENO, bytes, "standard output");
        } else {
            writeFileAtomically(output, bytes, Waiting::Allowed);
        }
        return true;
    } catch (const std::exception& error) {
        printFileError(input, error);
        return false;
    }
}

int convertBatch(const std::vector<std::string>& inputs, const std::filesystem::path& dir,
                 const BankFormat& format, int imageType)
{
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        printError(dir.string() + ": not a folder");
        return kExitFailure;
    }
    int status = kExitSuccess;
    std::set<std::filesystem::path> written;
    for (const std::string& input : inputs) {
        std::filesystem::path output = dir / std::filesystem::path(input).filename();
        output.replace_extension(format.extension);
        // Two inputs that share a name would silently replace the first one's output.
        if (!written.insert(std::filesystem::weakly_canonical(output, error)).second) {
            printError(input + ": not converted: " + output.string() +
                       " was already written for an earlier input");
            status = kExitFailure;
            continue;
        }
        if (!convertOne(input, output.string(), format, imageType)) {
            status = kExitFailure;
        }
    }
    return status;
}

int runConvert(const Arguments& arguments)
{
    const BankFormat& format = formatOption(arguments);
    const int imageType = imageTypeOption(arguments);
    const std::vector<std::string>& operands = arguments.operands();
    if (const std::optional<std::string> dir = arguments.value("out-dir")) {
        if (operands.empty()) {
            throw UsageError("convert --out-dir needs at least one INPUT");
        }
        for (const std::string& input : operands) {
            if (input == kStandardStream) {
                throw UsageError("convert --out-dir cannot name an output after standard input");
            }
        }
        return convertBatch(operands, *dir, format, imageType);
    }
    if (operands.size() != 2) {
        throw UsageError("convert needs an INPUT and an OUTPUT (or --out-dir DIR and INPUTs)");
    }
    if (operands[1].empty()) {
        throw UsageError("convert needs an OUTPUT name that is not empty");
    }
    return convertOne(operands[0], operands[1], format, imageType) ? kExitSuccess : kExitFailure;
}

} // namespace

const Command kConvertCommand{
    "convert",
    "convert [--type TYPE] --to FORMAT INPUT OUTPUT\n"
    "convert [--type TYPE] --to FORMAT --out-dir DIR INPUT...",
    "convert banks to another format",
    "Reads INPUT as File > Open reads a Sondrel bank, or as File > Import... reads\n"
    "any other bank file (the content decides what it is, not the name), and writes\n"
    "it in FORMAT. '-' as INPUT reads standard input, as OUTPUT writes standard\n"
    "output. The output is written to a temporary file in the same folder and\n"
    "renamed when complete, so a failed or interrupted conversion leaves nothing\n"
    "behind and an existing file is either replaced whole or not at all. A file\n"
    "you may not write is refused and stays as it is; a link is written through to\n"
    "its file; a device or pipe is written in place. A batch goes on past a file\n"
    "that fails and exits with status 1 at the end.\n",
    kConvertOptions,
    runConvert,
};

} // namespace sondrel::cli
