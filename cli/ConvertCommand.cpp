// sondrel-cli convert: one file to another format, or a batch into a folder.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/BatchConversion.h"
#include "cli/Command.h"
#include "cli/Diagnostics.h"
#include "cli/Input.h"
#include "cli/Output.h"
#include "cli/OutputFormats.h"

namespace sondrel::cli {
namespace {

// The options that runConvert reads: --to through formatOption, --jobs through jobsOption,
// --out-dir directly, and the shared --type entry from Input.h through imageTypeOption.
constexpr OptionSpec kConvertOptions[]{
    {"to", "FORMAT", "the format to write (required; see 'sondrel-cli formats')"},
    {"out-dir", "DIR",
     "convert every INPUT into the existing folder DIR, each output named after its input "
     "with the format's extension"},
    {"jobs", "N",
     "convert a batch on N threads at once (default: one per core); messages still come in "
     "the order of the INPUTs"},
    kTypeOption,
};

// The upper bound for --jobs. jobsOption accepts 1 to 256, so 256 passes while 0, negative values
// and 257 are usage errors.
constexpr int kMaxJobs = 256;

// --to is required here, while receive falls back to the native format. A name that is not in the
// table of formats raises UsageError from outputFormatNamed, with the closest name suggested.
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
    // When readInput returns nothing it has already printed the reason, so only false is passed
    // on.
    const auto loaded = readInput(input, imageType);
    if (!loaded) {
        return false;
    }
    try {
        // The bytes are built in full before writeOutput opens anything, so a build failure also
        // leaves the output untouched. A failure in either step is printed with the INPUT's path
        // in front.
        writeOutput(output, format.build(loaded->bank));
        return true;
    } catch (const std::exception& error) {
        printFileError(input, error);
        return false;
    }
}

// The threads of a batch: --jobs N, or one per core.
int jobsOption(const Arguments& arguments)
{
    const std::optional<std::string> given = arguments.value("jobs");
    if (!given) {
        // hardware_concurrency can return 0 when the count is unknown; the max keeps at least one
        // thread.
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    int jobs = 0;
    const char* end = given->data() + given->size();
    // from_chars skips no spaces and needs stop to reach the end, so ' 4' and '4x' fail. A value
    // too large for int gives an error code rather than a wrapped number.
    const auto [stop, error] = std::from_chars(given->data(), end, jobs);
    if (error != std::errc() || stop != end || jobs < 1 || jobs > kMaxJobs) {
        throw UsageError("--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) +
                         ", not '" + *given + "'");
    }
    return jobs;
}

int runConvert(const Arguments& arguments)
{
    // Every option is parsed before the operands are looked at, so a bad --to, --type or --jobs is
    // reported even for a single conversion, which does not use jobs.
    const BankFormat& format = formatOption(arguments);
    const int imageType = imageTypeOption(arguments);
    const int jobs = jobsOption(arguments);
    const std::vector<std::string>& operands = arguments.operands();
    if (const std::optional<std::string> dir = arguments.value("out-dir")) {
        if (operands.empty()) {
            throw UsageError("convert --out-dir needs at least one INPUT");
        }
        for (const std::string& input : operands) {
            // A batch output is named after its input, and '-' gives no name to build from.
            if (input == kStandardStream) {
                throw UsageError("convert --out-dir cannot name an output after standard input");
            }
        }
        return convertBatch(operands, *dir, format, imageType, jobs);
    }
    // Without --out-dir there must be exactly two operands, for example 'convert --to sdr a.fxb
    // b.sdr' reads a.fxb and writes b.sdr. One or three operands is a usage error.
    if (operands.size() != 2) {
        throw UsageError("convert needs an INPUT and an OUTPUT (or --out-dir DIR and INPUTs)");
    }
    // An empty OUTPUT is refused before the input is read.
    if (operands[1].empty()) {
        throw UsageError("convert needs an OUTPUT name that is not empty");
    }
    return convertOne(operands[0], operands[1], format, imageType) ? kExitSuccess : kExitFailure;
}

} // namespace

// The convert entry of main's command table. Its outputFailureStatus keeps the default
// kExitFailure.
const Command kConvertCommand{
    "convert",
    "convert [--type TYPE] --to FORMAT INPUT OUTPUT\n"
    "convert [--type TYPE] [--jobs N] --to FORMAT --out-dir DIR INPUT...",
    "convert banks to another format",
    "Reads INPUT as File > Open reads a Sondrel bank, or as File > Import... reads\n"
    "any other bank file (the content decides what it is, not the name), and writes\n"
    "it in FORMAT. '-' as INPUT reads standard input, as OUTPUT writes standard\n"
    "output. The output is written to a temporary file in the same folder and\n"
    "renamed when complete, so a failed or interrupted conversion leaves nothing\n"
    "behind and an existing file is either replaced whole or not at all. A file\n"
    "you may not write is refused and stays as it is; a link is written through to\n"
    "its file; a device or pipe is written in place. A batch goes on past a file\n"
    "that fails and exits with status 1 at the end. A batch converts several files\n"
    "at once (--jobs), each still synced to the disk before it takes its name;\n"
    "its messages come in the order of the INPUTs.\n",
    kConvertOptions,
    runConvert,
};

} // namespace sondrel::cli
