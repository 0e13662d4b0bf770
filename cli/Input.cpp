/*
 * Turns --type into an image type and reads one input as a loaded bank, from standard input for
 * "-" or else from the named path. The three-argument readInput catches any exception and leaves
 * the path-prefixed message in *failure. The two-argument form calls it and prints that message,
 * so commands only test the optional. The type table supplies both the accepted names and the
 * candidates for the 'did you mean' suggestion.
 */
#include "cli/Input.h"

#include <array>
#include <unistd.h>
#include <utility>

#include "cli/Diagnostics.h"
#include "cli/Suggest.h"
#include "files/BankFile.h"
#include "files/FailureText.h"
#include "files/Import.h"

namespace sondrel::cli {
namespace {

constexpr std::array<std::pair<const char*, int>, 3> kImageTypes{{
    {"auto", kImageTypeAutomatic},
    {"2.2", kImageTypeWave22},
    {"2.3", kImageTypeWave23},
}};

} // namespace

int imageTypeOption(const Arguments& arguments)
{
    // names collects every candidate while the loop runs, so at the throw it holds all three.
    const std::optional<std::string> given = arguments.value(kTypeOption.name);
    if (!given) {
        return kImageTypeAutomatic;
    }
    std::vector<std::string> names;
    for (const auto& [name, type] : kImageTypes) {
        if (*given == name) {
            return type;
        }
        names.emplace_back(name);
    }
    throw UsageError("unknown type '" + *given + "': use auto, 2.2 or 2.3" +
                     didYouMean(*given, names));
}

// failure must point to a string: it is written on any failure without a check.
std::optional<LoadedBank> readInput(const std::string& path, int imageType, std::string* failure)
{
    try {
        if (path == kStandardStream) {
            // Standard input is read whole and then parsed as bytes. A path goes to readBankFile,
            // which may wait on a pipe or device.
            return readBankBytes(readInputStream(STDIN_FILENO), imageType);
        }
        return readBankFile(path, imageType, Waiting::Allowed);
    } catch (const std::exception& error) {
        *failure = fileFailureText(path, error);
        return std::nullopt;
    }
}

std::optional<LoadedBank> readInput(const std::string& path, int imageType)
{
    std::string failure;
    std::optional<LoadedBank> loaded = readInput(path, imageType, &failure);
    if (!loaded) {
        printError(failure);
    }
    return loaded;
}

} // namespace sondrel::cli
