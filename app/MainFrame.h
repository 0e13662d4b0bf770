// The main window: an MDI area for the document windows, one toolbar, one status
// bar, and the menu of the active window's template (menu 128 while none is open).
// It owns one QAction per command and routes every command: active view, its
// document, its document window, the main frame, the application.
#pragma once

#include <QHash>
#include <QMainWindow>

#include "app/CmdTarget.h"

class CChildFrame;
class CSondrelApp;
class QAction;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMainFrame(CSondrelApp* application);
    ~CMainFrame() override;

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
    // The menu resource shown now: 128, 129 or 133.
    int GetMenuId() const { return m_menuId; }
    // The pop-up menu at that position of the current menu bar, or null.
    QMenu* GetMenuAt(int position) const;

    // Routes the command; false when nobody handles it.
    bool RouteCommand(int id);
    // Whether the command is enabled: asks the targets in routing order.
    bool IsCommandEnabled(int id);

    // Shows the current menu bar's pop-up menu at that position at the mouse
    // position; a chosen command is routed as a menu command.
    void ShowEditMenuAtCursor(int position);

    bool OnCmdMsg(int id) override;
    std::optional<bool> OnUpdateCmdUI(int id) override;

    QToolBar* m_wndToolBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;

public slots:
    // Sets every action's enabled and checked state from the routing.
    void updateActions();
    // updateActions once the current event has been handled.
    void scheduleUpdateActions();
    // Shows the menu of the active window's template and the active document's title.
    void OnActiveFrameChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void showMenu(int menuId);
    void updateRecentFileActions();
    void updateWindowMenu(QMenu* menu);
    void updateTitle();
    void arrangeIcons();

    CSondrelApp* m_pApp;
    QMdiArea* m_pMdiArea = nullptr;
    QHash<int, QAction*> m_actions;
    QHash<int, QList<QMenu*>> m_menus;
    int m_menuId = 0;
    QAction* m_pRecentPlaceholder = nullptr;
    QList<QAction*> m_windowActions;
    bool m_updatePending = false;
};
