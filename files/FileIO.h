// Whole-file reading and atomic writing for every format: a file is read into
// memory in one go, and written to a temporary file in the same folder that is
// renamed over the destination only when everything was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace sondrel {

// Raises Failure code 1 when the file cannot be opened or read (the reason names why),
// code 2 when it holds more than maxSize bytes: a device or pipe may never end.
std::vector<std::uint8_t>
readWholeFile(const std::string& path,
              std::size_t maxSize = std::numeric_limits<std::size_t>::max());

// Raises Failure code 1 when the file cannot be created or written; the old file,
// if any, is then left as it was and no temporary file remains.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The writer contract of the export commands: 0 on success, 1 on failure, with
// the reason in *reason when given.
int writeFileReportingFailure(const std::string& path, std::span<const std::uint8_t> bytes,
                              std::string* reason = nullptr);

} // namespace sondrel
