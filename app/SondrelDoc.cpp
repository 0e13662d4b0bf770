#include "app/SondrelDoc.h"

#include "app/ChildFrame.h"
#include "app/DocTemplate.h"
#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "app/View.h"
#include "model/Bank.h"

namespace {

void activateOrOpen(CSondrelDoc* document, CView* view, CDocTemplate* docTemplate)
{
    CSondrelApp* app = CSondrelApp::current();
    if (!app || !app->GetMainFrame()) {
        return;
    }
    CMainFrame* mainFrame = app->GetMainFrame();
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
    : m_pBank(std::make_unique<sondrel::Bank>(sondrel::kDocumentPrograms,
                                              sondrel::kDocumentCombis))
{
}

CSondrelDoc::~CSondrelDoc() = default;

void CSondrelDoc::Serialize(sondrel::Archive& archive)
{
    m_pBank->serialize(archive);
}

void CSondrelDoc::ShowProgramView()
{
    activateOrOpen(this, m_pProgramView, GetDocTemplate());
}

void CSondrelDoc::ShowCombiView()
{
    CSondrelApp* app = CSondrelApp::current();
    activateOrOpen(this, m_pCombiView, app ? app->m_pCombiTemplate.get() : nullptr);
}
