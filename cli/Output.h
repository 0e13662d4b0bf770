// Writing the tool's output files.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sondrel::cli {

// Writes bytes to OUTPUT whole or not at all, waiting for a pipe or device as a shell
// would; "-" is standard output. Raises Failure code 1 naming OUTPUT and the reason.
void writeOutput(const std::string& output, std::span<const std::uint8_t> bytes);

} // namespace sondrel::cli
