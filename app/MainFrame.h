// The main window of Sondrel: the actions, menus, accelerators and toolbar built
// from the command table, one status bar, and the menu of the active window's
// template (menu 128 while none is open), over the framework's MDI frame.
#pragma once

#include <QHash>
#include <QList>

#include "shell/MDIFrameWnd.h"

class CSondrelApp;
class QAction;
class QMenu;
class QStatusBar;
class QToolBar;

class CMainFrame : public CMDIFrameWnd {
    Q_OBJECT
public:
    explicit CMainFrame(CSondrelApp* application);
    ~CMainFrame() override;

    // The menu resource shown now: 128, 129 or 133.
    int GetMenuId() const { return m_menuId; }

    QToolBar* m_wndToolBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;

public slots:
    // Also ticks View > Toolbar and View > Status Bar.
    void updateActions() override;
    // Shows the menu of the active window's template and the active document's title.
    void OnActiveFrameChanged() override;
    void OnUpdateFrameTitle() override;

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
    void arrangeIcons();

    CSondrelApp* m_pApp;
    QHash<int, QList<QMenu*>> m_menus;
    int m_menuId = 0;
    QAction* m_pRecentPlaceholder = nullptr;
    QList<QAction*> m_windowActions;
};
