// The rows of one list of a bank (its programs or its combiprograms, as the record
// kind says) in the order the list shows them: bank order, or sorted by one column
// with the name breaking ties. The model does not own the bank and never changes
// it; rebuild() re-reads it after every change.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QIcon>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "listings/CellTexts.h"
#include "views/CollationRanks.h"
#include "views/ListIcons.h"
#include "views/SortState.h"

struct RecordKind;

namespace sondrel {
class Bank;
}

class BankTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit BankTableModel(const RecordKind& kind, QObject* parent = nullptr);

    [[nodiscard]] const RecordKind& kind() const { return m_kind; }
    // The list shows no rows until the next rebuild().
    void setBank(const sondrel::Bank* bank);
    [[nodiscard]] const sondrel::Bank* bank() const { return m_bank; }

    // Re-reads every record of the bank and sorts them: one model reset.
    void rebuild();

    [[nodiscard]] SortState sortState() const { return m_sort; }
    // Takes the state and rebuilds.
    void setSortState(SortState state);
    // The header click: the same column again turns the direction round, another
    // column sorts by it smallest first.
    [[nodiscard]] SortState clickedSortState(int column) const;

    // The bank position shown at row, -1 outside the rows; and the row of a position.
    [[nodiscard]] int positionAt(int row) const;
    [[nodiscard]] int rowOf(int position) const;

    [[nodiscard]] std::span<const sondrel::ColumnSpec> columnSpecs() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The name column takes a new name: empty is refused; otherwise the first 27
    // characters, '?' for any character outside Latin-1, go out with renameRequested.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A name typed for the record at this position, shown at row; the model stores
    // nothing, its owner has the record renamed.
    void renameRequested(int row, int position, const QByteArray& latin1);

private:
    void sortRows();

    const RecordKind& m_kind;
    const sondrel::Bank* m_bank = nullptr;
    SortState m_sort;
    std::vector<int> m_order; // bank position of each row
    std::vector<int> m_rowOf; // row of each bank position
    // The collator's order of the names and of the texts of a text column, kept across
    // rebuilds so that a name is collated once, not at every sort.
    CollationRanks m_nameRanks;
    CollationRanks m_textRanks;
    std::array<QIcon, kRowIconCount> m_rowIcons;
    QIcon m_upArrow;
    QIcon m_downArrow;
};

// A name typed by the user as the single-byte text a record stores.
std::string latin1Name(const QString& text);
