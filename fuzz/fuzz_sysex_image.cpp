// The SysEx import path: any bytes decode to an image, and any image loads.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/SysEx.h"
#include "model/Bank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One bank for every input: a load sets all of it but the bank's name.
    static sondrel::Bank bank(sondrel::kDocumentPrograms, sondrel::kDocumentCombis);
    const auto image = sondrel::decodeSysEx(std::span<const std::uint8_t>(data, size));
    bank.loadImage(image.data(), -1);
    return 0;
}
