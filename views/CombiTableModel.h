// The combiprogram list of a bank: name, "#", the eight banks as text and the
// bank of each group, with a check mark on the rows in use.
#pragma once

#include "views/BankTableModel.h"

class CombiTableModel : public BankTableModel {
    Q_OBJECT

public:
    explicit CombiTableModel(QObject* parent = nullptr);

    [[nodiscard]] std::span<const sondrel::ColumnSpec> columnSpecs() const override;

protected:
    [[nodiscard]] int recordCount() const override;
    [[nodiscard]] std::string cellText(int position, int column) const override;
    [[nodiscard]] std::string_view recordName(int position) const override;
    void storeName(int position, std::string_view latin1) override;
    [[nodiscard]] QIcon rowIcon(int position) const override;
    [[nodiscard]] SortKey sortKey(int column) const override;
    [[nodiscard]] std::int32_t numberKey(int position, int column) const override;

private:
    QIcon m_usedIcon;
    QIcon m_blankIcon;
};
