/*
 * Turns the tree view's drag and drop into calls on its owner: startDrag hands over to
 * DragSelection, each drag enter and move asks DropActionFor and marks the row a drop would go
 * before, and a drop passes that action and row to DropRecords. m_dropRow is set only while a drag
 * the owner would take is over the list, and it is cleared on leave and on drop; paintEvent draws
 * the insertion line from it. RunDrag carries out the drag with QDrag::exec, or with the runner
 * kept in one function-local static shared by every list.
 */
#include "views/BankTreeView.h"

#include <algorithm>

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int kDropLineWidth = 2;

BankTreeView::DragRunner& installedRunner()
{
    static BankTreeView::DragRunner runner;
    return runner;
}

} // namespace

BankTreeView::BankTreeView(RecordDragDrop& owner, QWidget* parent)
    : QTreeView(parent), m_owner(owner)
{
    // The view both starts drags and takes drops. The built-in indicator is off because paintEvent
    // draws its own line.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
}

int BankTreeView::DropRowAt(const QPoint& point) const
{
    // Any column that shows finds the row, so a drop right of the last column
    // still goes before the row at that height.
    const QHeaderView* columns = header();
    for (int visual = 0; visual < columns->count(); ++visual) {
        const int column = columns->logicalIndex(visual);
        // The first visible column in visual order with a width above zero is probed at its left
        // edge. With no such column, the drop goes to the end.
        if (!columns->isSectionHidden(column) && columns->sectionSize(column) > 0) {
            const QModelIndex index =
                indexAt(QPoint(columns->sectionViewportPosition(column), point.y()));
            return index.isValid() ? index.row() : -1;
        }
    }
    return -1;
}

void BankTreeView::RunDrag(QMimeData* data)
{
    constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // With a runner installed, the drag is deleted later through the event loop once the runner
    // has returned.
    if (const DragRunner& runner = installedRunner()) {
        runner(*drag, kActions);
        drag->deleteLater();
        return;
    }
    // The platform deletes the drag once the drop has taken its data.
    drag->exec(kActions, Qt::MoveAction);
}

void BankTreeView::InstallDragRunner(DragRunner runner)
{
    installedRunner() = std::move(runner);
}

void BankTreeView::startDrag(Qt::DropActions)
{
    m_owner.DragSelection();
}

void BankTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    Propose(event);
}

// The base class scrolls the list while the drag is near its edges; the answer is
// the owner's.
void BankTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event);
    Propose(event);
}

void BankTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QTreeView::dragLeaveEvent(event);
    EndDragOver();
}

void BankTreeView::dropEvent(QDropEvent* event)
{
    const Qt::DropAction action = m_owner.DropActionFor(*event);
    // The row is read before EndDragOver, which only clears the drawn line. stopAutoScroll and
    // NoState end the base class's drag state, because its own dropEvent is not called.
    const int row = DropRowAt(event->position().toPoint());
    EndDragOver();
    stopAutoScroll();
    setState(NoState);
    // The event is accepted with the action only when the owner took the records, so the drag's
    // source learns whether a move happened.
    if (action != Qt::IgnoreAction && m_owner.DropRecords(*event, action, row)) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

void BankTreeView::Propose(QDropEvent* event)
{
    const Qt::DropAction action = m_owner.DropActionFor(*event);
    std::optional<int> row;
    if (action == Qt::IgnoreAction) {
        event->ignore();
    } else {
        event->setDropAction(action);
        event->accept();
        row = DropRowAt(event->position().toPoint());
    }
    // Repaints only when the marked row changes; a refused drag leaves the row empty, which
    // removes the line.
    if (row != m_dropRow) {
        m_dropRow = row;
        viewport()->update();
    }
}

void BankTreeView::EndDragOver()
{
    if (m_dropRow) {
        m_dropRow.reset();
        viewport()->update();
    }
}

void BankTreeView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!m_dropRow || model() == nullptr) {
        return;
    }
    const int rows = model()->rowCount();
    int y = 0;
    // -1 puts the line just below the last row; with no rows it stays at the top.
    if (*m_dropRow >= 0) {
        y = visualRect(model()->index(*m_dropRow, 0)).top();
    } else if (rows > 0) {
        y = visualRect(model()->index(rows - 1, 0)).bottom() + 1;
    }
    QPainter painter(viewport());
    // The line is centred on y and clamped at 0, so above the first row it stays inside the
    // viewport.
    painter.fillRect(
        QRect(0, std::max(0, y - kDropLineWidth / 2), viewport()->width(), kDropLineWidth),
        palette().color(QPalette::Highlight));
}
