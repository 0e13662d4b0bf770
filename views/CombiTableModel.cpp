/*
 * Supplies the combiprogram rows to the shared BankTableModel. Each override reads or writes the
 * record at a position in the model's bank. The check-mark and blank icons are drawn once in the
 * constructor and reused for every row. sortKey tells the base which kind of key a column sorts
 * by, and numberKey supplies the group banks for the two numeric columns.
 */
#include "views/CombiTableModel.h"

#include "model/Bank.h"
#include "views/ListIcons.h"

using namespace sondrel;

CombiTableModel::CombiTableModel(QObject* parent)
    : BankTableModel(parent), m_usedIcon(::rowIcon(RowIcon::CheckMark)),
      m_blankIcon(::rowIcon(RowIcon::Blank))
{
}

std::span<const ColumnSpec> CombiTableModel::columnSpecs() const
{
    return kCombiColumns;
}

int CombiTableModel::recordCount() const
{
    return bank()->combiCount();
}

std::string CombiTableModel::cellText(int position, int column) const
{
    return combiCellText(*bank(), position, column);
}

std::string_view CombiTableModel::recordName(int position) const
{
    return bank()->combi(position).nameText();
}

void CombiTableModel::storeName(int position, std::string_view latin1)
{
    bank()->combi(position).setName(latin1);
}

QIcon CombiTableModel::rowIcon(int position) const
{
    // Any nonzero used value shows the check mark.
    return bank()->combi(position).used != 0 ? m_usedIcon : m_blankIcon;
}

BankTableModel::SortKey CombiTableModel::sortKey(int column) const
{
    switch (column) {
    case kCombiName:
        return SortKey::Name;
    case kCombiBanks:
        return SortKey::Text;
    case kCombiBankA:
    case kCombiBankB:
        return SortKey::Number;
    default:
        // Every other column, such as "#", keeps the records' position order.
        return SortKey::Position;
    }
}

std::int32_t CombiTableModel::numberKey(int position, int column) const
{
    const Combiprogram& c = bank()->combi(position);
    // Any column other than kCombiBankA reads group 1's bank.
    return column == kCombiBankA ? c.groups[0].bk : c.groups[1].bk;
}
