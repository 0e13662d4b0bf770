/*
 * Routes the document's import and export commands to the bank-file helpers, serializes the bank,
 * and brings up the program-list or combiprogram-list window for the document. ShowProgramView and
 * ShowCombiView share one helper: it activates the view's frame when the view has one, and
 * otherwise builds a new frame from the matching template. The program list uses the document's
 * own template. The combiprogram list uses the application's unregistered template.
 */
#include "app/SondrelDoc.h"

#include "app/ChildFrame.h"
#include "app/CommandIds.h"
#include "app/DocTemplate.h"
#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "app/View.h"
#include "files/BankStream.h"
#include "model/Bank.h"
#include "views/BankFileCommands.h"

namespace {

// Does nothing when there is no application, no main frame, or (for a view without a frame) no
// template to open one with.
void activateOrOpen(CSondrelDoc* document, CView* view, CDocTemplate* docTemplate)
{
    CSondrelApp* app = CSondrelApp::current();
    if (!app || !app->GetMainFrame()) {
        return;
    }
    CMainFrame* mainFrame = app->GetMainFrame();
    // A view that already sits in a frame is only brought to the front, so each view gets at most
    // one window from here.
    if (view && view->GetParentFrame()) {
        mainFrame->MDIActivate(view->GetParentFrame());
        return;
    }
    if (!docTemplate) {
        return;
    }
    docTemplate->InitialUpdateFrame(docTemplate->CreateNewFrame(document));
}

} // namespace

CSondrelDoc::CSondrelDoc()
    : m_pBank(std::make_unique<sondrel::Bank>(sondrel::kDocumentPrograms, sondrel::kDocumentCombis))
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
    // Import and export stay enabled for every document. Other command ids fall through to the
    // base class.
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
    CSondrelApp* app = CSondrelApp::current();
    // The combi template belongs to the application. Without an application this passes null, and
    // a view without a frame then opens nothing.
    activateOrOpen(this, m_pCombiView, app ? app->m_pCombiTemplate.get() : nullptr);
}
