#include "views/BankListView.h"

#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <numeric>

#include "model/Bank.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/MDIFrameWnd.h"
#include "shell/UserPrompts.h"
#include "views/BankTableModel.h"
#include "views/Clipboard.h"
#include "views/ClipboardBlock.h"
#include "views/ListIcons.h"
#include "views/ListPrinter.h"
#include "views/RecordKind.h"
#include "views/SondrelDoc.h"

namespace {

// The Edit menu's position in the menu bar of a document window.
constexpr int kEditMenuPosition = 1;
constexpr int kNameColumn = 0;
constexpr int kPercent = 100;
// A click on the one selected row edits its name.
constexpr auto kEditByClick = QAbstractItemView::SelectedClicked;

// Headings too long for their column end in "..." instead of losing their start.
class ElidingHeaderStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (element != CE_HeaderLabel || header == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionHeader elided = *header;
        int width = header->rect.width();
        if (!header->icon.isNull()) {
            width -= pixelMetric(PM_SmallIconSize, option, widget) +
                     pixelMetric(PM_HeaderMargin, option, widget);
        }
        elided.text = header->fontMetrics.elidedText(header->text, Qt::ElideRight, width);
        QProxyStyle::drawControl(element, &elided, painter, widget);
    }
};

} // namespace

CBankListView::CBankListView(CDocument* document, const RecordKind& kind)
    : CView(document), m_kind(kind), m_model(new BankTableModel(kind, this)),
      m_list(new BankTreeView(*this, this))
{
    m_model->setSortState(readSortState(m_kind.settings));
    m_model->setBank(GetDocument()->GetBank());

    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // F2 reaches the editor only through Rename, which needs exactly one selected row.
    m_list->setEditTriggers(kEditByClick);
    m_list->setSortingEnabled(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setModel(m_model);

    QHeaderView* header = m_list->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    auto* headerStyle = new ElidingHeaderStyle;
    headerStyle->setParent(header);
    header->setStyle(headerStyle);
    // Room for a sort arrow from the start, so the header keeps its height.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int icon = header->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, header);
    header->setMinimumHeight(std::max(header->sizeHint().height(), 2 * margin + icon));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setFocusProxy(m_list);

    connect(header, &QHeaderView::sectionClicked, this, &CBankListView::OnColumnClick);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (m_headerPressed) {
            m_headerResized = true;
        }
    });
    // The editor commits through setData: the rename follows once it has closed.
    connect(m_model, &BankTableModel::renameRequested, this, &CBankListView::OnNameEdited,
            Qt::QueuedConnection);
    connect(GetDocument(), &CSondrelDoc::bankChanged, this, &CBankListView::OnBankChanged);
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this] { PostCommand(m_kind.viewCommand); });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this] {
        if (CMDIFrameWnd* mainFrame = MainFrame()) {
            mainFrame->ShowEditMenuAtCursor(kEditMenuPosition);
        }
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CView::commandStateChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CView::commandStateChanged);
    connect(&Clipboard::instance(), &Clipboard::firstFormatChanged, this,
            &CView::commandStateChanged);

    const auto selected = [this] { return SelectedRowCountUpToTwo(); };
    const auto print = [this](int id) { return [this, id] { Print(id); }; };
    AddCommands({
        {ID_EDIT_COPY, [this] { CopySelection(); }, [selected] { return selected() >= 1; }},
        {ID_EDIT_CUT,
         [this] {
             if (CopySelection()) {
                 DeleteSelection();
             }
         },
         [selected] { return selected() >= 1; }},
        {ID_EDIT_PASTE, [this] { Paste(); },
         [this, selected] { return selected() < 2 && Clipboard::instance().holds(m_kind); }},
        {m_kind.viewCommand, [this] { ViewSelected(); }, [selected] { return selected() == 1; }},
        {m_kind.switchCommand, [this] { ShowOtherView(); }, {}},
        {ID_EDIT_DELETE, [this] { DeleteSelection(); }, [selected] { return selected() >= 1; }},
        {ID_EDIT_RENAME, [this] { Rename(); }, [selected] { return selected() == 1; }},
        {ID_FILE_PRINT, print(ID_FILE_PRINT), {}},
        {ID_FILE_PRINT_DIRECT, print(ID_FILE_PRINT_DIRECT), {}},
        {ID_FILE_PRINT_PREVIEW, print(ID_FILE_PRINT_PREVIEW), {}},
    });
}

CBankListView::~CBankListView() = default;

CSondrelDoc* CBankListView::GetDocument() const
{
    return static_cast<CSondrelDoc*>(CView::GetDocument());
}

const sondrel::Bank& CBankListView::GetBank() const
{
    return *GetDocument()->GetBank();
}

void CBankListView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    RegisterWithDocument(true);
    if (isVisible()) {
        ApplyColumnWidths();
    } else {
        m_widthsPending = true;
    }
}

void CBankListView::OnUpdate()
{
    RebuildRows();
}

void CBankListView::OnBankChanged(const RecordKind* kind)
{
    if (kind == nullptr || kind == &m_kind) {
        m_draggedPositions.clear();
        RebuildRows();
    }
}

void CBankListView::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    if (m_widthsPending) {
        m_widthsPending = false;
        ApplyColumnWidths();
    }
}

// The stored width of each column, or its share of the list's client width where
// that shows its heading and cells whole.
void CBankListView::ApplyColumnWidths()
{
    const int clientWidth = m_list->viewport()->width();
    const auto columns = m_model->columnSpecs();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const int share =
            columns[static_cast<std::size_t>(i)].widthPercent * clientWidth / kPercent;
        const int defaultWidth = std::max(share, MinimumDefaultWidth(i));
        m_list->header()->resizeSection(i, readColumnWidth(m_kind.settings, i, defaultWidth));
    }
}

int CBankListView::MinimumDefaultWidth(int column) const
{
    const QHeaderView* header = m_list->header();
    QStyleOptionHeader heading;
    heading.initFrom(header);
    heading.section = column;
    heading.text = m_model->headerData(column, Qt::Horizontal).toString();
    heading.icon = sortArrowIcon(false);
    heading.iconAlignment = Qt::AlignVCenter;
    const int headingWidth =
        header->style()
            ->sizeFromContents(QStyle::CT_HeaderSection, &heading, QSize(), header)
            .width();
    // The cells' width, asked through the base, where it is public.
    const QAbstractItemView& cells = *m_list;
    return std::max(headingWidth, cells.sizeHintForColumn(column));
}

void CBankListView::SaveColumnWidths()
{
    std::vector<int> widths;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        widths.push_back(m_list->header()->sectionSize(i));
    }
    writeColumnWidths(m_kind.settings, widths);
}

// A divider drag ends with the mouse button's release on the header; the widths
// are saved after the header has settled, and at no other time.
bool CBankListView::eventFilter(QObject* watched, QEvent* event)
{
    // Copy's keys reach the list only while Copy is disabled; the list would put the
    // current row's text on the clipboard in place of what is there.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        return true;
    }
    // A click inside a selection of several rows selects that row alone (the list does
    // so on the button's release) and opens no editor: a click edits a name only when
    // its row is the one selected row.
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndex index =
                m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            m_pressedInSelection = index.isValid() && m_list->selectionModel()->isSelected(index) &&
                                   SelectedRowCountUpToTwo() > 1;
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressedInSelection) {
            m_pressedInSelection = false;
            m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            QTimer::singleShot(0, this, [this] { m_list->setEditTriggers(kEditByClick); });
        }
    }
    if (watched == m_list->header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerPressed = true;
            m_headerResized = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (m_headerPressed && m_headerResized) {
                QTimer::singleShot(0, this, &CBankListView::SaveColumnWidths);
            }
            m_headerPressed = false;
            m_headerResized = false;
        }
    }
    return CView::eventFilter(watched, event);
}

void CBankListView::OnColumnClick(int column)
{
    const SortState state = m_model->clickedSortState(column);
    writeSortState(m_kind.settings, state);
    m_model->setSortState(state);
}

void CBankListView::RebuildRows()
{
    m_model->rebuild();
}

// Rows are selected whole, so the ranges of the selection give the rows; they are
// read without making an index per row, as a selection may hold the whole bank.
std::vector<int> CBankListView::SelectedRows() const
{
    std::vector<char> selected(static_cast<std::size_t>(m_model->rowCount()), 0);
    for (const QItemSelectionRange& range : m_list->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            selected[static_cast<std::size_t>(row)] = 1;
        }
    }
    std::vector<int> rows;
    for (std::size_t row = 0; row < selected.size(); ++row) {
        if (selected[row] != 0) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

// 0, 1, or 2 for two or more selected rows: all that the enable rules ask.
int CBankListView::SelectedRowCountUpToTwo() const
{
    int first = -1;
    for (const QItemSelectionRange& range : m_list->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (first < 0) {
                first = row;
            } else if (row != first) {
                return 2;
            }
        }
    }
    return first < 0 ? 0 : 1;
}

std::vector<int> CBankListView::GetSelectedPositions() const
{
    std::vector<int> positions = SelectedRows();
    for (int& row : positions) {
        row = m_model->positionAt(row);
    }
    return positions;
}

int CBankListView::GetSingleSelectionPosition() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.size() == 1 ? m_model->positionAt(rows.front()) : -1;
}

// Neighbouring rows become one range: a selection of many single rows is slow to apply.
void CBankListView::SelectPositions(const std::vector<int>& positions)
{
    std::vector<int> rows;
    rows.reserve(positions.size());
    for (const int position : positions) {
        const int row = m_model->rowOf(position);
        if (row >= 0) {
            rows.push_back(row);
        }
    }
    const int current = rows.empty() ? -1 : rows.front();
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] <= rows[end - 1] + 1) {
            ++end;
        }
        selection.append(QItemSelectionRange(m_model->index(rows[i], 0),
                                             m_model->index(rows[end - 1], lastColumn)));
        i = end;
    }
    QItemSelectionModel* model = m_list->selectionModel();
    if (current >= 0) {
        model->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
    }
    model->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CBankListView::DeleteSelection()
{
    const std::vector<int> positions = GetSelectedPositions();
    if (positions.empty()) {
        return;
    }
    GetDocument()->DeleteRecords(m_kind, positions);
}

bool CBankListView::CopySelection()
{
    return Clipboard::instance().copy(this, m_kind, GetBank(), GetSelectedPositions());
}

void CBankListView::Paste()
{
    const std::vector<int> rows = SelectedRows();
    Clipboard::instance().paste(this, *GetDocument(), m_kind,
                                InsertionPosition(rows.size() == 1 ? rows.front() : -1));
}

int CBankListView::InsertionPosition(int row) const
{
    const int position = m_model->positionAt(row);
    return position >= 0 ? position : m_kind.count(GetBank());
}

void CBankListView::Rename()
{
    const int position = GetSingleSelectionPosition();
    if (position < 0) {
        return;
    }
    const QModelIndex name = m_model->index(m_model->rowOf(position), kNameColumn);
    m_list->setCurrentIndex(name);
    m_list->scrollTo(name);
    m_list->edit(name);
}

// The row at the edited row's index is selected after the list is sorted anew.
void CBankListView::OnNameEdited(int row, int position, const QByteArray& latin1)
{
    GetDocument()->RenameRecord(m_kind, position, latin1.toStdString());
    if (row >= 0 && row < m_model->rowCount()) {
        SelectPositions({m_model->positionAt(row)});
    }
}

void CBankListView::ViewSelected()
{
    const int position = GetSingleSelectionPosition();
    if (position >= 0) {
        m_kind.viewParameters(this, GetBank(), position);
    }
}

int CBankListView::PrintList(QPrinter& printer) const
{
    return printList(printer, *m_model, GetDocument()->GetTitle());
}

CMDIFrameWnd* CBankListView::MainFrame() const
{
    const CChildFrame* frame = GetParentFrame();
    return frame ? frame->GetMDIFrame() : nullptr;
}

void CBankListView::Print(int id)
{
    CMDIFrameWnd* mainFrame = MainFrame();
    if (!mainFrame) {
        return;
    }
    QPrinter& printer = mainFrame->GetPrinter();
    if (id == ID_FILE_PRINT_PREVIEW) {
        QPrintPreviewDialog preview(&printer, this);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* p) { PrintList(*p); });
        UserPrompts::instance().runModal(preview);
        return;
    }
    if (id == ID_FILE_PRINT) {
        QPrintDialog dialog(&printer, this);
        if (UserPrompts::instance().runModal(dialog) != QDialog::Accepted) {
            return;
        }
    }
    PrintList(printer);
}

// The drag carries the same block as Copy, so any list of this kind, in this or
// another running Sondrel, and any X client that asks for the format can take it.
void CBankListView::DragSelection()
{
    const std::vector<int> positions = GetSelectedPositions();
    if (positions.empty()) {
        return;
    }
    QByteArray block;
    try {
        block = makeBlock(m_kind, GetBank(), positions);
    } catch (const std::exception&) {
        return;
    }
    auto* data = new QMimeData;
    data->setData(QLatin1String(m_kind.clipboardFormat), block);
    m_draggedPositions = positions;
    m_dragData = data;
    // The drag takes the button's release.
    m_pressedInSelection = false;
    // A drop elsewhere copies; a drop into this list moves the records itself, so
    // whatever the drag's result, nothing is left to do here.
    const QPointer<CBankListView> self(this);
    m_list->RunDrag(data);
    if (self) {
        m_draggedPositions.clear();
        m_dragData = nullptr;
    }
}

Qt::DropAction CBankListView::DropActionFor(const QDropEvent& event) const
{
    const QMimeData* data = event.mimeData();
    if (data == nullptr || !data->hasFormat(QLatin1String(m_kind.clipboardFormat))) {
        return Qt::IgnoreAction;
    }
    const bool withinList = !m_draggedPositions.empty() && event.mimeData() == m_dragData;
    const Qt::DropAction action = withinList && !event.modifiers().testFlag(Qt::ControlModifier)
                                      ? Qt::MoveAction
                                      : Qt::CopyAction;
    return event.possibleActions().testFlag(action) ? action : Qt::IgnoreAction;
}

// A copy reads the whole block before the document is touched, so a block that does
// not read changes nothing; the dropped records are selected afterwards.
bool CBankListView::DropRecords(const QDropEvent& event, Qt::DropAction action, int row)
{
    const int position = InsertionPosition(row);
    int first = position;
    int count = 0;
    try {
        if (action == Qt::MoveAction) {
            const std::vector<int> moved = m_draggedPositions;
            first = GetDocument()->MoveRecords(m_kind, moved, position);
            count = static_cast<int>(moved.size());
        } else {
            const sondrel::Bank records =
                readBlock(event.mimeData()->data(QLatin1String(m_kind.clipboardFormat)));
            GetDocument()->InsertRecords(m_kind, position, records);
            count = m_kind.count(records);
        }
    } catch (const std::exception&) {
        return false;
    }
    std::vector<int> dropped(static_cast<std::size_t>(count));
    std::iota(dropped.begin(), dropped.end(), first);
    SelectPositions(dropped);
    return true;
}
