/*
 * Implements the combiprogram list as a CBankListView over kCombiRecords. It registers itself in
 * the document's m_pCombiView and switches to the document's program view when asked for the other
 * view.
 */
#include "views/CombiView.h"

#include "views/RecordKind.h"
#include "views/SondrelDoc.h"

CCombiView::CCombiView(CDocument* document) : CBankListView(document, kCombiRecords) {}

CCombiView::~CCombiView()
{
    // Unregistering here stops the document from keeping a pointer to a destroyed view.
    RegisterWithDocument(false);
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
