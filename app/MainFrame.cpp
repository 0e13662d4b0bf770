#include "app/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/CommandTable.h"
#include "app/SondrelApp.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocTemplate.h"
#include "shell/Document.h"

namespace {

const QString kIdleText = QStringLiteral("Ready");
const QString kAppName = QStringLiteral("Sondrel");
// Window-list entries beyond this many get no mnemonic digit.
constexpr int kNumberedWindows = 9;

// A recent file as the File menu shows it: long paths keep their end, where the
// name is, and a '&' in a path is no mnemonic.
QString shownPath(const QString& path)
{
    constexpr qsizetype kMaxShown = 60;
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > kMaxShown) {
        shown = QStringLiteral("...") + shown.right(kMaxShown - 3);
    }
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString promptPart(const char* prompt, int part)
{
    return QString::fromLatin1(prompt).section(QLatin1Char('\n'), part, part);
}

} // namespace

CMainFrame::CMainFrame(CSondrelApp* application) : CMDIFrameWnd(application), m_pApp(application)
{
    setWindowTitle(kAppName);
    setWindowIcon(QIcon(QStringLiteral(":/icons/sondrel.png")));
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    showMenu(IDR_MAINFRAME);
    updateRecentFileActions();
    connect(m_pApp, &CSondrelApp::recentFilesChanged, this, &CMainFrame::updateRecentFileActions);
    resize(800, 600);

    const auto anyWindow = [this] { return !GetMdiArea()->subWindowList().isEmpty(); };
    AddCommands({
        {ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(m_wndToolBar->isHidden()); }, {}},
        {ID_VIEW_STATUS_BAR,
         [this] { m_wndStatusBar->setVisible(m_wndStatusBar->isHidden()); },
         {}},
        {ID_WINDOW_CASCADE, [this] { GetMdiArea()->cascadeSubWindows(); }, anyWindow},
        {ID_WINDOW_TILE_HORZ, [this] { GetMdiArea()->tileSubWindows(); }, anyWindow},
        {ID_WINDOW_ARRANGE, [this] { arrangeIcons(); }, anyWindow},
    });
    updateActions();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::createActions()
{
    for (const CommandSpec& command : commandTable()) {
        auto* action = new QAction(QString::fromLatin1(command.menuText), this);
        action->setStatusTip(promptPart(command.prompt, 0));
        action->setToolTip(promptPart(command.prompt, 1));
        AddCommandAction(command.id, action);
        // Shortcuts work whichever menu is shown.
        addAction(action);
    }
    for (const AcceleratorSpec& accelerator : acceleratorTable()) {
        QAction* action = GetAction(accelerator.id);
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(QString::fromLatin1(accelerator.keys)));
        action->setShortcuts(keys);
    }
    for (const StandardKeySpec& standard : standardKeyTable()) {
        QAction* action = GetAction(standard.id);
        QList<QKeySequence> keys = action->shortcuts();
        for (const QKeySequence& key : QKeySequence::keyBindings(standard.key)) {
            if (!keys.contains(key)) {
                keys.append(key);
            }
        }
        action->setShortcuts(keys);
    }
    // A menu shows only the keys its text names (Rename has F2 but shows none);
    // an empty shortcut column keeps Qt from adding the key itself.
    for (const CommandSpec& command : commandTable()) {
        QAction* action = GetAction(command.id);
        if (!action->shortcuts().isEmpty() && !action->text().contains(QLatin1Char('\t'))) {
            action->setText(action->text() + QLatin1Char('\t'));
        }
    }
    GetAction(ID_VIEW_TOOLBAR)->setCheckable(true);
    GetAction(ID_VIEW_STATUS_BAR)->setCheckable(true);

    for (int i = 0; i < kRecentFileCount; ++i) {
        auto* action = new QAction(this);
        action->setStatusTip(QStringLiteral("Open this document"));
        AddCommandAction(ID_FILE_MRU_FILE1 + i, action);
    }
    m_pRecentPlaceholder = new QAction(QStringLiteral("Recent File"), this);
    m_pRecentPlaceholder->setEnabled(false);
}

void CMainFrame::createMenus()
{
    for (const MenuSpec& menuBar : menuTable()) {
        QList<QMenu*>& menus = m_menus[menuBar.menuId];
        for (const PopupSpec& popup : menuBar.popups) {
            auto* menu = new QMenu(QString::fromLatin1(popup.title), this);
            for (const int item : popup.items) {
                if (item == kSeparator) {
                    menu->addSeparator();
                } else if (item == kRecentFiles) {
                    for (int i = 0; i < kRecentFileCount; ++i) {
                        menu->addAction(GetAction(ID_FILE_MRU_FILE1 + i));
                    }
                    menu->addAction(m_pRecentPlaceholder);
                } else {
                    menu->addAction(GetAction(item));
                }
            }
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateActions);
            if (popup.items.front() == ID_WINDOW_CASCADE) {
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateWindowMenu(menu); });
            }
            menus.append(menu);
        }
    }
}

void CMainFrame::createToolBar()
{
    m_wndToolBar = addToolBar(QStringLiteral("Toolbar"));
    m_wndToolBar->setObjectName(QStringLiteral("Toolbar"));
    m_wndToolBar->setIconSize(QSize(16, 15));
    for (const ToolButtonSpec& button : toolBarButtons()) {
        if (button.id == kSeparator) {
            m_wndToolBar->addSeparator();
            continue;
        }
        QAction* action = GetAction(button.id);
        action->setIcon(QIcon(QString::fromLatin1(button.icon)));
        // Menus show texts only, as the icons belong to the toolbar.
        action->setIconVisibleInMenu(false);
        m_wndToolBar->addAction(action);
    }
}

void CMainFrame::createStatusBar()
{
    m_wndStatusBar = statusBar();
    // A status tip that ends leaves an empty message: the idle text comes back.
    connect(m_wndStatusBar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty()) {
            m_wndStatusBar->showMessage(kIdleText);
        }
    });
    m_wndStatusBar->showMessage(kIdleText);
}

void CMainFrame::showMenu(int menuId)
{
    if (menuId == m_menuId) {
        return;
    }
    m_menuId = menuId;
    menuBar()->clear();
    for (QMenu* menu : m_menus.value(menuId)) {
        menuBar()->addMenu(menu);
    }
}

void CMainFrame::updateActions()
{
    CMDIFrameWnd::updateActions();
    GetAction(ID_VIEW_TOOLBAR)->setChecked(!m_wndToolBar->isHidden());
    GetAction(ID_VIEW_STATUS_BAR)->setChecked(!m_wndStatusBar->isHidden());
}

void CMainFrame::OnActiveFrameChanged()
{
    CChildFrame* frame = MDIGetActive();
    showMenu(frame ? frame->GetDocTemplate()->GetResourceId() : int{IDR_MAINFRAME});
    OnUpdateFrameTitle();
    updateActions();
}

void CMainFrame::OnUpdateFrameTitle()
{
    CChildFrame* frame = MDIGetActive();
    if (!frame) {
        setWindowTitle(kAppName);
        setWindowModified(false);
        return;
    }
    // The main title names the active document, "Sondrel - new1", whichever of its
    // windows is active. A maximised window's title goes into the main title the MDI
    // area's way, "Sondrel - [new1:2]", built on the title set here.
    setWindowTitle(frame->isMaximized()
                       ? kAppName
                       : kAppName + QStringLiteral(" - ") + frame->GetActiveDocument()->GetTitle() +
                             QStringLiteral("[*]"));
    setWindowModified(frame->GetActiveDocument()->IsModified());
}

void CMainFrame::updateRecentFileActions()
{
    const QStringList files = m_pApp->GetRecentFiles();
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* action = GetAction(ID_FILE_MRU_FILE1 + i);
        action->setVisible(i < files.size());
        if (i < files.size()) {
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shownPath(files.at(i))));
        }
    }
    m_pRecentPlaceholder->setVisible(files.isEmpty());
}

void CMainFrame::updateWindowMenu(QMenu* menu)
{
    qDeleteAll(m_windowActions);
    m_windowActions.clear();
    const QList<QMdiSubWindow*> windows = GetMdiArea()->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    m_windowActions.append(menu->addSeparator());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows.at(i);
        QString text = window->windowTitle().replace(QStringLiteral("[*]"),
                                                     window->isWindowModified() ? "*" : "");
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (i < kNumberedWindows) {
            text = QStringLiteral("&%1 %2").arg(i + 1).arg(text);
        }
        QAction* action = menu->addAction(text);
        // Only the active window carries a mark; the others show no empty box.
        const bool active = window == GetMdiArea()->currentSubWindow();
        action->setCheckable(active);
        action->setChecked(active);
        connect(action, &QAction::triggered, this, [this, window] {
            if (auto* frame = qobject_cast<CChildFrame*>(window)) {
                MDIActivate(frame);
            }
        });
        m_windowActions.append(action);
    }
}

void CMainFrame::arrangeIcons()
{
    // Minimised windows in a row along the bottom edge, left to right.
    int x = 0;
    const int bottom = GetMdiArea()->viewport()->height();
    for (QMdiSubWindow* window : GetMdiArea()->subWindowList()) {
        if (window->isMinimized()) {
            window->move(x, bottom - window->height());
            x += window->width();
        }
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_pApp->SaveAllModified()) {
        event->ignore();
        return;
    }
    m_pApp->CloseAllDocuments();
    QMainWindow::closeEvent(event);
}
