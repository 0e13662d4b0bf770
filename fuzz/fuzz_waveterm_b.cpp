// The Waveterm B import path: the header reader, then the bank load and its name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/Waveterm.h"
#include "model/Bank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> memory(sondrel::kWavetermMemorySize, 0);
    if (sondrel::parseWavetermB(std::span<const std::uint8_t>(data, size), memory.data())) {
        sondrel::Bank bank(sondrel::kDocumentPrograms, sondrel::kDocumentCombis);
        bank.loadImage(memory.data(), -1);
        bank.setName(sondrel::wavetermBankName(memory.data()));
    }
    return 0;
}
