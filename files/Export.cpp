#include "files/Export.h"

#include "files/FileIO.h"
#include "files/RawImage.h"
#include "files/Simulator.h"
#include "files/SysEx.h"
#include "files/Wave2VFxb.h"
#include "files/Waveterm.h"

namespace sondrel {
namespace {

// The fx version of the Wave 2.V >= 1.2.3 bank: bytes 00 01 02 03.
constexpr std::int32_t kWave2VVersion123 = 0x10203;
constexpr std::int32_t kWave2VVersion1 = 1;

} // namespace

const ExportFormat* findExportFormat(int filterIndex)
{
    for (const ExportFormat& format : kExportFormats) {
        if (format.filterIndex == filterIndex) {
            return &format;
        }
    }
    return nullptr;
}

const ExportFormat* findExportFormat(std::string_view name)
{
    for (const ExportFormat& format : kExportFormats) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}

std::vector<std::uint8_t> exportBank(const Bank& bank, int filterIndex)
{
    switch (filterIndex) {
    case 1:
        return buildWave2VFxb(bank, kWave2VVersion1, kWave2VSteinbergFileLength);
    case 2:
        return buildWave2VFxb(bank, kWave2VVersion1, kWave2VWaldorfFileLength);
    case 3:
        return buildWave2VFxb(bank, kWave2VVersion123, kWave2VWaldorfFileLength);
    case 4:
        return buildSysEx(bank);
    case 5:
        return buildSimulatorFxb(bank);
    case 6:
        return buildWavetermA(bank);
    case 7:
    case 8:
        return buildRawImage(bank);
    default:
        return {};
    }
}

void writeExport(const Bank& bank, int filterIndex, const std::string& path)
{
    if (findExportFormat(filterIndex) == nullptr) {
        return;
    }
    writeFileAtomically(path, exportBank(bank, filterIndex));
}

} // namespace sondrel
