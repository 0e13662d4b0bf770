// The rows of one list of a bank (its programs or its combiprograms) in the order
// the list shows them: bank order, or sorted by one column with the name breaking
// ties. The model does not own the bank; rebuild() re-reads it after every change.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listings/CellTexts.h"
#include "views/SortState.h"

namespace sondrel {
class Bank;
}

class BankTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit BankTableModel(QObject* parent = nullptr);

    // The list shows no rows until the next rebuild().
    void setBank(sondrel::Bank* bank);
    [[nodiscard]] sondrel::Bank* bank() const { return m_bank; }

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

    [[nodiscard]] virtual std::span<const sondrel::ColumnSpec> columnSpecs() const = 0;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The name column takes a new name: empty changes nothing; otherwise the first
    // 27 characters, '?' for any character outside Latin-1.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A name was stored through setData at this row.
    void nameEdited(int row);

protected:
    enum class SortKey { Name, Position, Number, Text };

    [[nodiscard]] virtual int recordCount() const = 0;
    [[nodiscard]] virtual std::string cellText(int position, int column) const = 0;
    [[nodiscard]] virtual std::string_view recordName(int position) const = 0;
    virtual void storeName(int position, std::string_view latin1) = 0;
    [[nodiscard]] virtual QIcon rowIcon(int position) const = 0;
    [[nodiscard]] virtual SortKey sortKey(int column) const = 0;
    // The key of a SortKey::Number column.
    [[nodiscard]] virtual std::int32_t numberKey(int position, int column) const;

private:
    void sortRows();

    sondrel::Bank* m_bank = nullptr;
    SortState m_sort;
    std::vector<int> m_order; // bank position of each row
    std::vector<int> m_rowOf; // row of each bank position
    QIcon m_upArrow;
    QIcon m_downArrow;
};

// A name typed by the user as the single-byte text a record stores.
std::string latin1Name(const QString& text);
