// sondrel-cli info FILE...: what each file is and what it holds.
#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "cli/Input.h"
#include "cli/Text.h"

namespace sondrel::cli {
namespace {

constexpr OptionSpec kInfoOptions[]{kTypeOption};

// counted(1, "program") gives "1 program", and 0 or 2 give "0 programs" and "2 programs".
std::string counted(int n, const char* singular)
{
    return std::to_string(n) + " " + singular + (n == 1 ? "" : "s");
}

std::string describe(const LoadedBank& loaded)
{
    // Only kinds that carry a memory image get the generation added. It is judged from the bank
    // read, not from --type.
    std::string text = fileKindText(loaded.kind);
    if (holdsMemoryImage(loaded.kind)) {
        // A Wave 2.3 image is the one that holds combiprograms.
        text += loaded.bank.combiCount() > 0 ? " (Wave 2.3)" : " (Wave 2.2)";
    }
    text += ": " + counted(loaded.bank.programCount(), "program") + ", " +
            counted(loaded.bank.combiCount(), "combiprogram") + ", ";
    const std::string_view name = loaded.bank.nameText();
    // jsonString prints the name quoted with its escapes, so a name with quotes or control bytes
    // stays one line. An empty name reads "no bank name".
    text += name.empty() ? "no bank name" : "bank name " + jsonString(name);
    return text;
}

int runInfo(const Arguments& arguments)
{
    if (arguments.operands().empty()) {
        throw UsageError("info needs at least one FILE");
    }
    const int imageType = imageTypeOption(arguments);
    int status = kExitSuccess;
    for (const std::string& path : arguments.operands()) {
        const auto loaded = readInput(path, imageType);
        // readInput has already reported the failure; later files are still described and the
        // status stays 1.
        if (!loaded) {
            status = kExitFailure;
            continue;
        }
        // The path goes through displayBytes so that control bytes in a file name cannot break the
        // line.
        std::printf("%s: %s\n", displayBytes(path).c_str(), describe(*loaded).c_str());
    }
    return status;
}

} // namespace

const Command kInfoCommand{
    "info",
    "info [--type TYPE] FILE...",
    "tell what each file is and what it holds",
    "Prints one line per file: its kind (Sondrel bank, Wave 2.V bank regular or\n"
    "chunk, Korvane simulator snapshot, Wave V8 SysEx dump, Waveterm A or B file,\n"
    "raw memory image; the ones that carry a memory image with the generation it\n"
    "was read as), the numbers of programs and combiprograms and the bank name.\n"
    "A file that cannot be read is reported on standard error and the others are\n"
    "still shown; the exit status is then 1.\n",
    kInfoOptions,
    runInfo,
};

} // namespace sondrel::cli
