#include "views/SondrelView.h"

#include <QTreeView>
#include <QVBoxLayout>

#include "app/CommandIds.h"
#include "app/SondrelDoc.h"

CSondrelView::CSondrelView(CSondrelDoc* document)
    : CView(document), m_pList(new QTreeView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
}

CSondrelView::~CSondrelView()
{
    if (GetDocument()->m_pProgramView == this) {
        GetDocument()->m_pProgramView = nullptr;
    }
}

CSondrelDoc* CSondrelView::GetDocument() const
{
    return static_cast<CSondrelDoc*>(CView::GetDocument());
}

void CSondrelView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    GetDocument()->m_pProgramView = this;
}

bool CSondrelView::OnCmdMsg(int id)
{
    if (id == ID_VIEW_COMBIPROGRAMS) {
        GetDocument()->ShowCombiView();
        return true;
    }
    return false;
}

std::optional<bool> CSondrelView::OnUpdateCmdUI(int id)
{
    if (id == ID_VIEW_COMBIPROGRAMS) {
        return true;
    }
    return std::nullopt;
}
