// The list control of a bank list: a tree view of rows whose drags and drops carry
// records. It finds the row a drop goes before and draws a line there while a drag
// that it would take is over it; what a drag carries and what a drop does belong to
// its owner. The item model's own drag and drop is not used.
#pragma once

#include <functional>
#include <optional>

#include <QTreeView>

class QDrag;

class BankTreeView : public QTreeView {
    Q_OBJECT

public:
    // What the owner does when rows are dragged or records are dropped.
    class RecordDragDrop {
    public:
        // Drags the selected records; returns once the drag is over.
        virtual void DragSelection() = 0;
        // What a drop of this event would do; Qt::IgnoreAction refuses it.
        [[nodiscard]] virtual Qt::DropAction DropActionFor(const QDropEvent& event) const = 0;
        // Drops the event's records before row (-1: below the last row) with the
        // action; false when refused, and then nothing has changed.
        virtual bool DropRecords(const QDropEvent& event, Qt::DropAction action, int row) = 0;

    protected:
        ~RecordDragDrop() = default;
    };

    BankTreeView(RecordDragDrop& owner, QWidget* parent);

    // Drags data (taken over) out of this list, offering to copy or move it; returns
    // once the drag is over.
    void RunDrag(QMimeData* data);
    // Runs a drag that offers these actions to its end in place of QDrag::exec; tests
    // deliver the drag's events themselves with one (offscreen, QDrag::exec returns at
    // once). Empty: QDrag::exec.
    using DragRunner = std::function<void(QDrag& drag, Qt::DropActions actions)>;
    static void InstallDragRunner(DragRunner runner);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The row that a drop at this point of the viewport goes before; -1 below the
    // last row.
    [[nodiscard]] int DropRowAt(const QPoint& point) const;
    // Accepts the event with the owner's action or refuses it, and marks the row.
    void Propose(QDropEvent* event);
    void EndDragOver();

    RecordDragDrop& m_owner;
    // The row the line is drawn above (-1: below the last row), while a drag that
    // would be taken is over the list.
    std::optional<int> m_dropRow;
};
