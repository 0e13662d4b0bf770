/*
 * Sends the bytes to standard output for "-"; any other name is written atomically, with waiting
 * on a pipe or device allowed.
 */
#include "cli/Output.h"

#include <unistd.h>

#include "cli/Input.h"
#include "files/FileIO.h"

namespace sondrel::cli {

void writeOutput(const std::string& output, std::span<const std::uint8_t> bytes)
{
    if (output == kStandardStream) {
        writeWholeStream(STDOUT_FILENO, bytes, "standard output");
    } else {
        writeFileAtomically(output, bytes, Waiting::Allowed);
    }
}

} // namespace sondrel::cli
