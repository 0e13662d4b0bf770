// The formats convert writes: the native file "sdr", then the eight export entries
// in the order of the export filter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sondrel {
class Bank;
}

namespace sondrel::cli {

struct OutputFormat {
    std::string name;
    std::string extension; // without the dot
    std::string description;
    int filterIndex; // of the export entry; 0 for the native file
};

const std::vector<OutputFormat>& outputFormats();

// Null for a name that is not a format.
const OutputFormat* findOutputFormat(std::string_view name);

// The format of an option's value; UsageError, with the closest name, for another name.
const OutputFormat& outputFormatNamed(const std::string& name);

// The whole file of the bank in that format.
std::vector<std::uint8_t> buildOutput(const OutputFormat& format, const Bank& bank);

} // namespace sondrel::cli
