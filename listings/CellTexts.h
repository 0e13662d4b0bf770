// The columns of the program and combiprogram lists and the text of every cell,
// shared by the GUI's list views and the command-line tool's "list".
#pragma once

#include <array>
#include <string>

namespace sondrel {

class Bank;

enum class Alignment { Left, Right };

struct ColumnSpec {
    const char* heading;
    int widthPercent; // default width in percent of the view's client width
    Alignment alignment;
};

inline constexpr std::array<ColumnSpec, 6> kProgramColumns{{
    {"Name", 45, Alignment::Left},
    {"#", 5, Alignment::Right},
    {"Wavetable", 10, Alignment::Right},
    {"KbdMode", 10, Alignment::Right},
    {"Split", 10, Alignment::Right},
    {"TruePPG", 10, Alignment::Left},
}};

inline constexpr std::array<ColumnSpec, 5> kCombiColumns{{
    {"Name", 30, Alignment::Left},
    {"#", 5, Alignment::Right},
    {"Banks", 30, Alignment::Left},
    {"Bank A", 10, Alignment::Right},
    {"Bank B", 10, Alignment::Right},
}};

enum ProgramColumn : int {
    kProgramName,
    kProgramNumber,
    kProgramWavetable,
    kProgramKbdMode,
    kProgramSplit,
    kProgramTruePpg
};
enum CombiColumn : int { kCombiName, kCombiNumber, kCombiBanks, kCombiBankA, kCombiBankB };

// Cell text of program (resp. combiprogram) `position` in `column`; the name
// column gives the stored single-byte name. Empty for a column that does not exist.
std::string programCellText(const Bank& bank, int position, int column);
std::string combiCellText(const Bank& bank, int position, int column);

// The "Banks" text: the eight bank values as "%2da" separated by single spaces.
std::string combiBanksText(const Bank& bank, int position);

} // namespace sondrel
