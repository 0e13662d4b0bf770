/*
 * Hosts the document windows in a QMdiArea and routes every command id through a fixed chain of
 * targets. An action registered with AddCommandAction sends its id to RouteCommand, which offers
 * it to the active view, that view's document, the child frame, this frame and then the
 * application, stopping at the first that handles it. IsCommandEnabled asks the same chain, and
 * updateActions applies its answers to every registered action. AddFrame wires each window's view
 * and document signals to scheduleUpdateActions, which folds many of them into one deferred
 * update.
 */
#include "shell/MDIFrameWnd.h"

#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStyle>
#include <QTimer>

#include "shell/ChildFrame.h"
#include "shell/Document.h"
#include "shell/View.h"

CMDIFrameWnd::CMDIFrameWnd(CCmdTarget* application)
    : m_pApplication(application), m_pMdiArea(new QMdiArea(this))
{
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMDIFrameWnd::OnActiveFrameChanged);
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // The MDI area reports activations while it is torn down.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
}

CChildFrame* CMDIFrameWnd::MDIGetActive() const
{
    // Null when no sub-window is current, or when the current one is not a CChildFrame.
    return qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow());
}

void CMDIFrameWnd::AddFrame(CChildFrame* frame)
{
    m_pMdiArea->addSubWindow(frame);
    connect(frame->GetActiveView(), &CView::commandStateChanged, this,
            &CMDIFrameWnd::scheduleUpdateActions);
    CDocument* document = frame->GetActiveDocument();
    // UniqueConnection: a document shown in several windows is connected only once, however many
    // of its frames are added.
    connect(document, &CDocument::commandStateChanged, this, &CMDIFrameWnd::scheduleUpdateActions,
            Qt::UniqueConnection);
    connect(document, &CDocument::titleChanged, this, &CMDIFrameWnd::OnUpdateFrameTitle,
            Qt::UniqueConnection);
    // Queued, so the title slot runs after the state change has been handled rather than inside
    // it.
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &CMDIFrameWnd::OnUpdateFrameTitle,
            Qt::QueuedConnection);
    // A closed window changes the active one only when it was active.
    connect(frame, &QObject::destroyed, this, &CMDIFrameWnd::OnActiveFrameChanged,
            Qt::QueuedConnection);
}

void CMDIFrameWnd::MDIActivate(CChildFrame* frame)
{
    if (frame->isMinimized()) {
        frame->showNormal();
    }
    m_pMdiArea->setActiveSubWindow(frame);
    // Called directly as well: re-activating the window that is already active emits no
    // subWindowActivated, yet the actions still get refreshed.
    OnActiveFrameChanged();
}

void CMDIFrameWnd::PlaceNewFrame(CChildFrame* frame)
{
    if (frame->isMaximized()) {
        return;
    }
    const QSize area = m_pMdiArea->viewport()->size();
    const QSize size = area * 3 / 4;
    const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    const int room = std::min(area.width() - size.width(), area.height() - size.height());
    // Example: an 800x600 viewport gives 600x450 windows; with a 30-pixel title bar, room =
    // min(200, 150) = 150 and places = 150 / 30 + 1 = 6, so windows cascade at 0, 30, ... 150 and
    // the seventh starts at 0 again. The max calls keep places at least 1 and avoid dividing by a
    // zero step.
    const int places = std::max(1, room / std::max(1, step) + 1);
    // The count includes this frame, so AddFrame must have run first; the first window then sits
    // at offset 0.
    const int offset = static_cast<int>((m_pMdiArea->subWindowList().size() - 1) % places) * step;
    frame->setGeometry(offset, offset, size.width(), size.height());
}

void CMDIFrameWnd::AddCommandAction(int id, QAction* action)
{
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions.insert(id, action);
}

bool CMDIFrameWnd::RouteCommand(int id)
{
    // The first target whose OnCmdMsg returns true ends the search; the three window-level targets
    // are asked only while a document window is active.
    const bool handled = [this, id] {
        if (CChildFrame* frame = MDIGetActive()) {
            if (frame->GetActiveView()->OnCmdMsg(id) || frame->GetActiveDocument()->OnCmdMsg(id) ||
                frame->OnCmdMsg(id)) {
                return true;
            }
        }
        return OnCmdMsg(id) || m_pApplication->OnCmdMsg(id);
    }();
    // Scheduled even when nobody handled the id, since running a command can change what is
    // enabled.
    scheduleUpdateActions();
    return handled;
}

bool CMDIFrameWnd::IsCommandEnabled(int id)
{
    // An empty optional means the target has no opinion and the next one is asked; the first
    // answer decides even when it is false, and an id that no target answers is disabled.
    std::optional<bool> enabled;
    if (CChildFrame* frame = MDIGetActive()) {
        enabled = frame->GetActiveView()->OnUpdateCmdUI(id);
        if (!enabled) {
            enabled = frame->GetActiveDocument()->OnUpdateCmdUI(id);
        }
        if (!enabled) {
            enabled = frame->OnUpdateCmdUI(id);
        }
    }
    if (!enabled) {
        enabled = OnUpdateCmdUI(id);
    }
    if (!enabled) {
        enabled = m_pApplication->OnUpdateCmdUI(id);
    }
    return enabled.value_or(false);
}

QMenu* CMDIFrameWnd::GetMenuAt(int position) const
{
    const QList<QAction*> menus = menuBar()->actions();
    // Out-of-range positions give null, as does a menu-bar action that has no menu.
    return position >= 0 && position < menus.size() ? menus.at(position)->menu() : nullptr;
}

void CMDIFrameWnd::ShowEditMenuAtCursor(int position)
{
    if (QMenu* menu = GetMenuAt(position)) {
        menu->exec(QCursor::pos());
    }
}

QPrinter& CMDIFrameWnd::GetPrinter()
{
    // Created on first use and then kept, so settings made on it last as long as the frame.
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>();
    }
    return *m_pPrinter;
}

void CMDIFrameWnd::updateActions()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        it.value()->setEnabled(IsCommandEnabled(it.key()));
    }
}

void CMDIFrameWnd::scheduleUpdateActions()
{
    // Many changes in one event (a selection of many rows) update once.
    if (!m_updatePending) {
        m_updatePending = true;
        // The flag is cleared before updateActions runs, so a change made during that update
        // schedules a fresh one; the timer's context object drops the call if the frame is already
        // gone.
        QTimer::singleShot(0, this, [this] {
            m_updatePending = false;
            updateActions();
        });
    }
}

void CMDIFrameWnd::OnActiveFrameChanged()
{
    updateActions();
}

// Empty in this class; an override receives the title and window-state signals wired in AddFrame.
void CMDIFrameWnd::OnUpdateFrameTitle() {}
