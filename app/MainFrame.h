// The main window of Sondrel: the actions, menus, accelerators and toolbar built
// from the command table, one status bar, and the menu of the active window's
// template (menu 128 while none is open), over the framework's MDI frame.
#pragma once

#include <array>

#include <QHash>
#include <QList>

#include "shell/LockKeys.h"
#include "shell/MDIFrameWnd.h"

class CSondrelApp;
class QAction;
class QLabel;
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

    // The text of a status bar pane (ID_INDICATOR_CAPS, _NUM, _SCRL).
    QString GetPaneText(int paneId) const;
    // Where the lock panes read the indicators from (readLockKeys unless replaced).
    void SetLockKeyReader(LockKeyReader reader);
    // Reads the indicators and shows them: a pane shows its name while its lock is
    // on and is blank otherwise, and when the platform does not tell.
    void UpdateLockPanes();

    QToolBar* m_wndToolBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;

public slots:
    // Also ticks View > Toolbar and View > Status Bar.
    void updateActions() override;
    // Shows the menu of the active window's template and the active document's title.
    void OnActiveFrameChanged() override;
    void OnUpdateFrameTitle() override;

protected:
    // Keeps the window's geometry, state and the two bars' visibility in the settings.
    void closeEvent(QCloseEvent* event) override;
    // The lock panes follow the lock keys and every activation of the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void restoreWindowPlacement();
    void saveWindowPlacement();
    void showMenu(int menuId);
    void updateRecentFileActions();
    void updateWindowMenu(QMenu* menu);
    void arrangeIcons();

    CSondrelApp* m_pApp;
    QHash<int, QList<QMenu*>> m_menus;
    int m_menuId = 0;
    QAction* m_pRecentPlaceholder = nullptr;
    QList<QAction*> m_windowActions;
    std::array<QLabel*, 3> m_lockPanes{};
    LockKeyReader m_readLockKeys = readLockKeys;
};
