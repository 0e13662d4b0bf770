// Reading the tool's input files: the native file or any importable file, with the
// image type that --type chooses.
#pragma once

#include <optional>
#include <string>

#include "cli/Arguments.h"
#include "files/FileKind.h"

namespace sondrel::cli {

inline constexpr OptionSpec kTypeOption{
    "type", "TYPE",
    "the generation a memory image comes from: auto (the image decides; the default), 2.2 or "
    "2.3; other files ignore it"};

// -1, 2 or 3 for --type auto, 2.2 or 2.3 (auto when absent); UsageError otherwise.
int imageTypeOption(const Arguments& arguments);

// The bank of a file as a new document gets it; on failure the reason is printed
// ("sondrel-cli: PATH: REASON (code N)") and nothing is returned.
std::optional<LoadedBank> readInput(const std::string& path, int imageType);

} // namespace sondrel::cli
