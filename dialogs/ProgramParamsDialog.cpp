#include "dialogs/ProgramParamsDialog.h"

#include "listings/ProgramListing.h"
#include "model/Bank.h"

namespace {

constexpr QSize kDialogUnits(456, 199);

} // namespace

CProgramParamsDialog::CProgramParamsDialog(QWidget* parent)
    : CListingDialog(parent, tr("Program %1 Parameters"), QStringLiteral(""), kDialogUnits)
{
}

int CProgramParamsDialog::recordNumber() const
{
    return m_bank && m_record ? m_bank->positionOf(m_record) : -1;
}

std::string CProgramParamsDialog::buildListing() const
{
    return m_bank && m_record ? sondrel::BuildProgramListing(*m_bank, m_record) : std::string();
}

std::string_view CProgramParamsDialog::recordName() const
{
    return m_record->nameText();
}
