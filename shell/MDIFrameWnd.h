// The main window of a multiple-document program: an MDI area for the document
// windows, one QAction per command id, the printer the views print on, and the
// routing of every command: active view, its document, its document window, the
// main frame, the application.
#pragma once

#include <memory>

#include <QHash>
#include <QMainWindow>

#include "shell/CmdTarget.h"

class CChildFrame;
class QAction;
class QMdiArea;
class QMenu;
class QPrinter;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    // application: the last target of the routing (not owned).
    explicit CMDIFrameWnd(CCmdTarget* application);
    ~CMDIFrameWnd() override;

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    // The active document window, or null when none is open.
    CChildFrame* MDIGetActive() const;
    // Puts a new document window into the MDI area.
    void AddFrame(CChildFrame* frame);
    void MDIActivate(CChildFrame* frame);
    // Gives a new window most of the MDI area, cascaded below the windows before it.
    void PlaceNewFrame(CChildFrame* frame);

    // The action of a command id (null for an unknown id).
    QAction* GetAction(int id) const { return m_actions.value(id); }

    // Routes the command; false when nobody handles it.
    bool RouteCommand(int id);
    // Whether the command is enabled: asks the targets in routing order.
    bool IsCommandEnabled(int id);

    // The pop-up menu at that position (from 0) of the current menu bar, or null.
    QMenu* GetMenuAt(int position) const;
    // Shows that pop-up menu at the mouse position; a chosen command is routed as a
    // menu command.
    void ShowEditMenuAtCursor(int position);

    // The printer that Print Setup configures and the views print on.
    QPrinter& GetPrinter();

public slots:
    // Sets every action's enabled state from the routing.
    virtual void updateActions();
    // updateActions once the current event has been handled.
    void scheduleUpdateActions();
    // Another document window became active, or none is.
    virtual void OnActiveFrameChanged();
    // The active document's title or modified flag may have changed.
    virtual void OnUpdateFrameTitle();

protected:
    // The action runs the command through the routing and takes part in updateActions.
    void AddCommandAction(int id, QAction* action);

private:
    CCmdTarget* m_pApplication;
    QMdiArea* m_pMdiArea;
    QHash<int, QAction*> m_actions;
    std::unique_ptr<QPrinter> m_pPrinter;
    bool m_updatePending = false;
};
