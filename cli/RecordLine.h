// The records of one kind in a bank, and the line that find and dupes print for
// one of them: FILE<TAB>INDEX<TAB>NAME, the file name as messages show it and the
// record name as list prints it, so that every record stays one line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/Bank.h"

namespace sondrel::cli {

// The programs or the combiprograms of a bank, in bank order.
template <typename Record> std::span<const Record> recordsOf(const Bank& bank);

template <> inline std::span<const Program> recordsOf<Program>(const Bank& bank)
{
    return bank.programCount() > 0
               ? std::span(&bank.program(0), static_cast<std::size_t>(bank.programCount()))
               : std::span<const Program>{};
}

template <> inline std::span<const Combiprogram> recordsOf<Combiprogram>(const Bank& bank)
{
    return bank.combiCount() > 0
               ? std::span(&bank.combi(0), static_cast<std::size_t>(bank.combiCount()))
               : std::span<const Combiprogram>{};
}

void printRecordLine(const std::string& file, std::size_t index, std::string_view latin1Name);

} // namespace sondrel::cli
