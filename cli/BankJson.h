// A whole bank as JSON: its name and flag, then every field of every program and
// combiprogram, one record per line. Names are UTF-8 of their Latin-1 bytes.
#pragma once

#include <string>

namespace sondrel {
class Bank;
}

namespace sondrel::cli {

std::string bankJson(const Bank& bank);

} // namespace sondrel::cli
