#include "views/SondrelView.h"

#include "dialogs/ProgramParamsDialog.h"
#include "model/Bank.h"
#include "shell/CommandIds.h"
#include "shell/UserPrompts.h"
#include "views/ProgramTableModel.h"
#include "views/SondrelDoc.h"

CSondrelView::CSondrelView(CDocument* document)
    : CBankListView(document, new ProgramTableModel,
                    {&kProgramListSettings, ID_EDIT_VIEW_PROGRAM, ID_VIEW_COMBIPROGRAMS,
                     ClipboardCommands::Kind::Programs})
{
}

CSondrelView::~CSondrelView()
{
    RegisterWithDocument(false);
}

sondrel::Program* CSondrelView::GetSingleSelection() const
{
    const int position = GetSingleSelectionPosition();
    return position >= 0 ? &GetBank().program(position) : nullptr;
}

void CSondrelView::GetSelectedRecords(std::vector<sondrel::Program*>& records) const
{
    records.clear();
    for (const int position : GetSelectedPositions()) {
        records.push_back(&GetBank().program(position));
    }
}

void CSondrelView::DeleteRecords(const std::vector<int>& positions)
{
    GetBank().deleteProgramsAt(positions);
}

void CSondrelView::ViewRecord(int position)
{
    CProgramParamsDialog dialog(this);
    dialog.m_record = &GetBank().program(position);
    dialog.m_bank = &GetBank();
    UserPrompts::instance().runModal(dialog);
}

void CSondrelView::ShowOtherView()
{
    GetDocument()->ShowCombiView();
}

void CSondrelView::RegisterWithDocument(bool registered)
{
    CSondrelDoc* document = GetDocument();
    if (registered) {
        document->m_pProgramView = this;
    } else if (document->m_pProgramView == this) {
        document->m_pProgramView = nullptr;
    }
}
