// The tool's whole road for any bytes: recognise and read them as a new document's
// bank, then write it in one format and list one record. The last byte chooses the
// format and the listing, so that every writer and both listings stay within reach
// while each input pays for one of each.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/BankFile.h"
#include "files/Formats.h"
#include "listings/CombiListing.h"
#include "listings/ProgramListing.h"
#include "model/Failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sondrel;
    const std::size_t choice = size > 0 ? data[size - 1] : 0;
    try {
        const LoadedBank loaded = readBankBytes(std::span<const std::uint8_t>(data, size), -1);
        kBankFormats[choice % kBankFormats.size()].build(loaded.bank);
        if ((choice / kBankFormats.size()) % 2 == 0) {
            if (loaded.bank.programCount() > 0) {
                BuildProgramListing(loaded.bank, &loaded.bank.program(0));
            }
        } else if (loaded.bank.combiCount() > 0) {
            BuildCombiListing(loaded.bank, &loaded.bank.combi(0));
        }
    } catch (const Failure&) {
    }
    return 0;
}
