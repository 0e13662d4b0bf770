// The formats that convert and receive write, by the names of the table of formats
// (files/Formats.h).
#pragma once

#include <string>

#include "files/Formats.h"

namespace sondrel::cli {

// The format of an option's value; UsageError, with the closest name, for another name.
const BankFormat& outputFormatNamed(const std::string& name);

} // namespace sondrel::cli
