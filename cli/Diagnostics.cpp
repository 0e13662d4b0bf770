#include "cli/Diagnostics.h"

#include <cstdio>

#include "cli/Command.h"
#include "files/FailureText.h"

namespace sondrel::cli {

void printError(std::string_view message)
{
    std::fprintf(stderr, "%s: %.*s\n", kToolName, static_cast<int>(message.size()), message.data());
}

void printFileError(const std::string& path, const std::exception& error)
{
    printError(fileFailureText(path, error));
}

} // namespace sondrel::cli
