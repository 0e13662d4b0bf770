// The simulator snapshot reader: a parsed 'FBCh' bank with fx id 'Krvn' either loads
// or is refused with a code.
#include <cstddef>
#include <cstdint>

#include "files/FxbFile.h"
#include "files/Simulator.h"
#include "model/Bank.h"
#include "model/Failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sondrel::FxbFile file;
    if (!file.parse(data, size) || !file.isChunkBank() || file.fxId() != sondrel::fourCC("Krvn")) {
        return 0;
    }
    // One bank for every input: a load sets all of it, a refusal comes before it starts.
    static sondrel::Bank bank(87, 20);
    try {
        sondrel::loadSimulatorChunk(file, bank, -1);
    } catch (const sondrel::Failure&) {
    }
    return 0;
}
