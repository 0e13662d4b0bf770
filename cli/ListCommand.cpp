// sondrel-cli list [--combis] [--json] FILE: the rows of the list views, or the
// whole bank as JSON.
#include <cstdio>
#include <string>

#include "cli/BankJson.h"
#include "cli/Command.h"
#include "cli/Input.h"
#include "cli/Text.h"
#include "listings/CellTexts.h"

namespace sondrel::cli {
namespace {

// The options that runList tests with flag(); --type goes through imageTypeOption.
constexpr OptionSpec kListOptions[]{
    {"combis", nullptr, "list the combiprograms instead of the programs"},
    {"json", nullptr, "print the whole bank, every field of every record, as JSON"},
    kTypeOption,
};

// The number first, then the name, then the other columns in the views' order.
constexpr int kProgramOrder[]{kProgramNumber,  kProgramName,  kProgramWavetable,
                              kProgramKbdMode, kProgramSplit, kProgramTruePpg};
// Indexes into kCombiColumns, in the printed order.
constexpr int kCombiOrder[]{kCombiNumber, kCombiName, kCombiBanks, kCombiBankA, kCombiBankB};

// Prints a header of headings and then one line per row from 0 to rows - 1, taking columns in the
// sequence of order rather than the table's. Only the name column passes through displayText; the
// other cells are printed as cellText returns them. With rows 0 only the header is printed.
template <typename Columns, typename CellText>
void printTable(const Columns& columns, std::span<const int> order, int rows, int nameColumn,
                CellText cellText)
{
    std::string line;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // No tab comes before the first cell, so three cells print as 'a\tb\tc'.
        line += k == 0 ? "" : "\t";
        line += columns[static_cast<std::size_t>(order[k])].heading;
    }
    std::printf("%s\n", line.c_str());
    for (int row = 0; row < rows; ++row) {
        line.clear();
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::string cell = cellText(row, order[k]);
            line += k == 0 ? "" : "\t";
            // Names may hold control bytes, and displayText turns them into '?' so the row stays
            // one line.
            line += order[k] == nameColumn ? displayText(cell) : cell;
        }
        std::printf("%s\n", line.c_str());
    }
}

int runList(const Arguments& arguments)
{
    // list reads exactly one file, unlike info and find.
    if (arguments.operands().size() != 1) {
        throw UsageError("list needs exactly one FILE");
    }
    const int imageType = imageTypeOption(arguments);
    const std::string& path = arguments.operands().front();
    const auto loaded = readInput(path, imageType);
    if (!loaded) {
        // readInput has already printed the reason.
        return kExitFailure;
    }
    const Bank& bank = loaded->bank;
    // --json is tested first, so it wins when --combis is also given.
    if (arguments.flag("json")) {
        writeBankJson(bank, stdout);
    } else if (arguments.flag("combis")) {
        // The lambdas capture bank by reference; loaded outlives the call.
        printTable(kCombiColumns, kCombiOrder, bank.combiCount(), kCombiName,
                   [&](int row, int column) { return combiCellText(bank, row, column); });
    } else {
        printTable(kProgramColumns, kProgramOrder, bank.programCount(), kProgramName,
                   [&](int row, int column) { return programCellText(bank, row, column); });
    }
    return kExitSuccess;
}

} // namespace

const Command kListCommand{
    "list",
    "list [--combis] [--json] [--type TYPE] FILE",
    "list the programs or combiprograms of a bank",
    "Prints a header line and one line per record, the cells separated by tabs and\n"
    "written exactly as the GUI's lists show them. Programs: #, Name, Wavetable,\n"
    "KbdMode, Split, TruePPG. Combiprograms: #, Name, Banks, Bank A, Bank B.\n"
    "Numbers count from 0. Names are printed as UTF-8; control characters in a name\n"
    "show as '?'. With --json the whole bank is printed instead (--combis is then\n"
    "of no use): its name and flag, and for every record its number and every field.\n",
    kListOptions,
    runList,
};

} // namespace sondrel::cli
