/*
 * Produces the text of each cell in the program and combiprogram lists from a Bank. Each row's
 * entry is looked up by position, and a switch on the column index matches the header's column
 * enums. Numbers go through one snprintf helper, and the combi "Banks" cell is built by
 * combiBanksText.
 */
#include "listings/CellTexts.h"

#include <cstdio>

#include "model/Bank.h"

namespace sondrel {
namespace {

std::string formatInt(const char* format, std::int32_t value)
{
    // Any int32 value, at most 11 characters with its sign, fits in 32 bytes for these formats.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

std::string combiBanksText(const Bank& bank, int position)
{
    const Combiprogram& c = bank.combi(position);
    std::string text;
    // Bank values 1 and 12 give " 1a 12a": each value is padded to width two and spaces go only
    // between values.
    for (std::size_t k = 0; k < c.bank.size(); ++k) {
        if (k != 0) {
            text += ' ';
        }
        text += formatInt("%2da", c.bank[k]);
    }
    return text;
}

std::string programCellText(const Bank& bank, int position, int column)
{
    const Program& p = bank.program(position);
    switch (column) {
    case kProgramName:
        return std::string(p.nameText());
    case kProgramNumber:
        // The number shown is the position exactly as the caller passes it.
        return formatInt("%d", position);
    case kProgramWavetable:
        return formatInt("%d", p.global[kWavetable]);
    case kProgramKbdMode:
        return formatInt("%d", p.global[kKeyboardMode]);
    case kProgramSplit:
        // A Wave 2.V program shows "--" instead of a split point; other splits are zero-padded to
        // two digits, so 5 gives "05".
        return p.isWave2V ? "--" : formatInt("%02d", p.global[kKeyboardSplit]);
    case kProgramTruePpg:
        // Any nonzero value counts as "yes".
        return p.global[kTruePpg] != 0 ? "yes" : "no";
    default:
        return {};
    }
}

std::string combiCellText(const Bank& bank, int position, int column)
{
    const Combiprogram& c = bank.combi(position);
    switch (column) {
    case kCombiName:
        return std::string(c.nameText());
    case kCombiNumber:
        return formatInt("%d", position);
    case kCombiBanks:
        return combiBanksText(bank, position);
    case kCombiBankA:
        // Bank A and Bank B show the bk field of the first and second groups.
        return formatInt("%d", c.groups[0].bk);
    case kCombiBankB:
        return formatInt("%d", c.groups[1].bk);
    default:
        return {};
    }
}

} // namespace sondrel
