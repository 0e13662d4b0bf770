// Where a list keeps its layout in the per-user settings (group "Settings"): its
// sort state and the width of each column, under names that differ per list.
#pragma once

#include <span>

#include "views/SortState.h"

struct ListSettingsNames {
    const char* sortColumn;
    const char* sortDescending; // named "…Ascending", yet 1 means largest first
    const char* columnWidth;    // with the column index for %1
};

inline constexpr ListSettingsNames kProgramListSettings{"SortOrder", "SortAscending", "Column %1"};
inline constexpr ListSettingsNames kCombiListSettings{"CombiSortOrder", "CombiSortAscending",
                                                      "CombiColumn %1"};

// Absent values: column -1, largest first.
SortState readSortState(const ListSettingsNames& names);
void writeSortState(const ListSettingsNames& names, SortState state);

// The stored width of a column (its low 16 bits, as a header takes it), or
// defaultWidth when none is stored. A stored 0 stays 0: the column is hidden.
int readColumnWidth(const ListSettingsNames& names, int column, int defaultWidth);
void writeColumnWidths(const ListSettingsNames& names, std::span<const int> widths);
