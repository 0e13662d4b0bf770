// The parameters of one combiprogram as its listing, with Save... to a listing file.
#pragma once

#include "dialogs/ListingDialog.h"

namespace sondrel {
class Bank;
class Combiprogram;
} // namespace sondrel

class CCombiParamsDialog : public CListingDialog {
    Q_OBJECT

public:
    explicit CCombiParamsDialog(QWidget* parent);

    // The combiprogram shown (may be null) and the bank that holds it; not owned.
    const sondrel::Combiprogram* m_record = nullptr;
    const sondrel::Bank* m_bank = nullptr;

protected:
    [[nodiscard]] int recordNumber() const override;
    [[nodiscard]] std::string buildListing() const override;
    [[nodiscard]] std::string_view recordName() const override;
};
