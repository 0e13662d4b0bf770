// The FXB container and the Wave 2.V bank reader: every input either loads or is refused,
// and a parsed file writes back to the bytes it came from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files/FxbFile.h"
#include "files/Wave2VFxb.h"
#include "model/Bank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sondrel::FxbFile file;
    if (!file.parse(data, size)) {
        return 0;
    }
    const std::vector<std::uint8_t> back = file.fileBytes();
    if (back.size() != size || !std::equal(back.begin(), back.end(), data)) {
        std::abort();
    }
    sondrel::Bank bank(87, 20);
    static_cast<void>(sondrel::loadWave2V(bank, file));
    return 0;
}
