/*
 * Links a widget to one document for its lifetime, finds its enclosing document window and defers
 * commands to itself.
 */
#include "shell/View.h"

#include <QTimer>

#include "shell/ChildFrame.h"
#include "shell/Document.h"

CView::CView(CDocument* document) : m_pDocument(document)
{
    m_pDocument->AddView(this);
}

CView::~CView()
{
    m_pDocument->RemoveView(this);
}

CChildFrame* CView::GetParentFrame() const
{
    // The nearest enclosing CChildFrame wins, however deeply the view is nested.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CChildFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate();
}

void CView::OnUpdate() {}

void CView::PostCommand(int id)
{
    // The timer's context drops the command if the view goes first; OnCmdMsg's result is ignored
    // and no other target is asked.
    QTimer::singleShot(0, this, [this, id] { OnCmdMsg(id); });
}
