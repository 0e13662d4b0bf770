// The tool's whole road for any bytes: recognise and read them as a new document's
// bank, then write it in one format and list one record. The last byte and the length
// choose the format and the listing, so that every writer and both listings stay within
// reach while each input pays for one of each; the length takes part because most
// files end in zeros.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/BankFile.h"
#include "files/Formats.h"
#include "listings/CombiListing.h"
#include "listings/ProgramListing.h"
#include "model/Failure.h"

namespace {

// A chunk bank of a few hundred bytes may announce tens of thousands of default
// programs. Writing them all finds nothing that writing a thousand does not, and costs
// as much as a thousand other inputs, so a larger bank is read and listed but not written.
constexpr int kMostRecordsWritten = 1000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sondrel;
    const std::size_t choice = size + (size > 0 ? data[size - 1] : 0);
    try {
        const LoadedBank loaded = readBankBytes(std::span<const std::uint8_t>(data, size), -1);
        if (loaded.bank.programCount() + loaded.bank.combiCount() <= kMostRecordsWritten) {
            kBankFormats[choice % kBankFormats.size()].build(loaded.bank);
        }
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
