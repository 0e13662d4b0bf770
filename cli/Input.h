// Reading the tool's input files: the native file or any importable file, with the
// image type that --type chooses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/Arguments.h"
#include "files/FileKind.h"

namespace sondrel::cli {

inline constexpr OptionSpec kTypeOption{
    "type", "TYPE",
    "the generation a memory image comes from: auto (the image decides; the default), 2.2 or "
    "2.3; other files ignore it"};

// The operand that stands for standard input or standard output.
inline constexpr std::string_view kStandardStream = "-";

// -1, 2 or 3 for --type auto, 2.2 or 2.3 (auto when absent); UsageError otherwise.
int imageTypeOption(const Arguments& arguments);

// The bank of a file (standard input for "-") as a new document gets it; on failure
// the reason is printed ("sondrel-cli: PATH: REASON (code N)") and nothing is returned.
// A named pipe or a device is read as well, waiting for it as a shell would.
std::optional<LoadedBank> readInput(const std::string& path, int imageType);
// The same with the message ("PATH: REASON (code N)") left in *failure, not printed.
std::optional<LoadedBank> readInput(const std::string& path, int imageType, std::string* failure);

} // namespace sondrel::cli
