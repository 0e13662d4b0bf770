// The parameters of one program as its listing, with Save... to a listing file.
#pragma once

#include "dialogs/ListingDialog.h"

namespace sondrel {
class Bank;
class Program;
} // namespace sondrel

class CProgramParamsDialog : public CListingDialog {
    Q_OBJECT

public:
    explicit CProgramParamsDialog(QWidget* parent);

    // The program shown (may be null) and the bank that holds it; not owned.
    const sondrel::Program* m_record = nullptr;
    const sondrel::Bank* m_bank = nullptr;

protected:
    [[nodiscard]] int recordNumber() const override;
    [[nodiscard]] std::string buildListing() const override;
    [[nodiscard]] std::string_view recordName() const override;
};
