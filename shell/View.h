// A view: a widget that shows one document inside a document window (CChildFrame)
// and receives commands first while its window is active.
#pragma once

#include <QWidget>

#include "shell/CmdTarget.h"

class CChildFrame;
class CDocument;

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    // Registers with the document; the view goes away with its frame.
    explicit CView(CDocument* document);
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The document window holding the view (null before it is placed in one).
    CChildFrame* GetParentFrame() const;

    // Runs once when the window first shows; the default runs OnUpdate.
    virtual void OnInitialUpdate();
    // Shows the document afresh.
    virtual void OnUpdate();

    // Runs the command on this view after the current event has been handled,
    // as a posted command message would.
    void PostCommand(int id);

signals:
    // Something a command's enabled state depends on changed (selection, clipboard).
    void commandStateChanged();

private:
    CDocument* m_pDocument;
};
