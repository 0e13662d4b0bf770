/*
 * Adapts the program records of the model's bank to the BankTableModel hooks: each override reads
 * or writes bank() at a position, and cell texts come from the shared programCellText. The two
 * icons are built once in the constructor and returned per row. Sorting is split in two: sortKey
 * picks the kind of key for a column, and numberKey supplies the value only for the Number
 * columns.
 */
#include "views/ProgramTableModel.h"

#include "model/Bank.h"
#include "views/ListIcons.h"

using namespace sondrel;

ProgramTableModel::ProgramTableModel(QObject* parent)
    : BankTableModel(parent), m_ppgIcon(::rowIcon(RowIcon::PpgProgram)),
      m_wave2VIcon(::rowIcon(RowIcon::Wave2VProgram))
{
}

std::span<const ColumnSpec> ProgramTableModel::columnSpecs() const
{
    return kProgramColumns;
}

int ProgramTableModel::recordCount() const
{
    return bank()->programCount();
}

std::string ProgramTableModel::cellText(int position, int column) const
{
    return programCellText(*bank(), position, column);
}

std::string_view ProgramTableModel::recordName(int position) const
{
    return bank()->program(position).nameText();
}

void ProgramTableModel::storeName(int position, std::string_view latin1)
{
    bank()->program(position).setName(latin1);
}

QIcon ProgramTableModel::rowIcon(int position) const
{
    return bank()->program(position).isWave2V ? m_wave2VIcon : m_ppgIcon;
}

BankTableModel::SortKey ProgramTableModel::sortKey(int column) const
{
    switch (column) {
    case kProgramName:
        return SortKey::Name;
    case kProgramWavetable:
    case kProgramKbdMode:
    case kProgramSplit:
    case kProgramTruePpg:
        return SortKey::Number;
    default:
        // Any other column sorts by bank position.
        return SortKey::Position;
    }
}

// The split key is the stored value also for Wave 2.V programs, which show "--".
std::int32_t ProgramTableModel::numberKey(int position, int column) const
{
    const Program& p = bank()->program(position);
    switch (column) {
    case kProgramWavetable:
        return p.global[kWavetable];
    case kProgramKbdMode:
        return p.global[kKeyboardMode];
    case kProgramSplit:
        return p.global[kKeyboardSplit];
    case kProgramTruePpg:
        // Any nonzero TruePPG value counts as 1, so all set programs sort together.
        return p.global[kTruePpg] != 0 ? 1 : 0;
    default:
        return 0;
    }
}
