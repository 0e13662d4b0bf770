// sondrel-cli dupes [--combis] FILE...: the groups of records that hold the same
// sound under any name, across many files.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/Input.h"
#include "cli/RecordLine.h"
#include "model/SoundValues.h"

namespace sondrel::cli {
namespace {

constexpr OptionSpec kDupesOptions[]{
    {"combis", nullptr, "compare the combiprograms instead of the programs"},
    kTypeOption,
};

// Where a record was found, kept for the records that turn out to have a twin.
struct Place {
    // The index into the files operands, used to print the file's path.
    std::size_t file;
    // The record's position within its own bank, printed as its number.
    std::size_t index;
    // A copy of the name, because each loaded bank goes out of scope at the end of its file's loop
    // iteration.
    char name[kNameSize];
};

// Every record of every readable file goes into one DuplicateFinder, and one Place is appended per
// record in the same order. The numbers in finder.groups() therefore index places. For example,
// with 3 records in the first file and 2 in the second, entry 4 is file 1, record 1.
template <typename Record> int printDupes(const std::vector<std::string>& files, int imageType)
{
    int status = kExitSuccess;
    DuplicateFinder<Record> finder;
    std::vector<Place> places;
    for (std::size_t f = 0; f < files.size(); ++f) {
        const auto loaded = readInput(files[f], imageType);
        if (!loaded) {
            // A file that cannot be read does not stop the others from being compared; only the
            // status records it.
            status = kExitFailure;
            continue;
        }
        const auto records = recordsOf<Record>(loaded->bank);
        for (std::size_t k = 0; k < records.size(); ++k) {
            finder.add(records[k]);
            // Place and finder.add must stay in step, one each per record, or places[record] would
            // point at the wrong record.
            Place& place = places.emplace_back(Place{f, k, {}});
            std::copy(std::begin(records[k].name), std::end(records[k].name), place.name);
        }
    }
    // The separator is empty before the first group, so a blank line separates groups with none
    // before or after them.
    const char* separator = "";
    for (const auto& group : finder.groups()) {
        std::fputs(separator, stdout);
        separator = "\n";
        for (const std::size_t record : group) {
            const Place& place = places[record];
            printRecordLine(files[place.file], place.index, nameText(place.name));
        }
    }
    return status;
}

int runDupes(const Arguments& arguments)
{
    if (arguments.operands().empty()) {
        throw UsageError("dupes needs at least one FILE");
    }
    const int imageType = imageTypeOption(arguments);
    // --combis only picks the record type; both paths share the template.
    return arguments.flag("combis") ? printDupes<Combiprogram>(arguments.operands(), imageType)
                                    : printDupes<Program>(arguments.operands(), imageType);
}

} // namespace

const Command kDupesCommand{
    "dupes",
    "dupes [--combis] [--type TYPE] FILE...",
    "find records that hold the same sound under any name",
    "Prints every group of two or more programs (with --combis, combiprograms) of\n"
    "the FILEs whose values are all equal; the name does not count, nor whether a\n"
    "program came from a Wave 2.V bank. Each record is one line: FILE, the\n"
    "record's number and its name, separated by tabs, as find prints them. The\n"
    "records of a group come in file then bank order, the groups in the order of\n"
    "their first record, and an empty line separates two groups. No duplicates,\n"
    "no output. A file that cannot be read is reported on standard error and the\n"
    "others are still compared; the exit status is then 1.\n"
    "\n"
    "Example: sondrel-cli dupes banks/*.sdr banks/*.fxb\n",
    kDupesOptions,
    runDupes,
};

} // namespace sondrel::cli
