// Records dragged and dropped in one process (offscreen): a drag started with the
// mouse on a list's selected rows, its events delivered to a list the way the
// platform would; drops of a block between documents, within one list (move, Ctrl
// copies, sorted lists), below the last row, and the refusals, which change nothing.
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeView>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

#include "ProgramNames.h"
#include "ScriptedPrompts.h"
#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "files/BankStream.h"
#include "model/Bank.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "tests/gui/AppSession.h"
#include "views/BankListView.h"
#include "views/BankTableModel.h"
#include "views/BankTreeView.h"
#include "views/ClipboardBlock.h"
#include "views/RecordKind.h"
#include "views/SondrelDoc.h"

using namespace sondrel;

namespace {

const QString kProgramFormat = QStringLiteral("CF_SondrelProgram");
const QString kCombiFormat = QStringLiteral("CF_SondrelCombi");
constexpr Qt::DropActions kBothActions = Qt::CopyAction | Qt::MoveAction;

Bank namedPrograms(const QStringList& names)
{
    Bank bank(static_cast<int>(names.size()), 0);
    for (int i = 0; i < bank.programCount(); ++i) {
        bank.program(i).setName(names[i].toStdString());
        bank.program(i).global[kWavetable] = i + 1;
    }
    return bank;
}

QByteArray toBytes(const std::vector<std::uint8_t>& stream)
{
    return QByteArray(reinterpret_cast<const char*>(stream.data()),
                      static_cast<qsizetype>(stream.size()));
}

// Where a drop lands: on a row, or (row -1) below the last row.
QPoint dropPoint(const CBankListView& view, int row)
{
    const QTreeView* list = view.GetListCtrl();
    const BankTableModel* model = view.GetModel();
    if (row >= 0) {
        return list->visualRect(model->index(row, 0)).center();
    }
    const QRect last = list->visualRect(model->index(model->rowCount() - 1, 0));
    return QPoint(last.center().x(), last.bottom() + last.height());
}

// What a list answered to one drag: the action it proposed while the drag was over
// it (Qt::IgnoreAction: the no-drop cursor) and the action its drop took.
struct Answer {
    Qt::DropAction over = Qt::IgnoreAction;
    Qt::DropAction dropped = Qt::IgnoreAction;
};

// The events the platform sends to the list under a drag: enter, move and drop. The
// drop comes even when the list refused the drag, which it must then refuse itself.
Answer deliver(const CBankListView& view, const QMimeData& data, QPoint at, Qt::DropActions actions,
               Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = view.GetListCtrl()->viewport();
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewport, &drop);
    Answer answer;
    if (enter.isAccepted() && move.isAccepted()) {
        answer.over = move.dropAction();
    }
    answer.dropped = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    return answer;
}

// Sends drags to one list at one point, as the platform would, while it is installed.
class DropInto {
public:
    DropInto(const CBankListView& target, int row, Qt::KeyboardModifiers modifiers = {})
    {
        BankTreeView::InstallDragRunner(
            [this, &target, row, modifiers](QDrag& drag, Qt::DropActions actions) {
                m_answer =
                    deliver(target, *drag.mimeData(), dropPoint(target, row), actions, modifiers);
            });
    }
    ~DropInto() { BankTreeView::InstallDragRunner({}); }
    DropInto(const DropInto&) = delete;
    DropInto& operator=(const DropInto&) = delete;

    // The answer to the drag, if one started.
    [[nodiscard]] std::optional<Answer> answer() const { return m_answer; }

private:
    std::optional<Answer> m_answer;
};

// Presses the mouse on a row and moves it away with the button held, as a user
// starts a drag; the drag runs to its end before the button is let go.
void dragRow(const CBankListView& view, int row)
{
    QWidget* viewport = view.GetListCtrl()->viewport();
    const QPoint start = dropPoint(view, row);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    for (const QPoint step : {QPoint(4, 2), QPoint(40, 12)}) {
        QMouseEvent move(QEvent::MouseMove, start + step, viewport->mapToGlobal(start + step),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start);
}

} // namespace

class TestDragDrop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragOntoAnotherDocumentCopies();
    void dragWithinAListMovesOrCopies_data();
    void dragWithinAListMovesOrCopies();
    void otherDataIsRefusedWithoutChange_data();
    void otherDataIsRefusedWithoutChange();
    void largeDropIsOneInsertionAndOneRebuild();

private:
    // The list of the active document window, its document's bank replaced by this one.
    CBankListView* activeListWith(const Bank& bank);

    std::unique_ptr<CSondrelApp> m_app;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void TestDragDrop::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<const RecordKind*>();
}

void TestDragDrop::init()
{
    QSettings(QStringLiteral("Tolm"), QStringLiteral("Sondrel")).clear();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_app = std::make_unique<CSondrelApp>();
    QString failure;
    QVERIFY2(m_app->InitInstance({}, &failure), qPrintable(failure));
    m_app->GetMainFrame()->resize(800, 600);
}

void TestDragDrop::cleanup()
{
    BankTreeView::InstallDragRunner({});
    m_app.reset();
    m_prompts.reset();
    settle();
}

CBankListView* TestDragDrop::activeListWith(const Bank& bank)
{
    CChildFrame* frame = m_app->GetMainFrame()->MDIGetActive();
    auto* view = frame ? static_cast<CBankListView*>(frame->GetActiveView()) : nullptr;
    if (view != nullptr) {
        view->GetDocument()->ReplaceBank(bank);
        view->GetDocument()->SetModifiedFlag(false);
    }
    return view;
}

void TestDragDrop::dragOntoAnotherDocumentCopies()
{
    CBankListView* source = activeListWith(namedPrograms({"a", "b", "c", "d"}));
    QVERIFY(m_app->GetMainFrame()->RouteCommand(ID_FILE_NEW));
    // The target is sorted by name: its row 1 shows the record at position 1.
    CBankListView* target = activeListWith(namedPrograms({"z", "m", "k"}));
    QVERIFY(source && target && source != target);
    emit target->GetListCtrl()->header()->sectionClicked(0);
    QCOMPARE(target->GetModel()->positionAt(1), 1);
    CSondrelDoc* sourceDocument = source->GetDocument();
    CSondrelDoc* targetDocument = target->GetDocument();
    QVERIFY(!targetDocument->IsModified());

    // The press on a selected row keeps the selection; the rows go in shown order.
    source->SelectPositions({3, 1});
    {
        const DropInto drop(*target, 1);
        dragRow(*source, 3);
        QVERIFY(drop.answer());
        QCOMPARE(drop.answer()->over, Qt::CopyAction);
        QCOMPARE(drop.answer()->dropped, Qt::CopyAction);
    }
    QCOMPARE(programNames(*targetDocument->GetBank()), (QStringList{"z", "b", "d", "m", "k"}));
    QCOMPARE(target->GetModel()->rowCount(), 5);
    QCOMPARE(target->GetSelectedPositions(), (std::vector<int>{1, 2}));
    QVERIFY(targetDocument->IsModified());
    QCOMPARE(programNames(*sourceDocument->GetBank()), (QStringList{"a", "b", "c", "d"}));
    QVERIFY(!sourceDocument->IsModified());

    // Below the last row: at the end, whatever the sort.
    source->SelectPositions({0});
    {
        const DropInto drop(*target, -1);
        dragRow(*source, 0);
        QVERIFY(drop.answer());
        QCOMPARE(drop.answer()->dropped, Qt::CopyAction);
    }
    QCOMPARE(programNames(*targetDocument->GetBank()), (QStringList{"z", "b", "d", "m", "k", "a"}));
    QVERIFY(m_prompts->messages.isEmpty());
}

void TestDragDrop::dragWithinAListMovesOrCopies_data()
{
    QTest::addColumn<bool>("sortedByName");
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<int>("pressedRow");
    QTest::addColumn<int>("dropRow");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("modified");

    // Bank order: a b c d e f.
    QTest::newRow("move down") << false << std::vector<int>{1, 2} << 1 << 4 << false
                               << QStringList{"a", "d", "b", "c", "e", "f"} << true;
    QTest::newRow("move apart rows up") << false << std::vector<int>{4, 1} << 4 << 0 << false
                                        << QStringList{"b", "e", "a", "c", "d", "f"} << true;
    QTest::newRow("move below the last row") << false << std::vector<int>{0} << 0 << -1 << false
                                             << QStringList{"b", "c", "d", "e", "f", "a"} << true;
    QTest::newRow("Ctrl copies") << false << std::vector<int>{0, 1} << 0 << 3 << true
                                 << QStringList{"a", "b", "c", "a", "b", "d", "e", "f"} << true;
    QTest::newRow("onto itself") << false << std::vector<int>{2, 3} << 2 << 3 << false
                                 << QStringList{"a", "b", "c", "d", "e", "f"} << false;
    // Bank order d b f a e c shows a b c d e f: the drop row's record, d, is at
    // position 0, and the records leave positions 3 and 5 before they land there.
    QTest::newRow("sorted list") << true << std::vector<int>{3, 5} << 0 << 3 << false
                                 << QStringList{"a", "c", "d", "b", "f", "e"} << true;
}

void TestDragDrop::dragWithinAListMovesOrCopies()
{
    QFETCH(bool, sortedByName);
    QFETCH(std::vector<int>, selected);
    QFETCH(int, pressedRow);
    QFETCH(int, dropRow);
    QFETCH(bool, ctrl);
    QFETCH(QStringList, names);
    QFETCH(bool, modified);

    CBankListView* view =
        activeListWith(sortedByName ? namedPrograms({"d", "b", "f", "a", "e", "c"})
                                    : namedPrograms({"a", "b", "c", "d", "e", "f"}));
    QVERIFY(view);
    if (sortedByName) {
        emit view->GetListCtrl()->header()->sectionClicked(0);
    }
    const Bank& bank = *view->GetDocument()->GetBank();
    QSignalSpy changed(view->GetDocument(), &CSondrelDoc::bankChanged);
    view->SelectPositions(selected);
    QStringList draggedNames;
    for (const int position : selected) {
        draggedNames.append(programNames(bank)[position]);
    }
    draggedNames.sort();
    const Qt::DropAction action = ctrl ? Qt::CopyAction : Qt::MoveAction;
    {
        const DropInto drop(*view, dropRow, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        dragRow(*view, pressedRow);
        QVERIFY(drop.answer());
        QCOMPARE(drop.answer()->over, action);
        QCOMPARE(drop.answer()->dropped, action);
    }
    QCOMPARE(programNames(bank), names);
    QCOMPARE(view->GetDocument()->IsModified(), modified);
    QCOMPARE(changed.size(), modified ? 1 : 0);
    QCOMPARE(view->GetModel()->rowCount(), bank.programCount());
    // The dropped records are selected in their new places.
    QStringList selectedNames;
    for (const int position : view->GetSelectedPositions()) {
        selectedNames.append(names[position]);
    }
    QCOMPARE(selectedNames.size(), draggedNames.size());
    selectedNames.sort();
    QCOMPARE(selectedNames, draggedNames);
}

void TestDragDrop::otherDataIsRefusedWithoutChange_data()
{
    QTest::addColumn<bool>("combiList");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("taken");

    Bank programs = namedPrograms({"x"});
    const QByteArray programBlock = makeBlock(kProgramRecords, programs, std::vector<int>{0});
    Bank combis(0, 1);
    combis.combi(0).setName("y");
    const QByteArray combiBlock = makeBlock(kCombiRecords, combis, std::vector<int>{0});
    QByteArray uncounted = programBlock;
    uncounted[27] = 9; // the header's record count disagrees with the records

    QTest::newRow("combiprograms on programs") << false << kCombiFormat << combiBlock << false;
    QTest::newRow("programs on combiprograms") << true << kProgramFormat << programBlock << false;
    QTest::newRow("text") << false << QStringLiteral("text/plain") << QByteArray("x") << false;
    QTest::newRow("files") << false << QStringLiteral("text/uri-list")
                           << QByteArray("file:///tmp/bank.sdr\r\n") << false;
    // Only the drop reads the block: the list takes the drag, then refuses the drop.
    QTest::newRow("a block that does not read") << false << kProgramFormat << uncounted << true;
    QTest::newRow("an empty block") << false << kProgramFormat << QByteArray() << true;
}

void TestDragDrop::otherDataIsRefusedWithoutChange()
{
    QFETCH(bool, combiList);
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(bool, taken);

    Bank start = namedPrograms({"a", "b"});
    QVERIFY(start.resize(2, 2));
    CBankListView* view = activeListWith(start);
    QVERIFY(view);
    if (combiList) {
        QVERIFY(m_app->GetMainFrame()->RouteCommand(ID_VIEW_COMBIPROGRAMS));
        view = static_cast<CBankListView*>(m_app->GetMainFrame()->MDIGetActive()->GetActiveView());
    }
    CSondrelDoc* document = view->GetDocument();
    const std::vector<std::uint8_t> before = writeBankStream(*document->GetBank());
    QSignalSpy changed(document, &CSondrelDoc::bankChanged);

    QMimeData mimeData;
    mimeData.setData(format, data);
    const Answer answer = deliver(*view, mimeData, dropPoint(*view, 0), kBothActions, {});
    QCOMPARE(answer.over, taken ? Qt::CopyAction : Qt::IgnoreAction);
    QCOMPARE(answer.dropped, Qt::IgnoreAction);
    QVERIFY(writeBankStream(*document->GetBank()) == before);
    QVERIFY(!document->IsModified());
    QCOMPARE(changed.size(), 0);
    QVERIFY(m_prompts->messages.isEmpty());
}

void TestDragDrop::largeDropIsOneInsertionAndOneRebuild()
{
    CBankListView* view = activeListWith(namedPrograms({"a", "b", "c"}));
    QVERIFY(view);
    constexpr int kRecords = 10000;
    Bank large(kRecords, 0);
    large.program(kRecords - 1).setName("last");
    QMimeData mimeData;
    mimeData.setData(kProgramFormat, toBytes(writeBankStream(large)));

    QSignalSpy changed(view->GetDocument(), &CSondrelDoc::bankChanged);
    QSignalSpy resets(view->GetModel(), &QAbstractItemModel::modelReset);
    const Answer answer = deliver(*view, mimeData, dropPoint(*view, 1), kBothActions, {});
    QCOMPARE(answer.dropped, Qt::CopyAction);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(resets.size(), 1);
    const Bank& bank = *view->GetDocument()->GetBank();
    QCOMPARE(bank.programCount(), kRecords + 3);
    QCOMPARE(view->GetModel()->rowCount(), kRecords + 3);
    QCOMPARE(bank.program(kRecords).nameText(), std::string_view("last"));
    QCOMPARE(bank.program(kRecords + 1).nameText(), std::string_view("b"));
    QCOMPARE(view->GetSelectedPositions().size(), static_cast<std::size_t>(kRecords));
}

QTEST_MAIN(TestDragDrop)
#include "test_drag_drop.moc"
