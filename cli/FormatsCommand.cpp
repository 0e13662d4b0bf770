// sondrel-cli formats: the names that convert --to accepts.
#include <cstdio>

#include "cli/Command.h"
#include "files/Formats.h"

namespace sondrel::cli {
namespace {

int runFormats(const Arguments& arguments)
{
    // formats takes no operands.
    if (!arguments.operands().empty()) {
        throw UsageError("formats takes no operands");
    }
    for (const BankFormat& format : kBankFormats) {
        // The name is padded to 18 columns, followed by a dot and the extension padded to 5, then
        // the description. Longer names are not cut; they push the rest to the right.
        std::printf("%-18s.%-5s%s\n", format.name, format.extension,
                    formatDescription(format).c_str());
    }
    return kExitSuccess;
}

} // namespace

const Command kFormatsCommand{
    "formats",
    "formats",
    "list the output formats of convert",
    "Prints one line per format: the name that convert --to takes, the extension\n"
    "that --out-dir gives the files, and what the format is. The first is the\n"
    "native file; the others are the export formats in the order of the GUI's\n"
    "File > Export... filter.\n",
    {},
    runFormats,
};

} // namespace sondrel::cli
