/*
 * Finds the format entry for the filter index, then either builds its bytes or runs its writer,
 * turning a nonzero writer result into Failure code 1 that carries the writer's reason.
 */
#include "files/Export.h"

#include "model/Failure.h"

namespace sondrel {

std::vector<std::uint8_t> exportBank(const Bank& bank, int filterIndex)
{
    const ExportFormat* format = findExportFormat(filterIndex);
    return format == nullptr ? std::vector<std::uint8_t>{} : format->build(bank);
}

void writeExport(const Bank& bank, int filterIndex, const std::string& path)
{
    const ExportFormat* format = findExportFormat(filterIndex);
    std::string reason;
    if (format != nullptr && format->write(bank, path, &reason) != 0) {
        throw Failure(1, reason);
    }
}

} // namespace sondrel
