#include "views/CombiView.h"

#include <QTreeView>
#include <QVBoxLayout>

#include "app/CommandIds.h"
#include "app/SondrelDoc.h"

CCombiView::CCombiView(CSondrelDoc* document)
    : CView(document), m_pList(new QTreeView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
}

CCombiView::~CCombiView()
{
    if (GetDocument()->m_pCombiView == this) {
        GetDocument()->m_pCombiView = nullptr;
    }
}

CSondrelDoc* CCombiView::GetDocument() const
{
    return static_cast<CSondrelDoc*>(CView::GetDocument());
}

void CCombiView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    GetDocument()->m_pCombiView = this;
}

bool CCombiView::OnCmdMsg(int id)
{
    if (id == ID_VIEW_PROGRAMS) {
        GetDocument()->ShowProgramView();
        return true;
    }
    return false;
}

std::optional<bool> CCombiView::OnUpdateCmdUI(int id)
{
    if (id == ID_VIEW_PROGRAMS) {
        return true;
    }
    return std::nullopt;
}
