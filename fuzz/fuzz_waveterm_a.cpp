// The Waveterm A import path: the record reader, then the bank load and its name.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/Waveterm.h"
#include "model/Bank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One memory image and one bank for every input: the image is cleared, and a load
    // sets all of the bank.
    static std::array<std::uint8_t, sondrel::kWavetermMemorySize> memory;
    static sondrel::Bank bank(sondrel::kDocumentPrograms, sondrel::kDocumentCombis);
    std::fill(memory.begin(), memory.end(), std::uint8_t{0});
    if (sondrel::parseWavetermA(std::span<const std::uint8_t>(data, size), memory.data())) {
        bank.loadImage(memory.data(), -1);
        bank.setName(sondrel::wavetermBankName(memory.data()));
    }
    return 0;
}
