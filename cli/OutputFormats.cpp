/*
 * Looks a name up in the table of formats. When it is missing, throws UsageError with the closest
 * of all the table's names from didYouMean.
 */
#include "cli/OutputFormats.h"

#include <vector>

#include "cli/Arguments.h"
#include "cli/Suggest.h"

namespace sondrel::cli {

const BankFormat& outputFormatNamed(const std::string& name)
{
    if (const BankFormat* format = findBankFormat(name)) {
        return *format;
    }
    std::vector<std::string> names;
    for (const BankFormat& format : kBankFormats) {
        names.emplace_back(format.name);
    }
    throw UsageError("unknown format '" + name + "'" + didYouMean(name, names));
}

} // namespace sondrel::cli
