// sondrel-cli find [--combis] TEXT FILE...: the records whose names contain a text,
// across many files; exit statuses as grep's.
#include <optional>
#include <string>

#include "cli/Command.h"
#include "cli/Input.h"
#include "cli/RecordLine.h"
#include "cli/Text.h"
#include "model/NameMatcher.h"

namespace sondrel::cli {
namespace {

constexpr int kExitNoMatch = 1;
constexpr int kExitTrouble = 2; // a file could not be read, or the output failed

constexpr OptionSpec kFindOptions[]{
    {"combis", nullptr, "search the combiprograms instead of the programs"},
    kTypeOption,
};

// Prints the matching records of one file; true when there was one.
template <typename Record>
bool printMatches(const std::string& file, const Bank& bank, const NameMatcher& matcher)
{
    bool matched = false;
    const auto records = recordsOf<Record>(bank);
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (matcher.matches(records[k].nameText())) {
            printRecordLine(file, k, records[k].nameText());
            matched = true;
        }
    }
    return matched;
}

int runFind(const Arguments& arguments)
{
    const auto& operands = arguments.operands();
    if (operands.size() < 2) {
        throw UsageError("find needs a TEXT and at least one FILE");
    }
    const int imageType = imageTypeOption(arguments);
    const bool combis = arguments.flag("combis");
    // A text that Latin-1 cannot write is in no name; the files are still read.
    const std::optional<std::string> text = latin1FromUtf8(operands.front());
    const std::optional<NameMatcher> matcher =
        text ? std::optional<NameMatcher>(NameMatcher(*text)) : std::nullopt;
    bool matched = false;
    bool failed = false;
    for (auto file = operands.begin() + 1; file != operands.end(); ++file) {
        const auto loaded = readInput(*file, imageType);
        if (!loaded) {
            failed = true;
        } else if (matcher) {
            matched |= combis ? printMatches<Combiprogram>(*file, loaded->bank, *matcher)
                              : printMatches<Program>(*file, loaded->bank, *matcher);
        }
    }
    return failed ? kExitTrouble : matched ? kExitSuccess : kExitNoMatch;
}

} // namespace

const Command kFindCommand{
    "find",
    "find [--combis] [--type TYPE] TEXT FILE...",
    "find records by name across files",
    "Prints one line per program (with --combis, per combiprogram) whose name\n"
    "contains TEXT: FILE, the record's number and its name, separated by tabs, the\n"
    "file as given (control characters shown as '?', as in messages) and the name\n"
    "as list prints it. Files come in the order given, records in bank order.\n"
    "Case is ignored for the letters A-Z and the Latin-1 capitals À to Þ (À\n"
    "matches à; × is no letter). TEXT is read as UTF-8, and a character outside\n"
    "Latin-1 is in no name. An empty TEXT matches every record. Put '--' before a\n"
    "TEXT that starts with '-'.\n"
    "Exit status as grep's: 0 when a record matched, 1 when none did, 2 on a usage\n"
    "error or when a file could not be read (the other files are still searched).\n"
    "\n"
    "Example: sondrel-cli find string banks/*.sdr banks/*.fxb\n",
    kFindOptions,
    runFind,
    kExitTrouble,
};

} // namespace sondrel::cli
