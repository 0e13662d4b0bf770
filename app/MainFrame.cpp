#include "app/MainFrame.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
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

// A recent file as the File menu shows it: the whole file name, with its folder
// shortened in the middle ("/home/.../banks/Factory.sdr") to keep the entry within
// kMaxShown characters, or the name alone where even that is too long. A '&' in a
// path is no mnemonic.
QString shortenedPath(const QString& path)
{
    constexpr qsizetype kMaxShown = 40;
    const QString full = QDir::toNativeSeparators(path);
    QString shown = full;
    if (full.size() > kMaxShown) {
        const QString separator = QDir::separator();
        QStringList folders = full.split(separator);
        const QString name = folders.takeLast();
        // The folder's start: the root and the first folder below it.
        qsizetype kept = folders.size() > 1 && folders.constFirst().isEmpty() ? 2 : 1;
        kept = std::min(kept, folders.size());
        const QString head =
            folders.mid(0, kept).join(separator) + separator + QStringLiteral("...");
        QString tail = separator + name;
        for (qsizetype i = folders.size() - 1; i >= kept; --i) {
            const QString longer = separator + folders.at(i) + tail;
            if (head.size() + longer.size() > kMaxShown) {
                break;
            }
            tail = longer;
        }
        shown = head.size() + tail.size() <= kMaxShown ? head + tail : name;
    }
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The lock panes, left to right: id, name, and the lock each one shows.
struct LockPane {
    int id;
    const char* name;
    bool LockKeyState::*lock;
};
constexpr std::array<LockPane, 3> kLockPanes{{
    {ID_INDICATOR_CAPS, "CAP", &LockKeyState::caps},
    {ID_INDICATOR_NUM, "NUM", &LockKeyState::num},
    {ID_INDICATOR_SCRL, "SCRL", &LockKeyState::scroll},
}};

// The main window's section of the settings, beside the lists' "Settings".
struct WindowGroup {
    QSettings settings{QStringLiteral("Tolm"), QStringLiteral("Sondrel")};
    WindowGroup() { settings.beginGroup(QStringLiteral("Window")); }
};
const QString kGeometryKey = QStringLiteral("Geometry");
const QString kStateKey = QStringLiteral("State");
const QString kToolbarKey = QStringLiteral("Toolbar");
const QString kStatusBarKey = QStringLiteral("StatusBar");
const QSize kDefaultSize(800, 600);

// The window moved and, if need be, shrunk to lie inside the area.
QRect fittedInto(const QRect& window, const QRect& area)
{
    QRect fitted(window.topLeft(), window.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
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
    restoreWindowPlacement();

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
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::restoreWindowPlacement()
{
    const WindowGroup group;
    if (!restoreGeometry(group.settings.value(kGeometryKey).toByteArray())) {
        resize(kDefaultSize);
    }
    restoreState(group.settings.value(kStateKey).toByteArray());
    m_wndToolBar->setVisible(group.settings.value(kToolbarKey, true).toBool());
    m_wndStatusBar->setVisible(group.settings.value(kStatusBarKey, true).toBool());
    // A window from a larger screen, or the default one on a small or scaled screen,
    // is kept whole on this one.
    if (!isMaximized() && !isFullScreen() && screen() != nullptr) {
        // The window's frame counts where the platform knows it before showing.
        create();
        const QRect frame = frameGeometry();
        const QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                               frame.right() - geometry().right(),
                               frame.bottom() - geometry().bottom());
        const QRect fitted =
            fittedInto(frame, screen()->availableGeometry()).marginsRemoved(margins);
        if (fitted != geometry()) {
            setGeometry(fitted);
        }
    }
}

void CMainFrame::saveWindowPlacement()
{
    WindowGroup group;
    group.settings.setValue(kGeometryKey, saveGeometry());
    group.settings.setValue(kStateKey, saveState());
    group.settings.setValue(kToolbarKey, !m_wndToolBar->isHidden());
    group.settings.setValue(kStatusBarKey, !m_wndStatusBar->isHidden());
}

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
        AddCommandAction(ID_FILE_MRU_FILE1 + i, new QAction(this));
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
    // Each lock pane keeps the width of its name, so the panes stay put as they blank.
    for (std::size_t i = 0; i < kLockPanes.size(); ++i) {
        auto* pane = new QLabel(m_wndStatusBar);
        const QString name = QString::fromLatin1(kLockPanes[i].name);
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(name) +
                              2 * pane->fontMetrics().averageCharWidth());
        m_wndStatusBar->addPermanentWidget(pane);
        m_lockPanes[i] = pane;
    }
    UpdateLockPanes();
}

QString CMainFrame::GetPaneText(int paneId) const
{
    for (std::size_t i = 0; i < kLockPanes.size(); ++i) {
        if (kLockPanes[i].id == paneId) {
            return m_lockPanes[i]->text();
        }
    }
    return {};
}

void CMainFrame::SetLockKeyReader(LockKeyReader reader)
{
    m_readLockKeys = std::move(reader);
    UpdateLockPanes();
}

void CMainFrame::UpdateLockPanes()
{
    const std::optional<LockKeyState> state = m_readLockKeys();
    for (std::size_t i = 0; i < kLockPanes.size(); ++i) {
        const bool lit = state && (*state).*kLockPanes[i].lock;
        m_lockPanes[i]->setText(lit ? QString::fromLatin1(kLockPanes[i].name) : QString());
    }
}

// A lock toggles on the key's press or on its release (switching off), and may have
// changed while another window had the keyboard.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            UpdateLockPanes();
            break;
        default:
            break;
        }
        break;
    case QEvent::WindowActivate:
        if (watched == this) {
            UpdateLockPanes();
        }
        break;
    default:
        break;
    }
    return CMDIFrameWnd::eventFilter(watched, event);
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
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shortenedPath(files.at(i))));
            action->setStatusTip(QDir::toNativeSeparators(files.at(i)));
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
    saveWindowPlacement();
    m_pApp->CloseAllDocuments();
    QMainWindow::closeEvent(event);
}
