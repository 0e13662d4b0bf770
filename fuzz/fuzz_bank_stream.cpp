// The native bank stream reader: every input either loads or fails with a code.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/BankStream.h"
#include "model/Bank.h"
#include "model/Failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sondrel::Bank bank(0, 0);
    try {
        sondrel::readBankStream(bank, std::span<const std::uint8_t>(data, size));
    } catch (const sondrel::Failure&) {
    }
    return 0;
}
