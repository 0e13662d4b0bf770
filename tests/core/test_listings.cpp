/*
 * Compares program and combiprogram listings with exact text: the documented examples from the
 * fixtures, a default bank, a Wave 2.V program, and cases with wide numbers, negative values,
 * quoted names and null input. Expected lines are built with crlf, so every line ends in CR LF.
 * Column behaviour at bank positions 99 and 100 is pinned by exact substrings.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "listings/CombiListing.h"
#include "listings/ProgramListing.h"
#include "model/Bank.h"
#include "tests/support/BankFixtures.h"

using namespace sondrel;
using namespace sondrel::fixtures;

namespace {

// Joins lines, each ending in CR LF.
std::string crlf(std::initializer_list<const char*> lines)
{
    // An empty entry becomes a blank line, and an empty list gives an empty string.
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace

TEST(ProgramListing, DocumentedExampleByteForByte)
{
    const Bank bank = listingExampleBank();
    const std::string listing = BuildProgramListing(bank, &bank.program(5));
    EXPECT_EQ(listing.size(), 624u);
    EXPECT_EQ(listing, kProgramListingExample);
}

TEST(ProgramListing, DefaultProgramZeroByteForByte)
{
    // A fresh 87-program bank lists program 0 named Basic, with default values for groups a and b
    // side by side. It reports version 2.3, while the 100-program bank below reports 2.2.
    const Bank bank(87, 20);
    EXPECT_EQ(
        BuildProgramListing(bank, &bank.program(0)),
        crlf({
            "PROG:0 \"Basic\"",
            "",
            "PROG:0  WAVETABLE: 0 DTF:0 KEYB-SPLIT: 0",
            "KEYB:0 TTUNE:440 CASS:0  PPG-WAVE 2.3 V6",
            "",
            "PROG:0   UW0 SW3 KW0 KF0 KL4 MW0 MF0 ML0    PROG:0   UW0 SW3 KW0 KF0 KL4 MW0 MF0 ML0",
            "GROUP:a  BD1 BI1 TW0 TF0 TL0 TM0 VF0 VL0    GROUP:b  BD1 BI1 TW0 TF0 TL0 TM0 VF0 VL0",
            "",
            "PROG:0   DETU:0 MO:1 MS:1 EO:0 ES:0 BI:1    PROG:0   DETU:0 MO:1 MS:1 EO:0 ES:0 BI:1",
            "GROUP:a  SEMIT:  12 12 12 12 12 12 12 12    GROUP:b  SEMIT:  12 12 12 12 12 12 12 12",
            "",
            "P:0   0  0 32   0 32  0  6  63   0  0  0    P:0   0  0 32   0 32  0  6  63   0  0  0",
            "GR:a  0 32 32   0 32 63  6  **   0 62 58    GR:b  0 32 32   0 32 63  6  **   0 62 58",
        }));
}

TEST(ProgramListing, Wave2VProgramListsGroupAOnly)
{
    Bank bank = listingExampleBank();
    Program& p = bank.program(5);
    // With the name cleared no name line is printed. The Wave 2.V flag limits every block to group
    // a and changes the version label to 2.V.
    p.isWave2V = true;
    p.setName("");
    EXPECT_EQ(BuildProgramListing(bank, &p), crlf({
                                                 "PROG:5  WAVETABLE: 1 DTF:0 KEYB-SPLIT: 0",
                                                 "KEYB:0 TTUNE:440 CASS:0  PPG-WAVE 2.V V1",
                                                 "",
                                                 "PROG:5   UW0 SW0 KW0 KF0 KL0 MW0 MF0 ML0",
                                                 "GROUP:a  BD0 BI0 TW0 TF0 TL0 TM0 VF0 VL0",
                                                 "",
                                                 "PROG:5   DETU:0 MO:0 MS:0 EO:0 ES:0 BI:0",
                                                 "GROUP:a  SEMIT:   0  0  0  0  0  0  0  0",
                                                 "",
                                                 "P:5  15 17  0   7  9 11 13   2   5  1 21",
                                                 "GR:a 16 18 20   8 10 12 14  **   3  6  4",
                                             }));
}

TEST(ProgramListing, LargeBankNumbersAndWideValues)
{
    Bank bank(100, 0);
    Program& p = bank.program(100 - 1);
    // The quotes inside the name are written as they are. A three-digit wavetable and a negative
    // split take up the space before their field, and tuning 7 prints as TTUNE:407. Group indices
    // 15 and 16 land in the first value column of the P: and GR: rows.
    p.setName("Say \"hi\"");
    p.global[kWavetable] = 123;
    p.global[kKeyboardSplit] = -5;
    p.global[kTuning] = 7;
    p.group[0][kUW] = 10;
    p.group[0][15] = 100;
    p.group[1][16] = -1;
    const std::string listing = BuildProgramListing(bank, &p);
    EXPECT_EQ(listing.substr(0, listing.find("\r\n\r\nPROG:99  UW")),
              crlf({"PROG:99 \"Say \"hi\"\"", "", "PROG:99 WAVETABLE:123 DTF:0 KEYB-SPLIT:-5"}) +
                  "KEYB:0 TTUNE:407 CASS:0  PPG-WAVE 2.2 V4");
    EXPECT_NE(listing.find("PROG:99  UW10 SW3"), std::string::npos);
    EXPECT_NE(listing.find("P:99 100  0 32"), std::string::npos);
    EXPECT_NE(listing.find("GR:b -1 32 32"), std::string::npos);

    // At position 100 the number uses up the separating space, so PROG:100 runs straight into
    // WAVETABLE. The right-hand P:100 column is still found after its four-space gap.
    bank.resize(101, 0);
    const std::string hundred = BuildProgramListing(bank, &bank.program(100));
    EXPECT_EQ(hundred.substr(0, 31), "PROG:100 \"Basic\"\r\n\r\nPROG:100WAV");
    EXPECT_NE(hundred.find("\r\nP:100 0  0 32"), std::string::npos);
    EXPECT_NE(hundred.find("    P:100 0  0 32"), std::string::npos);
}

TEST(ProgramListing, NullProgramGivesEmptyText)
{
    const Bank bank(1, 0);
    // Null input gives empty text for both listings instead of failing.
    EXPECT_EQ(BuildProgramListing(bank, nullptr), "");
    EXPECT_EQ(BuildCombiListing(bank, nullptr), "");
}

TEST(CombiListing, DocumentedExampleByteForByte)
{
    const Bank bank = listingExampleBank();
    const std::string listing = BuildCombiListing(bank, &bank.combi(3));
    EXPECT_EQ(listing.size(), 225u);
    EXPECT_EQ(listing, kCombiListingExample);
}

TEST(CombiListing, UnnamedZeroCombiAtPositionHundred)
{
    Bank bank(0, 101);
    Combiprogram& c = bank.combi(100);
    // kbm 0xFF is printed as KBM:127, and a bank entry of 100 widens its field. With no name, the
    // listing starts directly at the CP line and ends with a blank line.
    c.kbm = 0xFF;
    c.bank[7] = 100;
    EXPECT_EQ(BuildCombiListing(bank, &c),
              crlf({
                  "CP:100BK: 0a  0a  0a  0a  0a  0a  0a 100a",
                  "GR:a=BK:0 DET:0 KBM:127 SPL#1 KEY: 0 DTF:0    GR:b=BK:0 DET:0 KBM:127 SPL#1 "
                  "KEY: 0 DTF:0",
                  "MULTI:0   SPL: 0  0  0  0  0  0  0          MULTI:0   SPL: 0  0  0  0  0  0  0",
                  "",
              }));
    c.setName("X");
    // Once named, the quoted name follows CP:100 on its own line, then a blank line, before the CP
    // row.
    EXPECT_EQ(BuildCombiListing(bank, &c).substr(0, 14), "CP:100\"X\"\r\n\r\nC");
}
