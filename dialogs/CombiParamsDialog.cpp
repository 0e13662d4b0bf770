/*
 * Supplies the combiprogram kind to the shared parameters dialog and tells it which record is
 * shown.
 */
#include "dialogs/CombiParamsDialog.h"

#include "listings/CombiListing.h"
#include "model/Bank.h"

namespace {

// Holds the caption with its %1 slot for the number, the file-name prefix, the size in dialog
// units, and two lambdas for the listing and the stored name.
constexpr ParamsDialogKind kCombiParams{
    "Combiprogram %1 Parameters",
    "C",
    QSize(365, 91),
    [](const sondrel::Bank& bank, int position) {
        return sondrel::BuildCombiListing(bank, &bank.combi(position));
    },
    [](const sondrel::Bank& bank, int position) { return bank.combi(position).nameText(); },
};

} // namespace

CCombiParamsDialog::CCombiParamsDialog(QWidget* parent) : CParamsDialog(parent, kCombiParams) {}

int CCombiParamsDialog::recordNumber() const
{
    // Returns -1 when either the bank or the record is missing.
    return m_bank && m_record ? m_bank->positionOf(m_record) : -1;
}
