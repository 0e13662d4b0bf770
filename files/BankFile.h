// Any bank file read into a new document's bank, as opening and importing do it:
// a file that starts with the native bank header is read as the bank stream and
// fails with its codes; any other file goes through the import and is assigned
// over a fresh Bank(87, 20), so it takes the imported counts, name and records.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/FileIO.h"
#include "files/FileKind.h"

namespace sondrel {

// imageType (-1, 2, 3) matters only for files that carry a memory image.
// Raises Failure with the bank stream's codes or the import's.
LoadedBank readBankBytes(std::span<const std::uint8_t> bytes, int imageType);

// readInputFile (codes 1 and 2), then readBankBytes; a native file is read in blocks.
LoadedBank readBankFile(const std::string& path, int imageType, Waiting waiting = Waiting::Never);

} // namespace sondrel
