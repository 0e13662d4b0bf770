/*
 * Shows a document's program records through the shared bank list view, registers itself as the
 * document's program view, and passes the switch command on to the combiprogram view.
 */
#include "views/SondrelView.h"

#include "views/RecordKind.h"
#include "views/SondrelDoc.h"

CSondrelView::CSondrelView(CDocument* document) : CBankListView(document, kProgramRecords) {}

CSondrelView::~CSondrelView()
{
    RegisterWithDocument(false);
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
