// File > Export...: the bank written in one of the eight foreign formats of the table
// in files/Formats.h, chosen by the save dialog's filter index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/Formats.h"

namespace sondrel {

class Bank;

// The whole file that the entry writes for the bank; empty for an index outside 1..8.
// The bank is not changed.
std::vector<std::uint8_t> exportBank(const Bank& bank, int filterIndex);

// Writes that file with the entry's writer, atomically; raises Failure code 1 naming the
// path and the reason when it cannot be written, and then the path is left as it was.
// Does nothing for an index outside 1..8.
void writeExport(const Bank& bank, int filterIndex, const std::string& path);

} // namespace sondrel
