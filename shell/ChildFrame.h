// A document window inside the main frame's MDI area: holds one view of one
// document and shows the document's title with the modified mark.
#pragma once

#include <QMdiSubWindow>

#include "shell/CmdTarget.h"

class CDocTemplate;
class CDocument;
class CMDIFrameWnd;
class CView;

class CChildFrame : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    // The frame takes the view as its widget and owns it.
    CChildFrame(CDocTemplate* docTemplate, CView* view);
    ~CChildFrame() override;

    CView* GetActiveView() const { return m_pView; }
    CDocument* GetActiveDocument() const;
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // The main frame whose MDI area holds the window; null outside one.
    CMDIFrameWnd* GetMDIFrame() const;

    // Sets the caption from the document's title ("new1", "new1:2" when the
    // document has several windows) with the modified mark.
    void OnUpdateFrameTitle();

protected:
    // Closing the last window of a modified document asks whether to save it.
    void closeEvent(QCloseEvent* event) override;

private:
    CDocTemplate* m_pDocTemplate;
    CView* m_pView;
};
