/*
 * Builds documents from the factories, registers them in the template's list and gives each one a
 * child frame in the main frame's MDI area. Opening runs in this order: create, then OnNewDocument
 * or OnOpenDocument, then list registration, frame creation and the initial update. A refused
 * document is deleted before it gets a frame.
 */
#include "shell/DocTemplate.h"

#include "shell/ChildFrame.h"
#include "shell/Document.h"
#include "shell/MDIFrameWnd.h"
#include "shell/View.h"

CDocTemplate::CDocTemplate(int resourceId, const QString& docStrings, DocumentFactory makeDocument,
                           ViewFactory makeView)
    : m_resourceId(resourceId), m_docStrings(docStrings.split(QLatin1Char('\n'))),
      m_makeDocument(std::move(makeDocument)), m_makeView(std::move(makeView))
{
}

CDocTemplate::~CDocTemplate() = default;

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    // An index past the last line-feed-separated field gives an empty string.
    return m_docStrings.value(index);
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_makeDocument) {
        return nullptr;
    }
    CDocument* document = m_makeDocument();
    document->SetDocTemplate(this);
    return document;
}

CDocument* CDocTemplate::OpenNewDocument()
{
    CDocument* document = CreateNewDocument();
    if (!document) {
        return nullptr;
    }
    if (!document->OnNewDocument()) {
        delete document;
        return nullptr;
    }
    // The counter grows only for accepted documents and never goes back: with docName "new", the
    // first two give new1 and new2, even if new1 has closed since.
    document->SetTitle(GetDocString(docName) + QString::number(++m_untitledCount));
    m_documents.append(document);
    InitialUpdateFrame(CreateNewFrame(document));
    return document;
}

CDocument* CDocTemplate::OpenDocumentFile(const QString& path, QString* failure)
{
    CDocument* document = CreateNewDocument();
    if (!document) {
        return nullptr;
    }
    if (!document->OnOpenDocument(path, failure)) {
        delete document;
        return nullptr;
    }
    m_documents.append(document);
    InitialUpdateFrame(CreateNewFrame(document));
    return document;
}

CChildFrame* CDocTemplate::CreateNewFrame(CDocument* document)
{
    auto* frame = new CChildFrame(this, m_makeView(document));
    if (m_pMainFrame) {
        m_pMainFrame->AddFrame(frame);
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CChildFrame* frame, bool makeVisible)
{
    // Emitting the title change now gives every frame of the document, this one included, its
    // numbered caption before it is shown.
    frame->GetActiveDocument()->UpdateFrameCounts();
    if (makeVisible) {
        if (m_pMainFrame && !m_pMainFrame->isVisible()) {
            m_pMainFrame->show();
        }
        if (m_pMainFrame) {
            m_pMainFrame->PlaceNewFrame(frame);
        }
        frame->show();
        if (m_pMainFrame) {
            m_pMainFrame->MDIActivate(frame);
        }
    }
    frame->GetActiveView()->OnInitialUpdate();
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    m_documents.removeOne(document);
}
