// The document side of the document/view framework: a title, a path, the
// modified flag, the views that show it, and New / Open / Save / Save As / Close.
// The derived document stores its contents through Serialize.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "shell/CmdTarget.h"

namespace sondrel {
class Archive;
}

class CChildFrame;
class CDocTemplate;
class CView;
class QWidget;

class CDocument : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    CDocument();
    ~CDocument() override;

    // Writes the contents into a storing archive or reads them from a loading one;
    // reading raises sondrel::Failure.
    virtual void Serialize(sondrel::Archive& archive) = 0;

    virtual bool IsModified();
    virtual void SetModifiedFlag(bool modified = true);

    // A new document: nothing to read. Returns false to refuse the document.
    virtual bool OnNewDocument();
    // Reads the file; on failure returns false and sets *failure to a message that
    // names the file and the reason.
    virtual bool OnOpenDocument(const QString& path, QString* failure);
    // Writes the file atomically; on failure returns false and sets *failure.
    virtual bool OnSaveDocument(const QString& path, QString* failure);
    // Closes every window of the document; the document deletes itself afterwards.
    virtual void OnCloseDocument();

    // Asks whether to save a modified document (Yes / No / Cancel) and saves on Yes.
    // False when the user cancelled or the save failed: the document must stay open.
    virtual bool SaveModified();
    // Save (empty path: the document's own path) or Save As (askForPath), reporting
    // failures to the user. Returns whether the file was written.
    bool DoSave(bool askForPath);

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);
    // The file the document was read from or last saved to; empty for a new one.
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // The window that questions about the document open over: its template's main frame.
    QWidget* GetDialogParent() const;
    void SetDocTemplate(CDocTemplate* docTemplate) { m_pDocTemplate = docTemplate; }

    // True once the document is on its way out (File > Close, or its last view went).
    bool IsClosing() const { return m_closing; }

    QList<CChildFrame*> GetFrames() const;
    void AddView(CView* view);
    // Called by a view that goes away; the last view closes the document.
    void RemoveView(CView* view);

    // A window was added or removed: every window retitles itself ("new1:1", "new1:2").
    void UpdateFrameCounts() { emit titleChanged(); }

signals:
    // The title, path or modified flag changed: frames redraw their captions.
    void titleChanged();
    // Something a command's enabled state depends on changed.
    void commandStateChanged();
    // Save As (or a first Save) wrote the document under a new name.
    void savedAs(const QString& path);

private:
    QString m_title;
    QString m_pathName;
    bool m_modified = false;
    bool m_closing = false;
    CDocTemplate* m_pDocTemplate = nullptr;
    QList<CView*> m_views;
};
