// A whole bank as JSON: its name and flag, then every field of every program and
// combiprogram, one record per line. Names are UTF-8 of their Latin-1 bytes.
#pragma once

#include <cstdio>

namespace sondrel {
class Bank;
}

namespace sondrel::cli {

// Writes the JSON record by record, so that a large bank never has its whole text
// in memory.
void writeBankJson(const Bank& bank, std::FILE* out);

} // namespace sondrel::cli
