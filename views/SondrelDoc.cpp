#include "views/SondrelDoc.h"

#include "files/BankStream.h"
#include "model/Bank.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocTemplate.h"
#include "shell/MDIFrameWnd.h"
#include "shell/View.h"
#include "views/BankFileCommands.h"

namespace {

void activateOrOpen(CSondrelDoc* document, CView* view, CDocTemplate* docTemplate)
{
    if (!docTemplate || !docTemplate->GetMainFrame()) {
        return;
    }
    if (view && view->GetParentFrame()) {
        docTemplate->GetMainFrame()->MDIActivate(view->GetParentFrame());
        return;
    }
    docTemplate->InitialUpdateFrame(docTemplate->CreateNewFrame(document));
}

} // namespace

CSondrelDoc::CSondrelDoc(CDocTemplate* combiTemplate)
    : m_pCombiTemplate(combiTemplate),
      m_pBank(std::make_unique<sondrel::Bank>(sondrel::kDocumentPrograms, sondrel::kDocumentCombis))
{
}

CSondrelDoc::~CSondrelDoc() = default;

void CSondrelDoc::Serialize(sondrel::Archive& archive)
{
    sondrel::serialize(*m_pBank, archive);
}

bool CSondrelDoc::OnCmdMsg(int id)
{
    switch (id) {
    case ID_FILE_IMPORT:
        OnFileImport();
        return true;
    case ID_FILE_EXPORT:
        OnFileExport();
        return true;
    default:
        return CDocument::OnCmdMsg(id);
    }
}

std::optional<bool> CSondrelDoc::OnUpdateCmdUI(int id)
{
    if (id == ID_FILE_IMPORT || id == ID_FILE_EXPORT) {
        return true;
    }
    return CDocument::OnUpdateCmdUI(id);
}

void CSondrelDoc::OnFileImport()
{
    ImportBankFile(*this);
}

void CSondrelDoc::OnFileExport()
{
    ExportBankFile(*this);
}

void CSondrelDoc::ShowProgramView()
{
    activateOrOpen(this, m_pProgramView, GetDocTemplate());
}

void CSondrelDoc::ShowCombiView()
{
    activateOrOpen(this, m_pCombiView, m_pCombiTemplate);
}
