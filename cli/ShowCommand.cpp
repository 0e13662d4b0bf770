// sondrel-cli show [--combi] FILE INDEX: the listing of one record, byte for byte.
#include <charconv>
#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "cli/Diagnostics.h"
#include "cli/Input.h"
#include "listings/CombiListing.h"
#include "listings/ProgramListing.h"

namespace sondrel::cli {
namespace {

constexpr OptionSpec kShowOptions[]{
    {"combi", nullptr, "show combiprogram INDEX instead of program INDEX"},
    kTypeOption,
};

// Accepts only a string that is a whole decimal number. from_chars stops at the first non-digit,
// so "3x" leaves stop short of end and "+3" fails at once. A value too large for int gives
// result_out_of_range. "-1" parses but fails index < 0, and the empty string is rejected
// explicitly.
int parseIndex(const std::string& text)
{
    int index = -1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, index);
    if (text.empty() || error != std::errc() || stop != end || index < 0) {
        throw UsageError("INDEX must be a record number from 0 up, not '" + text + "'");
    }
    return index;
}

// The syntax of INDEX is checked before the file is read, but its upper bound can only be checked
// after loading, against the count of the record kind that --combi selects.
int runShow(const Arguments& arguments)
{
    if (arguments.operands().size() != 2) {
        throw UsageError("show needs a FILE and an INDEX");
    }
    const std::string& path = arguments.operands()[0];
    const int index = parseIndex(arguments.operands()[1]);
    const int imageType = imageTypeOption(arguments);
    const auto loaded = readInput(path, imageType);
    if (!loaded) {
        return kExitFailure;
    }
    const Bank& bank = loaded->bank;
    const bool combi = arguments.flag("combi");
    const int count = combi ? bank.combiCount() : bank.programCount();
    // index is already known to be non-negative, so this one comparison bounds it. For example, a
    // bank of 64 programs rejects 64 and reports that the bank holds 64.
    if (index >= count) {
        printError(path + ": there is no " + (combi ? "combiprogram " : "program ") +
                   std::to_string(index) + " (the bank holds " + std::to_string(count) + ")");
        return kExitFailure;
    }
    const std::string listing = combi ? BuildCombiListing(bank, &bank.combi(index))
                                      : BuildProgramListing(bank, &bank.program(index));
    // fwrite passes all listing.size() bytes unchanged, CR LF endings included. A failed write is
    // caught by main's flush check after the command returns.
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return kExitSuccess;
}

} // namespace

const Command kShowCommand{
    "show",
    "show [--combi] [--type TYPE] FILE INDEX",
    "print the parameter listing of one program or combiprogram",
    "Writes the listing of program INDEX (counted from 0), or of combiprogram INDEX\n"
    "with --combi, to standard output exactly as the GUI's parameter dialog saves\n"
    "it: the instrument's notation, lines ending in CR LF, names in their own\n"
    "single-byte characters, and nothing else.\n",
    kShowOptions,
    runShow,
};

} // namespace sondrel::cli
