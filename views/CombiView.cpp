#include "views/CombiView.h"

#include "dialogs/CombiParamsDialog.h"
#include "model/Bank.h"
#include "shell/CommandIds.h"
#include "shell/UserPrompts.h"
#include "views/CombiTableModel.h"
#include "views/SondrelDoc.h"

CCombiView::CCombiView(CDocument* document)
    : CBankListView(document, new CombiTableModel,
                    {&kCombiListSettings, ID_EDIT_VIEW_COMBI, ID_VIEW_PROGRAMS,
                     ClipboardCommands::Kind::Combis})
{
}

CCombiView::~CCombiView()
{
    RegisterWithDocument(false);
}

sondrel::Combiprogram* CCombiView::GetSingleSelection() const
{
    const int position = GetSingleSelectionPosition();
    return position >= 0 ? &GetBank().combi(position) : nullptr;
}

void CCombiView::GetSelectedRecords(std::vector<sondrel::Combiprogram*>& records) const
{
    records.clear();
    for (const int position : GetSelectedPositions()) {
        records.push_back(&GetBank().combi(position));
    }
}

void CCombiView::DeleteRecords(const std::vector<int>& positions)
{
    GetBank().deleteCombisAt(positions);
}

void CCombiView::ViewRecord(int position)
{
    CCombiParamsDialog dialog(this);
    dialog.m_record = &GetBank().combi(position);
    dialog.m_bank = &GetBank();
    UserPrompts::instance().runModal(dialog);
}

void CCombiView::ShowOtherView()
{
    GetDocument()->ShowProgramView();
}

void CCombiView::RegisterWithDocument(bool registered)
{
    CSondrelDoc* document = GetDocument();
    if (registered) {
        document->m_pCombiView = this;
    } else if (document->m_pCombiView == this) {
        document->m_pCombiView = nullptr;
    }
}
