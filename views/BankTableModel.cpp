/*
 * Keeps the order in which a bank list shows its records: a map from rows to bank positions and
 * its inverse, both rebuilt by sortRows inside each model reset. data() and headerData() map a row
 * to its position and ask the record kind for the cell's text, name, icon and alignment.
 * setSortState and rebuild both reset the model, so an attached view loses its selection, and the
 * header arrows follow the sort state. Edits of the name column are not stored: they become
 * single-byte text and go out through renameRequested.
 */
#include "views/BankTableModel.h"

#include <algorithm>
#include <compare>
#include <numeric>

#include "model/Name.h"
#include "views/RecordKind.h"

namespace {

constexpr int kNameColumn = 0;

int sign(std::strong_ordering order)
{
    // Folds a three-way comparison into -1, 0 or 1, so the comparator can handle the key result
    // and the name tie-break as plain integers.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

std::string latin1Name(const QString& text)
{
    std::string name;
    // Works on code points, not UTF-16 units, so a character outside the basic plane becomes one
    // '?' rather than two; for example "é€" gives é's byte, then '?' because € lies above 0xFF.
    for (const char32_t c : text.toUcs4()) {
        // The check comes before the append, so the result never grows past kMaxNameLength
        // characters; longer input is cut off without notice.
        if (name.size() == sondrel::kMaxNameLength) {
            break;
        }
        name += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return name;
}

BankTableModel::BankTableModel(const RecordKind& kind, QObject* parent)
    : QAbstractTableModel(parent), m_kind(kind), m_upArrow(sortArrowIcon(true)),
      m_downArrow(sortArrowIcon(false))
{
    // The icons are made once, so data() hands out stored QIcons instead of building one for each
    // painted cell; data() indexes this array by the RowIcon that the record kind reports.
    for (int i = 0; i < kRowIconCount; ++i) {
        m_rowIcons[static_cast<std::size_t>(i)] = rowIcon(static_cast<RowIcon>(i));
    }
}

std::span<const sondrel::ColumnSpec> BankTableModel::columnSpecs() const
{
    return m_kind.columns;
}

void BankTableModel::setBank(const sondrel::Bank* bank)
{
    // Both maps are emptied inside the reset, so rowCount() is 0 and no row refers to the old bank
    // until rebuild() reads the new one.
    beginResetModel();
    m_bank = bank;
    m_order.clear();
    m_rowOf.clear();
    endResetModel();
}

void BankTableModel::rebuild()
{
    beginResetModel();
    sortRows();
    endResetModel();
}

void BankTableModel::setSortState(SortState state)
{
    // The comparison is made before the assignment. The header arrows need repainting only when
    // the column or direction changed, but the rows are re-sorted either way.
    const bool arrowsChange = state != m_sort;
    m_sort = state;
    rebuild();
    if (arrowsChange) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

SortState BankTableModel::clickedSortState(int column) const
{
    // For example, when the list is sorted by column 2 ascending, a click on 2 gives column 2
    // descending and a click on 3 gives column 3 ascending.
    if (column == m_sort.column) {
        return {column, !m_sort.descending};
    }
    return {column, false};
}

int BankTableModel::positionAt(int row) const
{
    // Rows outside the current order, including every row after setBank, give -1 instead of
    // reading past the vector.
    if (row < 0 || static_cast<std::size_t>(row) >= m_order.size()) {
        return -1;
    }
    return m_order[static_cast<std::size_t>(row)];
}

int BankTableModel::rowOf(int position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= m_rowOf.size()) {
        return -1;
    }
    return m_rowOf[static_cast<std::size_t>(position)];
}

// The rows in bank order, then, when a column is chosen, ordered by its key in the
// chosen direction; equal keys fall back to the name in the same direction, except
// in the "#" column, whose keys are never equal. A column the list does not have
// orders by position, so a stale stored column gives bank order or its reverse.
void BankTableModel::sortRows()
{
    // Without a bank there are no rows. iota starts from bank order, which stays as it is when no
    // column is chosen (a negative column).
    const int count = m_bank ? m_kind.count(*m_bank) : 0;
    m_order.resize(static_cast<std::size_t>(count));
    std::iota(m_order.begin(), m_order.end(), 0);
    const int column = m_sort.column;
    if (count > 0 && column >= 0) {
        const SortKey kind = column < columnCount() ? m_kind.sortKey(column) : SortKey::Position;
        if (kind == SortKey::Position) {
            if (m_sort.descending) {
                std::reverse(m_order.begin(), m_order.end());
            }
        } else {
            // Ranks in the collator's order, from keys made once per new name or text.
            const sondrel::Bank& bank = *m_bank;
            // Name ranks are needed for every key except Position: they break ties for Text and
            // Number and are the whole key for Name.
            std::vector<std::string_view> names(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                names[static_cast<std::size_t>(i)] = m_kind.name(bank, i);
            }
            std::vector<int> nameRanks;
            m_nameRanks.rank(names, nameRanks);
            std::vector<int> keys;
            if (kind == SortKey::Text) {
                // texts owns the strings while views only refers to them, so texts must stay alive
                // until rank() has finished.
                std::vector<std::string> texts(static_cast<std::size_t>(count));
                std::vector<std::string_view> views(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i) {
                    texts[static_cast<std::size_t>(i)] = m_kind.cellText(bank, i, column);
                    views[static_cast<std::size_t>(i)] = texts[static_cast<std::size_t>(i)];
                }
                m_textRanks.rank(views, keys);
            } else if (kind == SortKey::Number) {
                keys.reserve(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i) {
                    keys.push_back(m_kind.numberKey(bank, i, column));
                }
            }
            // For Name, k starts at 0, so only the name ranks decide. keys stays empty in that
            // case and is never read.
            const bool byName = kind == SortKey::Name;
            const bool descending = m_sort.descending;
            // Descending flips the comparison instead of reversing the result, so records equal in
            // both key and name stay in bank order in either direction, because stable_sort keeps
            // their order.
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                const auto ka = static_cast<std::size_t>(a);
                const auto kb = static_cast<std::size_t>(b);
                int k = byName ? 0 : sign(keys[ka] <=> keys[kb]);
                if (k == 0) {
                    k = sign(nameRanks[ka] <=> nameRanks[kb]);
                }
                return descending ? k > 0 : k < 0;
            });
        }
    }
    // Builds the inverse map: for order {2,0,1}, m_rowOf becomes {1,2,0}, so rowOf(2) is 0.
    m_rowOf.assign(m_order.size(), 0);
    for (std::size_t row = 0; row < m_order.size(); ++row) {
        m_rowOf[static_cast<std::size_t>(m_order[row])] = static_cast<int>(row);
    }
}

int BankTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int BankTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnSpecs().size());
}

namespace {

Qt::Alignment alignmentOf(const sondrel::ColumnSpec& column)
{
    return (column.alignment == sondrel::Alignment::Right ? Qt::AlignRight : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

} // namespace

QVariant BankTableModel::data(const QModelIndex& index, int role) const
{
    // Refuses indexes of another model or with a parent, so positionAt below gets a row in range,
    // and a bank is set whenever there are rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const int position = positionAt(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLatin1(m_kind.cellText(*m_bank, position, column));
    case Qt::EditRole:
        // The editor starts from the bare name rather than from the displayed cell text.
        return column == kNameColumn ? QVariant(QString::fromLatin1(m_kind.name(*m_bank, position)))
                                     : QVariant();
    case Qt::DecorationRole:
        return column == kNameColumn
                   ? QVariant(m_rowIcons[static_cast<std::size_t>(m_kind.icon(*m_bank, position))])
                   : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(columnSpecs()[static_cast<std::size_t>(column)]));
    default:
        return {};
    }
}

QVariant BankTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range get the base class defaults.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const sondrel::ColumnSpec& column = columnSpecs()[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLatin1(column.heading);
    case Qt::DecorationRole:
        if (section == m_sort.column) {
            return m_sort.descending ? m_upArrow : m_downArrow;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(column));
    default:
        return {};
    }
}

Qt::ItemFlags BankTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid()) {
        // The list drags the selected rows' records itself (views/BankTreeView.h).
        result |= Qt::ItemIsDragEnabled;
    }
    // Only the name column is editable, matching setData, which refuses every other column.
    if (index.isValid() && index.column() == kNameColumn) {
        result |= Qt::ItemIsEditable;
    }
    return result;
}

bool BankTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The row check turns away an index left over from before a reset.
    if (role != Qt::EditRole || !index.isValid() || index.column() != kNameColumn ||
        index.row() >= rowCount()) {
        return false;
    }
    const QString text = value.toString();
    // An empty name is refused before anything is emitted, so the old name stays.
    if (text.isEmpty()) {
        return false;
    }
    // Returning true tells the view the edit was taken, although nothing changed here; the row
    // shows the new name once the bank has changed and the model has been rebuilt.
    emit renameRequested(index.row(), positionAt(index.row()),
                         QByteArray::fromStdString(latin1Name(text)));
    return true;
}
