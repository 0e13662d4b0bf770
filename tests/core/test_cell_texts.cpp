/*
 * Checks the text shown in each listing cell for program and combiprogram rows, as programCellText
 * and combiCellText build it from a Bank.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listings/CellTexts.h"
#include "model/Bank.h"

using namespace sondrel;

namespace {

// Collects every program column in kProgramColumns order, so one comparison covers the whole row.
std::vector<std::string> programRow(const Bank& bank, int i)
{
    std::vector<std::string> row;
    for (std::size_t c = 0; c < kProgramColumns.size(); ++c) {
        row.push_back(programCellText(bank, i, static_cast<int>(c)));
    }
    return row;
}

} // namespace

TEST(CellTexts, ProgramRows)
{
    Bank bank(3, 0);
    bank.program(1).global[kKeyboardSplit] = 7;
    bank.program(1).global[kWavetable] = 31;
    bank.program(1).global[kKeyboardMode] = 15;
    bank.program(1).global[kTruePpg] = 0;
    bank.program(2).isWave2V = true;
    bank.program(2).global[kKeyboardSplit] = 7;
    // A default program is named "Basic", shows its split as two digits "00" and its kTruePpg
    // value as "yes".
    EXPECT_EQ(programRow(bank, 0), (std::vector<std::string>{"Basic", "0", "0", "0", "00", "yes"}));
    EXPECT_EQ(programRow(bank, 1),
              (std::vector<std::string>{"Basic", "1", "31", "15", "07", "no"}));
    // For a Wave 2.V program the split shows "--" even though its value is 7.
    EXPECT_EQ(programRow(bank, 2), (std::vector<std::string>{"Basic", "2", "0", "0", "--", "yes"}));
    // A column past the last one gives an empty text.
    EXPECT_EQ(programCellText(bank, 0, 6), "");
}

TEST(CellTexts, CombiRows)
{
    Bank bank(0, 2);
    Combiprogram& c = bank.combi(1);
    c.setName("Pad");
    c.bank = {3, 12, 0, 7, 100, 9, 10, 1};
    c.groups[0].bk = 2;
    c.groups[1].bk = 5;
    EXPECT_EQ(combiCellText(bank, 1, kCombiName), "Pad");
    EXPECT_EQ(combiCellText(bank, 1, kCombiNumber), "1");
    // Each bank value is padded to width two, followed by 'a', and the entries are joined by
    // spaces; 100 needs three digits and just widens its own entry.
    EXPECT_EQ(combiCellText(bank, 1, kCombiBanks), " 3a 12a  0a  7a 100a  9a 10a  1a");
    EXPECT_EQ(combiCellText(bank, 1, kCombiBankA), "2");
    EXPECT_EQ(combiCellText(bank, 1, kCombiBankB), "5");
    EXPECT_EQ(combiCellText(bank, 0, kCombiBanks), " 0a  0a  0a  0a  0a  0a  0a  0a");
}
