// The program list of a bank: name, "#", wavetable, keyboard mode, split and
// TruePPG, with the PPG or Wave 2.V icon on each row.
#pragma once

#include "views/BankTableModel.h"

class ProgramTableModel : public BankTableModel {
    Q_OBJECT

public:
    explicit ProgramTableModel(QObject* parent = nullptr);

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
    QIcon m_ppgIcon;
    QIcon m_wave2VIcon;
};
