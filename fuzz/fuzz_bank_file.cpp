// The tool's whole road for any bytes: recognise and read them as a new document's
// bank, then write every export format and the first records' listings.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/BankFile.h"
#include "files/Export.h"
#include "listings/CombiListing.h"
#include "listings/ProgramListing.h"
#include "model/Failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sondrel;
    try {
        const LoadedBank loaded = readBankBytes(std::span<const std::uint8_t>(data, size), -1);
        for (const ExportFormat& format : kExportFormats) {
            exportBank(loaded.bank, format.filterIndex);
        }
        if (loaded.bank.programCount() > 0) {
            BuildProgramListing(loaded.bank, &loaded.bank.program(0));
        }
        if (loaded.bank.combiCount() > 0) {
            BuildCombiListing(loaded.bank, &loaded.bank.combi(0));
        }
    } catch (const Failure&) {
    }
    return 0;
}
