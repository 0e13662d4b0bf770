// A document template: which document class, which view class and which menu
// (resource id) make one kind of document window, and the document strings
// (untitled name, file filter, default extension).
#pragma once

#include <functional>

#include <QList>
#include <QString>

class CChildFrame;
class CDocument;
class CMDIFrameWnd;
class CView;

class CDocTemplate {
public:
    // Fields of the template string, separated by line feeds.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    using DocumentFactory = std::function<CDocument*()>;
    using ViewFactory = std::function<CView*(CDocument*)>;

    // makeDocument may be empty for a template that only opens windows on
    // documents made elsewhere.
    CDocTemplate(int resourceId, const QString& docStrings, DocumentFactory makeDocument,
                 ViewFactory makeView);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // The menu shown while a window of this template is active.
    int GetResourceId() const { return m_resourceId; }
    QString GetDocString(DocStringIndex index) const;

    // The main frame whose MDI area receives the windows.
    void SetMainFrame(CMDIFrameWnd* mainFrame) { m_pMainFrame = mainFrame; }
    // Null until set; dialogs about the template's documents open over it.
    CMDIFrameWnd* GetMainFrame() const { return m_pMainFrame; }

    // A new document (titled new1, new2, ...) in a new window; null when refused.
    CDocument* OpenNewDocument();
    // The file opened as a new document in a new window; null with *failure set
    // when it cannot be read.
    CDocument* OpenDocumentFile(const QString& path, QString* failure);

    // A window of this template's view on an existing document, in the main
    // frame's MDI area (maximised when the active window is).
    CChildFrame* CreateNewFrame(CDocument* document);
    // Shows the frame (and the main frame, the first time) and activates it, then
    // runs its view's initial update, so the view has its real size by then.
    void InitialUpdateFrame(CChildFrame* frame, bool makeVisible = true);

    // The open documents made by this template.
    const QList<CDocument*>& GetDocuments() const { return m_documents; }
    void RemoveDocument(CDocument* document);

private:
    CDocument* CreateNewDocument();

    int m_resourceId;
    QStringList m_docStrings;
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    CMDIFrameWnd* m_pMainFrame = nullptr;
    QList<CDocument*> m_documents;
    int m_untitledCount = 0;
};
