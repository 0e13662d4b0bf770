/*
 * Binds the shared parameter dialog to programs: its caption, an empty file-name prefix, its size,
 * and the listing and name of the bank's program at the record's position.
 */
#include "dialogs/ProgramParamsDialog.h"

#include "listings/ProgramListing.h"
#include "model/Bank.h"

namespace {

constexpr ParamsDialogKind kProgramParams{
    "Program %1 Parameters",
    "",
    QSize(456, 199),
    [](const sondrel::Bank& bank, int position) {
        return sondrel::BuildProgramListing(bank, &bank.program(position));
    },
    [](const sondrel::Bank& bank, int position) { return bank.program(position).nameText(); },
};

} // namespace

CProgramParamsDialog::CProgramParamsDialog(QWidget* parent) : CParamsDialog(parent, kProgramParams)
{
}

int CProgramParamsDialog::recordNumber() const
{
    // -1 unless both the bank and the program are set; otherwise the program's position, looked up
    // afresh on each call.
    return m_bank && m_record ? m_bank->positionOf(m_record) : -1;
}
