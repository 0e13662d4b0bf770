// The pictures of the two lists, drawn in code: the 16 x 16 row icons and the
// 11 x 6 sort arrows of the column headers.
#pragma once

#include <QIcon>

enum class RowIcon { PpgProgram, Wave2VProgram, CheckMark, Blank };
inline constexpr int kRowIconCount = 4;

QIcon rowIcon(RowIcon kind);
// Up-pointing: the column is sorted largest first; down-pointing: smallest first.
QIcon sortArrowIcon(bool pointsUp);
