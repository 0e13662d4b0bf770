#include "cli/Diagnostics.h"

#include <cstdio>

#include "cli/Command.h"
#include "cli/Text.h"
#include "files/FailureText.h"

namespace sondrel::cli {

void printError(std::string_view message)
{
    // File names and arguments in a message could break the line or steer the terminal.
    std::fprintf(stderr, "%s: %s\n", kToolName, displayBytes(message).c_str());
}

void printFileError(const std::string& path, const std::exception& error)
{
    printError(fileFailureText(path, error));
}

} // namespace sondrel::cli
