#include "cli/OutputFormats.h"

#include "cli/Arguments.h"
#include "cli/Suggest.h"
#include "files/BankStream.h"
#include "files/Export.h"

namespace sondrel::cli {
namespace {

// The filter entry without its " (*.ext)" pattern.
std::string describe(const ExportFormat& format)
{
    const std::string entry = format.filterEntry;
    const std::string pattern = std::string(" (*.") + format.extension + ")";
    return entry.ends_with(pattern) ? entry.substr(0, entry.size() - pattern.size()) : entry;
}

std::vector<OutputFormat> makeFormats()
{
    std::vector<OutputFormat> formats{{"sdr", "sdr", "Sondrel bank (the native file)", 0}};
    for (const ExportFormat& format : kExportFormats) {
        formats.push_back({format.name, format.extension, describe(format), format.filterIndex});
    }
    return formats;
}

} // namespace

const std::vector<OutputFormat>& outputFormats()
{
    static const std::vector<OutputFormat> formats = makeFormats();
    return formats;
}

const OutputFormat* findOutputFormat(std::string_view name)
{
    for (const OutputFormat& format : outputFormats()) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

const OutputFormat& outputFormatNamed(const std::string& name)
{
    if (const OutputFormat* format = findOutputFormat(name)) {
        return *format;
    }
    std::vector<std::string> names;
    for (const OutputFormat& format : outputFormats()) {
        names.push_back(format.name);
    }
    throw UsageError("unknown format '" + name + "'" + didYouMean(name, names));
}

std::vector<std::uint8_t> buildOutput(const OutputFormat& format, const Bank& bank)
{
    return format.filterIndex == 0 ? writeBankStream(bank) : exportBank(bank, format.filterIndex);
}

} // namespace sondrel::cli
