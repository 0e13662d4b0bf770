#include "dialogs/CombiParamsDialog.h"

#include "listings/CombiListing.h"
#include "model/Bank.h"

namespace {

constexpr QSize kDialogUnits(365, 91);

} // namespace

CCombiParamsDialog::CCombiParamsDialog(QWidget* parent)
    : CListingDialog(parent, tr("Combiprogram %1 Parameters"), QStringLiteral("C"), kDialogUnits)
{
}

int CCombiParamsDialog::recordNumber() const
{
    return m_bank && m_record ? m_bank->positionOf(m_record) : -1;
}

std::string CCombiParamsDialog::buildListing() const
{
    return m_bank && m_record ? sondrel::BuildCombiListing(*m_bank, m_record) : std::string();
}

std::string_view CCombiParamsDialog::recordName() const
{
    return m_record->nameText();
}
