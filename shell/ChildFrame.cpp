/*
 * Wraps one view in an MDI subwindow that deletes itself when closed and keeps its caption in step
 * with the view's document through the titleChanged signal. Closing asks the document to save only
 * when this is its last window and the document is not already closing.
 */
#include "shell/ChildFrame.h"

#include <QCloseEvent>
#include <QIcon>

#include "shell/DocTemplate.h"
#include "shell/Document.h"
#include "shell/View.h"

CChildFrame::CChildFrame(CDocTemplate* docTemplate, CView* view)
    : m_pDocTemplate(docTemplate), m_pView(view)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/icons/sondrel.png")));
    setWidget(view);
    CDocument* document = view->GetDocument();
    // Every frame of the document listens, so one emit renumbers all of their captions.
    connect(document, &CDocument::titleChanged, this, &CChildFrame::OnUpdateFrameTitle);
}

CChildFrame::~CChildFrame()
{
    // The view leaves its document while this frame is still whole: the document
    // retitles its remaining windows then, or closes.
    GetActiveDocument()->disconnect(this);
    delete m_pView;
}

CDocument* CChildFrame::GetActiveDocument() const
{
    return m_pView->GetDocument();
}

CMDIFrameWnd* CChildFrame::GetMDIFrame() const
{
    return m_pDocTemplate ? m_pDocTemplate->GetMainFrame() : nullptr;
}

void CChildFrame::OnUpdateFrameTitle()
{
    CDocument* document = GetActiveDocument();
    QString title = document->GetTitle();
    const QList<CChildFrame*> frames = document->GetFrames();
    if (frames.size() > 1) {
        // Numbers follow the document's frame order: the second of three frames of new1 reads
        // new1:2.
        title += QStringLiteral(":%1").arg(frames.indexOf(this) + 1);
    }
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(document->IsModified());
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    CDocument* document = GetActiveDocument();
    const bool lastWindow = document->GetFrames().size() == 1;
    if (lastWindow && !document->IsClosing() && !document->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
