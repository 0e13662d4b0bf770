// The program and combiprogram lists in the running application: column widths
// and sort state kept in the settings, header clicks, Delete and Rename on a
// sorted list, the enable rules, View... and double-click, the two windows of one
// document, Import and Export with their dialogs and failure messages, printing.
// Every question to the user goes through ScriptedPrompts.
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "dialogs/FileTypeDialog.h"
#include "dialogs/PageSetupDialog.h"
#include "files/Export.h"
#include "model/Bank.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "tests/gui/AppSession.h"
#include "tests/gui/ScriptedPrompts.h"
#include "views/BankTableModel.h"
#include "views/CombiView.h"
#include "views/RecordKind.h"
#include "views/SondrelDoc.h"
#include "views/SondrelView.h"

using namespace sondrel;

namespace {

// Returns null when no MDI child is active. Otherwise it returns that child's active view, cast
// without a check: every child frame's active view is taken to be a bank list.
CBankListView* activeView(const CSondrelApp& app)
{
    CChildFrame* frame = app.GetMainFrame()->MDIGetActive();
    return frame ? static_cast<CBankListView*>(frame->GetActiveView()) : nullptr;
}

// Null when no window is active. Otherwise it returns the document behind the active list, so with
// two lists of one document open, either list gives the same document.
CSondrelDoc* activeDocument(const CSondrelApp& app)
{
    CBankListView* view = activeView(app);
    return view ? view->GetDocument() : nullptr;
}

// Names that sort differently with and without case, so the order shows the rule.
// Five named programs and three combiprograms, as an unmodified document's bank.
void nameFive(CSondrelDoc& document)
{
    // Sorting these case-insensitively gives alpha(1) bravo(3) Charlie(2) Delta(0) echo(4). A
    // plain byte order would put the capitals first: Charlie(2) Delta(0) alpha(1) bravo(3)
    // echo(4).
    const char* names[] = {"Delta", "alpha", "Charlie", "bravo", "echo"};
    Bank bank(5, 3);
    for (int i = 0; i < 5; ++i) {
        bank.program(i).setName(names[i]);
    }
    document.ReplaceBank(bank);
    // Clearing the flag after the replace lets a test check that sorting, selecting or viewing
    // leaves the document unmodified.
    document.SetModifiedFlag(false);
}

// Reads the stored names as bytes in bank order, so a name cut to fit its storage compares exactly
// as it was stored.
std::vector<QByteArray> programNames(const Bank& bank)
{
    std::vector<QByteArray> names;
    for (int i = 0; i < bank.programCount(); ++i) {
        names.push_back(QByteArray(bank.program(i).name));
    }
    return names;
}

// Maps each displayed row to its bank position, so the result is the display order. After a name
// sort of nameFive's bank it is {1, 3, 2, 0, 4}.
std::vector<int> shownPositions(const CBankListView& view)
{
    std::vector<int> positions;
    for (int row = 0; row < view.GetModel()->rowCount(); ++row) {
        positions.push_back(view.GetModel()->positionAt(row));
    }
    return positions;
}

// Clicks the middle of the section in header viewport coordinates, allowing for any scroll.
// Because it is a real click, the list's own header handling runs: sorting, the sort indicator and
// the stored sort settings.
void clickHeader(CBankListView& view, int column)
{
    QHeaderView* header = view.GetListCtrl()->header();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Rows are display rows, not bank positions; each one is selected across every column.
// ClearAndSelect replaces whatever was selected, so an empty vector leaves nothing selected.
void selectRows(CBankListView& view, const std::vector<int>& rows)
{
    QItemSelection selection;
    const QAbstractItemModel* model = view.GetModel();
    for (const int row : rows) {
        selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    }
    view.GetListCtrl()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Every test reads and writes the settings through this organisation and application pair; init
// clears them before each test.
QSettings settings()
{
    return QSettings(QStringLiteral("Tolm"), QStringLiteral("Sondrel"));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so comparing a missing file against
    // expected bytes fails instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A modal handler that picks a button of the file type dialog and confirms.
std::function<int(QDialog&)> chooseType(int type)
{
    // Sets m_nType directly instead of clicking a radio button, then shows and accepts the dialog.
    // Accepted is returned as the dialog's modal result.
    return [type](QDialog& dialog) {
        auto& typeDialog = static_cast<CFileTypeDialog&>(dialog);
        typeDialog.m_nType = type;
        typeDialog.show();
        typeDialog.accept();
        return int(QDialog::Accepted);
    };
}

} // namespace

// QtTest calls the private slots in their declaration order. init runs before each test function
// and cleanup after it. Every test starts its own application through start() and answers its
// dialogs through a ScriptedPrompts.
class TestListViews : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run. Tests reuse names such as image.bin, and each writes its file
    // again before using it.
    QTemporaryDir m_dir;

private slots:
    // Test mode makes QStandardPaths point at its test locations instead of the user's own.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }
    // Stored column widths and sort states from one test would otherwise change the next test's
    // starting layout and order.
    void init() { settings().clear(); }
    void cleanup() { settle(); }

    // Declaration order, not definition order, decides the run order, so dividerDragSavesWidths
    // runs before clickInAMultipleSelection.
    void defaultAndStoredColumnWidths();
    void dividerDragSavesWidths();
    void clickInAMultipleSelection();
    void headerClicksSortAndPersist();
    void deleteNonAdjacentRowsOfSortedList();
    // rename_data supplies one row per case; QtTest runs rename once for each row.
    void rename_data();
    void rename();
    void enableRules();
    void disabledKeysDoNothing();
    void viewParametersAndDoubleClick();
    void keyboardSearchByName();
    void rightClickShowsEditMenu();
    void twoWindowsOfOneDocument();
    void importByFilterAndType_data();
    void importByFilterAndType();
    void importFailureAndCancel();
    void importWithoutDocument();
    void fileDialogsStartWhereTheDocumentIs();
    void exportEveryFormat();
    void exportFailure();
    void printing();
};

// The width a heading needs to show whole with a sort arrow beside it.
int headingWidth(const QHeaderView& header, int column)
{
    // Heading text width plus a small icon for the sort arrow plus three header margins. For a 40
    // px heading, a 16 px icon and a 4 px margin the result is 40 + 16 + 12 = 68.
    const QStyle* style = header.style();
    return header.fontMetrics().horizontalAdvance(
               header.model()->headerData(column, Qt::Horizontal).toString()) +
           style->pixelMetric(QStyle::PM_SmallIconSize) +
           3 * style->pixelMetric(QStyle::PM_HeaderMargin);
}

// Two phases. The first starts with no stored widths and checks the defaults. The second stores
// some widths first and checks that they are used while the rest stay at their defaults.
void TestListViews::defaultAndStoredColumnWidths()
{
    ScriptedPrompts prompts;
    {
        // A narrow window: the shares of its width would cut most headings.
        const auto app = start();
        // A 480 by 400 frame makes the percentage shares small enough that the heading-width
        // minimum decides most columns.
        app->GetMainFrame()->resize(480, 400);
        // Closing the start-up window and opening a new one lays the list out in the already
        // narrow frame.
        activeView(*app)->GetParentFrame()->close();
        settle();
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_NEW));
        CBankListView* view = activeView(*app);
        Bank& bank = *view->GetDocument()->GetBank();
        // Fills combiprogram 0's eight bank slots with three-digit values; the combiprogram list
        // shows them in its column 2.
        for (int i = 0; i < 8; ++i) {
            bank.combi(0).bank[i] = 100 + i;
        }
        // Opens the combiprogram list of the same document, so the loop checks one list of each
        // kind.
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_VIEW_COMBIPROGRAMS));
        CBankListView* combis = activeView(*app);
        for (CBankListView* list : {view, combis}) {
            const int client = list->GetListCtrl()->viewport()->width();
            // A client this narrow would make every share zero, and the checks below would then
            // prove nothing.
            QVERIFY(client > 100);
            const QHeaderView* header = list->GetListCtrl()->header();
            const auto columns = list->GetModel()->columnSpecs();
            for (int i = 0; i < header->count(); ++i) {
                // The share uses integer division: 30 percent of a 400 px client is 30 * 400 / 100
                // = 120.
                const int share = columns[static_cast<std::size_t>(i)].widthPercent * client / 100;
                const QString at = header->model()->headerData(i, Qt::Horizontal).toString();
                QVERIFY2(header->sectionSize(i) >= share, qPrintable(at));
                QVERIFY2(header->sectionSize(i) >= headingWidth(*header, i), qPrintable(at));
            }
            // Where the share is wider it stays: the names.
            QCOMPARE(header->sectionSize(0), columns[0].widthPercent * client / 100);
        }
        // Three-digit banks show whole.
        const QAbstractItemModel* model = combis->GetModel();
        const QString banks = model->index(0, 2).data().toString();
        QCOMPARE(banks, "100a 101a 102a 103a 104a 105a 106a 107a");
        QVERIFY(combis->GetListCtrl()->header()->sectionSize(2) >
                combis->GetListCtrl()->fontMetrics().horizontalAdvance(banks));
        // With nothing stored there is no sort: the list shows bank order from position 0 to the
        // last one.
        QVERIFY(view->GetListCtrl()->header()->sortIndicatorSection() < 0 ||
                !view->GetListCtrl()->header()->isSortIndicatorShown());
        QCOMPARE(shownPositions(*view).front(), 0);
        QCOMPARE(shownPositions(*view).back(), kDocumentPrograms - 1);
        // Closing a window does not save its widths.
        view->GetParentFrame()->close();
        settle();
        // Only a divider drag saves widths (see dividerDragSavesWidths), so closing the window
        // writes none.
        QVERIFY(!settings().contains("Settings/Column 0"));
    }
    // A stored width is used as stored, 0 included; the others keep their default.
    auto s = settings();
    // A stored 0 is honoured as a zero width, not read as a missing value. Program column 1 is
    // left unstored.
    s.setValue("Settings/Column 0", 0);
    s.setValue("Settings/Column 2", 12);
    s.setValue("Settings/CombiColumn 1", 0);
    s.sync();
    const auto app = start();
    CBankListView* view = activeView(*app);
    const int client = view->GetListCtrl()->viewport()->width();
    QHeaderView* header = view->GetListCtrl()->header();
    QCOMPARE(header->sectionSize(0), 0);
    // The unstored column keeps its default: the larger of its 5 percent share and its heading
    // width.
    QVERIFY(header->sectionSize(1) >= std::max(5 * client / 100, headingWidth(*header, 1)));
    QCOMPARE(header->sectionSize(2), 12);
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    CBankListView* combis = activeView(*app);
    QVERIFY(qobject_cast<CCombiView*>(combis));
    // The CombiColumn keys apply only to the combiprogram list; its column 1 takes the stored 0.
    QCOMPARE(combis->GetListCtrl()->header()->sectionSize(1), 0);
    // Unstored combiprogram column 0 gets exactly its 30 percent share, because that is wider than
    // its heading.
    QCOMPARE(combis->GetListCtrl()->header()->sectionSize(0),
             30 * combis->GetListCtrl()->viewport()->width() / 100);
}

// A click inside a selection of several rows selects that row alone and opens no
// editor; a click on the one selected row edits its name.
void TestListViews::clickInAMultipleSelection()
{
    // Every dialog and question goes to the script, so nothing blocks on a real window.
    ScriptedPrompts prompts;
    const auto app = start();
    CBankListView* view = activeView(*app);
    QTreeView* list = view->GetListCtrl();
    // Clicks the centre of column 0 of a display row, in viewport coordinates.
    const auto clickRow = [list](int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    // An open inline editor shows up as a QLineEdit child of the viewport.
    const auto editing = [list] { return list->viewport()->findChild<QLineEdit*>() != nullptr; };
    // An edit triggered by clicking a selected row opens only after the double-click interval.
    // Waiting twice that long makes sure no edit was still pending.
    const int wait = QGuiApplication::styleHints()->mouseDoubleClickInterval() * 2;

    // One non-adjacent pair and one contiguous run, both containing row 3. The list is unsorted,
    // so rows equal positions.
    for (const std::vector<int>& selected :
         {std::vector<int>{1, 3}, std::vector<int>{0, 1, 2, 3}}) {
        selectRows(*view, selected);
        clickRow(3);
        QCOMPARE(view->GetSelectedPositions(), std::vector<int>{3});
        QTest::qWait(wait);
        QVERIFY(!editing());
    }
    // Ctrl+A, then a click: the same.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects every program, the biggest multiple selection there is.
    QCOMPARE(view->GetSelectedPositions().size(), std::size_t(kDocumentPrograms));
    clickRow(2);
    QCOMPARE(view->GetSelectedPositions(), std::vector<int>{2});
    QTest::qWait(wait);
    QVERIFY(!editing());
    // The row is now the one selected: a further click edits its name.
    clickRow(2);
    // QTRY_VERIFY polls, because the editor opens only after the delayed edit trigger fires.
    QTRY_VERIFY(editing());
    QCOMPARE(view->GetSelectedPositions(), std::vector<int>{2});
}

void TestListViews::dividerDragSavesWidths()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CBankListView* view = activeView(*app);
    QHeaderView* header = view->GetListCtrl()->header();
    // A resize that no drag makes is not saved.
    header->resizeSection(3, 77);
    settle();
    QVERIFY(!settings().contains("Settings/Column 3"));

    // The last pixel of section 1 lies on its right divider, where a press grabs the resize
    // handle.
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 25, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 25, y));
    // Nothing is written at release; the save happens only after the header has had a chance to
    // settle.
    QVERIFY(!settings().contains("Settings/Column 1")); // saved once the header has settled
    settle();
    // The saved value is compared with the actual section size rather than an assumed old width
    // plus 25.
    const int dragged = header->sectionSize(1);
    QCOMPARE(settings().value("Settings/Column 1").toInt(), dragged);
    QCOMPARE(settings().value("Settings/Column 3").toInt(), 77);
    // A program list drag writes neither combiprogram widths nor any sort state.
    QVERIFY(!settings().contains("Settings/CombiColumn 0"));
    QVERIFY(!settings().contains("Settings/SortOrder"));
}

void TestListViews::headerClicksSortAndPersist()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CBankListView* view = activeView(*app);
    CSondrelDoc* document = view->GetDocument();
    nameFive(*document);

    // Each entry gives the header clicked, the value SortAscending must hold afterwards, and the
    // display order by bank position. Clicking the same header toggles 0 and 1. A new header
    // starts again at 0, with the name sort case-insensitive and column 1 sorting by position.
    const struct {
        int column;
        int storedDescending;
        std::vector<int> order;
    } clicks[] = {
        {0, 0, {1, 3, 2, 0, 4}}, {0, 1, {4, 0, 2, 3, 1}}, {1, 0, {0, 1, 2, 3, 4}},
        {1, 1, {4, 3, 2, 1, 0}}, {1, 0, {0, 1, 2, 3, 4}},
    };
    // The five clicks run: name up, name down, position up, position down, and position up again.
    // A third click on a header does not return the list to unsorted.
    for (const auto& click : clicks) {
        clickHeader(*view, click.column);
        QCOMPARE(settings().value("Settings/SortOrder").toInt(), click.column);
        QCOMPARE(settings().value("Settings/SortAscending").toInt(), click.storedDescending);
        QCOMPARE(shownPositions(*view), click.order);
    }
    // Columns 2 to 5 are each clicked twice. SortState's flag is false after the first click and
    // true after the second, when the setting holds 1.
    for (int column = 2; column < 6; ++column) {
        clickHeader(*view, column);
        QCOMPARE(view->GetModel()->sortState(), (SortState{column, false}));
        clickHeader(*view, column);
        QCOMPARE(view->GetModel()->sortState(), (SortState{column, true}));
        QCOMPARE(settings().value("Settings/SortAscending").toInt(), 1);
    }
    // Sorting changes only the view, never the document.
    QVERIFY(!document->IsModified());

    // A list opened later starts from the stored state; the other kind has its own.
    clickHeader(*view, 0);
    // A new document's list reads the stored state. The last click was the first click on column
    // 0, so it starts at {0, false}.
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_NEW));
    CBankListView* second = activeView(*app);
    QVERIFY(second != view);
    QCOMPARE(second->GetModel()->sortState(), (SortState{0, false}));
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    CBankListView* combis = activeView(*app);
    // With no Combi keys stored, the combiprogram list starts unsorted, as {-1, true}.
    QCOMPARE(combis->GetModel()->sortState(), (SortState{-1, true}));
    clickHeader(*combis, 2);
    QCOMPARE(settings().value("Settings/CombiSortOrder").toInt(), 2);
    QCOMPARE(settings().value("Settings/CombiSortAscending").toInt(), 0);
    // The combiprogram click writes only the Combi keys; the program sort key keeps its 0.
    QCOMPARE(settings().value("Settings/SortOrder").toInt(), 0);
}

void TestListViews::deleteNonAdjacentRowsOfSortedList()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CBankListView* view = activeView(*app);
    CSondrelDoc* document = view->GetDocument();
    nameFive(*document);
    clickHeader(*view, 0); // alpha(1) bravo(3) Charlie(2) Delta(0) echo(4)
    // Display rows 0 and 2 are alpha and Charlie, whose bank positions are 1 and 2.
    selectRows(*view, {0, 2});
    // Selected positions come back in bank order, not display order.
    QCOMPARE(view->GetSelectedPositions(), (std::vector<int>{1, 2}));
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_EDIT_DELETE));
    // The remaining programs keep their bank order: positions 0, 3 and 4 become 0, 1 and 2.
    QCOMPARE(programNames(*document->GetBank()),
             (std::vector<QByteArray>{"Delta", "bravo", "echo"}));
    QVERIFY(document->IsModified());
    QCOMPARE(view->GetModel()->rowCount(), 3);
    // The list stays sorted by name after the rebuild. bravo comes first and its position column
    // now reads 1.
    QCOMPARE(view->GetModel()->index(0, 0).data().toString(), "bravo");
    QCOMPARE(view->GetModel()->index(0, 1).data().toString(), "1");
    // The deleted rows were the selection, so nothing is left selected.
    QVERIFY(view->GetSelectedPositions().empty());
    QCOMPARE(document->GetBank()->combiCount(), 3);

    // The combiprogram list deletes combiprograms only.
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    CBankListView* combis = activeView(*app);
    // Two of the three combiprograms are selected; deleting them must leave the three programs
    // alone.
    selectRows(*combis, {0, 2});
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_EDIT_DELETE));
    QCOMPARE(document->GetBank()->combiCount(), 1);
    QCOMPARE(document->GetBank()->programCount(), 3);
}

void TestListViews::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("new name") << "Zebra" << false << QByteArray("Zebra");
    // Thirty characters are typed; the expected stored name keeps only the first 27.
    QTest::newRow("30 characters")
        << "ZYXWVUTSRQPONMLKJIHGFEDCBA0123" << false << QByteArray("ZYXWVUTSRQPONMLKJIHGFEDCBA0");
    // An empty name is not stored; the old name stays and the document is not modified.
    QTest::newRow("empty") << "" << false << QByteArray("bravo");
    // Escape discards the edit even though text was typed.
    QTest::newRow("cancelled") << "Zebra" << true << QByteArray("bravo");
}

void TestListViews::rename()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(QByteArray, stored);
    ScriptedPrompts prompts;
    const auto app = start();
    CBankListView* view = activeView(*app);
    CSondrelDoc* document = view->GetDocument();
    nameFive(*document);
    clickHeader(*view, 0);
    // After the name sort, row 1 shows bravo, which sits at bank position 3.
    selectRows(*view, {1}); // bravo, position 3
    // With exactly one row selected, Rename opens the inline editor on that row's name cell.
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_EDIT_RENAME));
    auto* editor = view->GetListCtrl()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), "bravo");
    editor->setText(typed);
    QTest::keyClick(editor, cancel ? Qt::Key_Escape : Qt::Key_Return);
    settle();
    QCOMPARE(QByteArray(document->GetBank()->program(3).name), stored);
    // Any stored name other than the old one means the edit was taken and must mark the document
    // modified.
    const bool changed = stored != "bravo";
    QCOMPARE(document->IsModified(), changed);
    // After the rebuild the row at the edited row's index is selected.
    if (changed) {
        // The list is rebuilt after the rename. The selection lands on whatever position now shows
        // at display row 1, not on the renamed record.
        QCOMPARE(view->GetSelectedPositions(), std::vector<int>{view->GetModel()->positionAt(1)});
        // Both accepted names start with Z, which sorts after echo case-insensitively, so position
        // 3 moves to the last row.
        QCOMPARE(view->GetModel()->positionAt(4), 3); // the new name sorts last
    }
}

// Each case sets a selection in both lists and checks every command's enable state through
// IsCommandEnabled and through the frame's actions.
void TestListViews::enableRules()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CMainFrame* frame = app->GetMainFrame();
    QVERIFY(frame->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    CBankListView* combis = activeView(*app);
    QVERIFY(frame->RouteCommand(ID_VIEW_PROGRAMS));
    CBankListView* programs = activeView(*app);
    // Both lists belong to the one document, each in its own window.
    QVERIFY(programs != combis);

    const struct {
        std::vector<int> rows;
        bool view;
        bool rename;
        bool remove;
    } cases[] = {{{}, false, false, false}, {{4}, true, true, true}, {{1, 6}, false, false, true}};
    for (const auto& c : cases) {
        for (CBankListView* list : {programs, combis}) {
            // Commands go to the active list, so the list has to be activated before its selection
            // is checked.
            frame->MDIActivate(list->GetParentFrame());
            selectRows(*list, c.rows);
            // Each list kind has its own View command.
            const int viewCommand = list == programs ? ID_EDIT_VIEW_PROGRAM : ID_EDIT_VIEW_COMBI;
            QCOMPARE(frame->IsCommandEnabled(viewCommand), c.view);
            QCOMPARE(frame->IsCommandEnabled(ID_EDIT_RENAME), c.rename);
            QCOMPARE(frame->IsCommandEnabled(ID_EDIT_DELETE), c.remove);
            // Insert and Undo stay disabled whatever is selected.
            QVERIFY(!frame->IsCommandEnabled(ID_EDIT_INSERT));
            QVERIFY(!frame->IsCommandEnabled(ID_EDIT_UNDO));
            // The command that opens the other kind of list stays enabled, as do Import, Export
            // and the print commands.
            QVERIFY(frame->IsCommandEnabled(list == programs ? ID_VIEW_COMBIPROGRAMS
                                                             : ID_VIEW_PROGRAMS));
            QVERIFY(frame->IsCommandEnabled(ID_FILE_IMPORT));
            QVERIFY(frame->IsCommandEnabled(ID_FILE_EXPORT));
            QVERIFY(frame->IsCommandEnabled(ID_FILE_PRINT));
            QVERIFY(frame->IsCommandEnabled(ID_FILE_PRINT_PREVIEW));
            // The QAction states are compared only after settle, once they have caught up with the
            // enable rules.
            settle();
            QCOMPARE(frame->GetAction(viewCommand)->isEnabled(), c.view);
            QCOMPARE(frame->GetAction(ID_EDIT_DELETE)->isEnabled(), c.remove);
        }
    }
    // Commands that need one record do nothing with two selected.
    selectRows(*programs, {1, 6});
    frame->MDIActivate(programs->GetParentFrame());
    // RouteCommand still returns true; the check that no dialog title and no editor appeared shows
    // that the command itself did nothing.
    QVERIFY(frame->RouteCommand(ID_EDIT_VIEW_PROGRAM));
    QVERIFY(frame->RouteCommand(ID_EDIT_RENAME));
    QVERIFY(prompts.dialogTitles.isEmpty());
    QVERIFY(!programs->GetListCtrl()->viewport()->findChild<QLineEdit*>());
}

// While Rename or Copy is disabled its key does nothing: the list neither opens its
// editor nor puts the current row's text on the clipboard.
void TestListViews::disabledKeysDoNothing()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CMainFrame* frame = app->GetMainFrame();
    // Activating the frame and focusing the list lets the key clicks go through the same shortcut
    // handling as real typing.
    frame->activateWindow();
    CBankListView* view = activeView(*app);
    QTreeView* list = view->GetListCtrl();
    list->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // Both cases, two rows and no row, leave Rename disabled. The current index is still set on
    // row 1, so a key acting on the current row would have a target.
    for (const std::vector<int>& rows : {std::vector<int>{1, 6}, std::vector<int>{}}) {
        // The current index is set before selectRows; ClearAndSelect changes the selection but not
        // the current index.
        list->setCurrentIndex(view->GetModel()->index(1, 0));
        selectRows(*view, rows);
        settle();
        QVERIFY(!frame->GetAction(ID_EDIT_RENAME)->isEnabled());
        // F2 is the tree view's own edit key, which is separate from the frame's Rename command.
        QTest::keyClick(list, Qt::Key_F2);
        settle();
        QVERIFY(!list->viewport()->findChild<QLineEdit*>());
    }
    // The last case left nothing selected, so Copy is disabled.
    QVERIFY(!frame->GetAction(ID_EDIT_COPY)->isEnabled());
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Insert, Qt::ControlModifier);
    // Both copy shortcuts are tried. The clipboard must still hold the text put there before.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestListViews::viewParametersAndDoubleClick()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CBankListView* view = activeView(*app);
    CSondrelDoc* document = view->GetDocument();
    // Renaming through the bank directly does not mark the document modified; the last check
    // relies on this.
    document->GetBank()->program(5).setName("Basic");
    QStringList titles;
    // Each dialog is shown, its title recorded and the dialog rejected. Three handlers are queued,
    // one for each dialog this test opens.
    const auto showAndClose = [&titles](QDialog& dialog) {
        dialog.show();
        titles << dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    prompts.modalHandlers = {showAndClose, showAndClose, showAndClose};
    selectRows(*view, {5});
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_EDIT_VIEW_PROGRAM));
    // A double-click posts View...: the dialog opens after the click's handling.
    const QTreeView* list = view->GetListCtrl();
    const QRect row = list->visualRect(view->GetModel()->index(2, 0));
    // A single click and then a double click on row 2. Only the double click asks for View....
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // Right after the double click only the first dialog has opened. The second opens during
    // settle.
    QCOMPARE(titles.size(), 1);
    settle();
    QCOMPARE(titles, (QStringList{"Program 5 Parameters", "Program 2 Parameters"}));

    QVERIFY(app->GetMainFrame()->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    // The combiprogram list is unsorted, so row 12 is combiprogram 12.
    selectRows(*activeView(*app), {12});
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_EDIT_VIEW_COMBI));
    QCOMPARE(titles.last(), "Combiprogram 12 Parameters");
    // Viewing parameters, even in three dialogs, never modifies the document.
    QVERIFY(!document->IsModified());
}

void TestListViews::keyboardSearchByName()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CBankListView* view = activeView(*app);
    CSondrelDoc* document = view->GetDocument();
    nameFive(*document);
    clickHeader(*view, 0);
    view->GetListCtrl()->setFocus();
    // Typing "ch" extends the search from "c". Matching ignores case, so it lands on Charlie at
    // display row 2, bank position 2.
    QTest::keyClicks(view->GetListCtrl(), "ch");
    QCOMPARE(view->GetModel()->positionAt(view->GetListCtrl()->currentIndex().row()), 2);
}

void TestListViews::rightClickShowsEditMenu()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CBankListView* view = activeView(*app);
    QString shown;
    // A zero timer queued before the emit runs inside the menu's own event loop. That records the
    // popup's title and closes it, so control comes back to the comparison.
    QTimer::singleShot(0, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu->title();
            menu->close();
        }
    });
    emit view->GetListCtrl()->customContextMenuRequested(QPoint(10, 10));
    QCOMPARE(shown, "&Edit");
}

void TestListViews::twoWindowsOfOneDocument()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CMainFrame* frame = app->GetMainFrame();
    CSondrelDoc* document = activeDocument(*app);
    // Counts the MDI subwindows of the main frame.
    const auto windows = [frame] { return frame->GetMdiArea()->subWindowList().size(); };
    QCOMPARE(windows(), 1);
    QVERIFY(frame->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    QCOMPARE(windows(), 2);
    // The document keeps a pointer to each of its lists; opening the combiprogram list sets
    // m_pCombiView to the new window.
    QCOMPARE(document->m_pCombiView, activeView(*app));
    // The frame's menu id follows the kind of the active list.
    QCOMPARE(frame->GetMenuId(), 133);
    QCOMPARE(activeView(*app)->GetModel()->rowCount(), kDocumentCombis);
    // Asking for a list that is already open activates its window instead of adding a third.
    QVERIFY(frame->RouteCommand(ID_VIEW_PROGRAMS));
    QCOMPARE(windows(), 2);
    QCOMPARE(document->m_pProgramView, activeView(*app));
    QCOMPARE(frame->GetMenuId(), 129);
    QVERIFY(frame->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    QCOMPARE(windows(), 2);
    QCOMPARE(document->m_pCombiView, activeView(*app));

    // An edit reports once and rebuilds the list of its kind only; a new bank rebuilds both.
    CBankListView* combis = activeView(*app);
    auto* programs = static_cast<CBankListView*>(document->m_pProgramView);
    // The program list selection must survive an edit that touches only combiprograms.
    programs->SelectPositions({3});
    int changes = 0;
    QObject counter;
    QObject::connect(document, &CSondrelDoc::bankChanged, &counter, [&changes] { ++changes; });
    // One combiprogram rename emits bankChanged once and rebuilds only the combiprogram list.
    document->RenameRecord(kCombiRecords, 0, "Combo");
    QCOMPARE(changes, 1);
    QCOMPARE(combis->GetModel()->index(0, 0).data().toString(), "Combo");
    QCOMPARE(programs->GetSelectedPositions(), std::vector<int>{3});
    Bank replaced(2, 1);
    replaced.combi(0).setName("New");
    // A whole new bank rebuilds both lists. The program list drops to 2 rows and loses its
    // selection.
    document->ReplaceBank(replaced);
    QCOMPARE(changes, 2);
    QCOMPARE(combis->GetModel()->index(0, 0).data().toString(), "New");
    QCOMPARE(programs->GetModel()->rowCount(), 2);
    QVERIFY(programs->GetSelectedPositions().empty());
    QVERIFY(document->IsModified());

    // Closing the combiprogram window clears the document's pointer; asking again opens a fresh
    // window.
    activeView(*app)->GetParentFrame()->close();
    settle();
    QCOMPARE(windows(), 1);
    QVERIFY(document->m_pCombiView == nullptr);
    QVERIFY(frame->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    QCOMPARE(windows(), 2);
    QCOMPARE(document->m_pCombiView, activeView(*app));
}

void TestListViews::importByFilterAndType_data()
{
    // filter is the 1-based entry chosen in the open dialog. type is the button picked in the file
    // type question, with -1 meaning the question must not be asked. programs and combis are the
    // counts expected after the import.
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("programs");
    QTest::addColumn<int>("combis");
    // An image without combiprogram markers reads as Wave 2.2 unless told otherwise.
    QTest::newRow("fxb filter: no question") << 1 << -1 << 100 << 0;
    QTest::newRow("syx filter, automatic") << 2 << 0 << 100 << 0;
    QTest::newRow("usr filter, wave 2.2") << 3 << 1 << 100 << 0;
    QTest::newRow("all files, wave 2.3") << 4 << 2 << 87 << 20;
}

void TestListViews::importByFilterAndType()
{
    QFETCH(int, filter);
    QFETCH(int, type);
    QFETCH(int, programs);
    QFETCH(int, combis);
    // The same 5120 zero bytes are read under every filter and type; only the answers change the
    // result.
    const QString image = m_dir.filePath("image.bin");
    QVERIFY(writeBytes(image, QByteArray(5120, '\0')));
    ScriptedPrompts prompts;
    const auto app = start();
    // Both lists are opened first, so the end of the test can check that each was rebuilt.
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_VIEW_COMBIPROGRAMS));
    CSondrelDoc* document = activeDocument(*app);
    // One scripted answer to the open dialog: the path and the filter index.
    prompts.openChoices = {{image, filter}};
    if (type >= 0) {
        prompts.modalHandlers = {chooseType(type)};
    }
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_IMPORT));
    QCOMPARE(prompts.openRequests.size(), 1);
    QCOMPARE(prompts.openRequests[0].filters,
             "Waldorf Wave 2.V or Korvane .FXB files (*.fxb);;Wave V8 SysEx files (*.syx);;"
             "Waveterm A/B .USR files (*.usr);;All Files (*.*)");
    // The file type question appears exactly when a type was scripted; no message box appears in
    // any row.
    QCOMPARE(prompts.dialogTitles, type >= 0 ? QStringList{"Select file type"} : QStringList{});
    QVERIFY(prompts.messages.isEmpty());
    QCOMPARE(document->GetBank()->programCount(), programs);
    QCOMPARE(document->GetBank()->combiCount(), combis);
    QCOMPARE(document->GetBank()->program(7).nameText(), "PPG Program 007");
    QVERIFY(document->IsModified());
    // Both lists show the new bank.
    auto* programList = static_cast<CBankListView*>(document->m_pProgramView);
    auto* combiList = static_cast<CBankListView*>(document->m_pCombiView);
    QCOMPARE(programList->GetModel()->rowCount(), programs);
    QCOMPARE(combiList->GetModel()->rowCount(), combis);
}

void TestListViews::importFailureAndCancel()
{
    const QString shortFile = m_dir.filePath("short.bin");
    // 4000 bytes is shorter than the 5120-byte image that imports cleanly.
    QVERIFY(writeBytes(shortFile, QByteArray(4000, '\0')));
    ScriptedPrompts prompts;
    const auto app = start();
    CSondrelDoc* document = activeDocument(*app);
    // A marked name and the unmodified flag show afterwards that no import replaced the bank.
    document->GetBank()->program(0).setName("Mine");
    CMainFrame* frame = app->GetMainFrame();

    // Cancelled file dialog, cancelled type question: nothing happens, nothing is said.
    prompts.openChoices = {{}, {shortFile, 2}};
    QVERIFY(frame->RouteCommand(ID_FILE_IMPORT));
    QVERIFY(frame->RouteCommand(ID_FILE_IMPORT));
    QCOMPARE(prompts.dialogTitles, QStringList{"Select file type"});
    QVERIFY(prompts.messages.isEmpty());

    // A failed import names the file, the reason and the code, and changes nothing.
    const QString missing = m_dir.filePath("missing.syx");
    // Both files are read with filter 1. The short file fails as an unrecognised bank; the missing
    // file fails with the system's error text.
    prompts.openChoices = {{shortFile, 1}, {missing, 1}};
    QVERIFY(frame->RouteCommand(ID_FILE_IMPORT));
    QVERIFY(frame->RouteCommand(ID_FILE_IMPORT));
    QCOMPARE(prompts.messages.size(), 2);
    QCOMPARE(prompts.messages[0],
             "Cannot import " + shortFile + ": not a recognised bank file (code 7)");
    // The text between the path and the reason is not fixed here, so only the start and the end
    // are compared.
    QVERIFY2(prompts.messages[1].startsWith("Cannot import " + missing + ": "),
             qPrintable(prompts.messages[1]));
    QVERIFY2(prompts.messages[1].endsWith(": No such file or directory (code 1)"),
             qPrintable(prompts.messages[1]));
    QCOMPARE(document->GetBank()->program(0).nameText(), "Mine");
    QCOMPARE(document->GetBank()->programCount(), kDocumentPrograms);
    QVERIFY(!document->IsModified());
}

void TestListViews::importWithoutDocument()
{
    const QString image = m_dir.filePath("image.bin");
    QVERIFY(writeBytes(image, QByteArray(5120, '\0')));
    ScriptedPrompts prompts;
    const auto app = start();
    CMainFrame* frame = app->GetMainFrame();
    // Closing the only window closes the document, leaving the frame with no document.
    activeView(*app)->GetParentFrame()->close();
    settle();
    QVERIFY(app->GetDocuments().isEmpty());
    QCOMPARE(frame->GetMenuId(), 128);
    // Import stays enabled with no document open; it creates one.
    QVERIFY(frame->IsCommandEnabled(ID_FILE_IMPORT));

    // The new document's import runs once its window is in place; cancelling it
    // leaves the new document open.
    QVERIFY(frame->RouteCommand(ID_FILE_IMPORT));
    QCOMPARE(app->GetDocuments().size(), 1);
    QVERIFY(prompts.openRequests.isEmpty());
    settle();
    QCOMPARE(prompts.openRequests.size(), 1);
    QCOMPARE(app->GetDocuments().size(), 1);
    // The cancelled import still leaves the new document open; each new document takes the next
    // title number.
    QCOMPARE(activeDocument(*app)->GetTitle(), "new2");

    activeView(*app)->GetParentFrame()->close();
    settle();
    // With the second document closed, a scripted file and filter complete the import into a third
    // document.
    prompts.openChoices = {{image, 1}};
    QVERIFY(frame->RouteCommand(ID_FILE_IMPORT));
    settle();
    QCOMPARE(app->GetDocuments().size(), 1);
    CSondrelDoc* document = activeDocument(*app);
    QCOMPARE(document->GetTitle(), "new3");
    QCOMPARE(document->GetBank()->programCount(), 100);
    QVERIFY(document->IsModified());
    QCOMPARE(activeView(*app)->GetModel()->rowCount(), 100);
}

void TestListViews::fileDialogsStartWhereTheDocumentIs()
{
    QTemporaryDir imports;
    QTemporaryDir exports;
    QTemporaryDir saved;
    const QString image = imports.filePath("image.bin");
    QVERIFY(writeBytes(image, QByteArray(5120, '\0')));
    ScriptedPrompts prompts;
    const auto app = start();
    CMainFrame* frame = app->GetMainFrame();
    // Collects the folder each file dialog was opened in, in request order.
    const auto startFolders = [](const QList<ScriptedPrompts::FileRequest>& requests) {
        QStringList folders;
        for (const auto& request : requests) {
            folders << request.path;
        }
        return folders;
    };

    // A new document: each dialog starts where it was used last, at first in the
    // working folder; a cancelled dialog remembers nothing.
    prompts.openChoices = {{}, {image, 1}};
    prompts.saveChoices = {{exports.filePath("out.syx"), 4}};
    for (const int command :
         {ID_FILE_IMPORT, ID_FILE_IMPORT, ID_FILE_EXPORT, ID_FILE_IMPORT, ID_FILE_EXPORT}) {
        QVERIFY(frame->RouteCommand(command));
    }
    const QString working = QDir::currentPath();
    QCOMPARE(startFolders(prompts.openRequests), (QStringList{working, working, imports.path()}));
    QCOMPARE(startFolders(prompts.saveRequests), (QStringList{working, exports.path()}));

    // Once the document has a file, every dialog starts in its folder.
    prompts.saveChoices = {{saved.filePath("bank.sdr"), 1}};
    // Save As proposes new1.sdr in the working folder; the document is then saved in the saved
    // folder.
    QVERIFY(frame->RouteCommand(ID_FILE_SAVE_AS));
    QCOMPARE(prompts.saveRequests.last().path, working + "/new1.sdr");
    QVERIFY(frame->RouteCommand(ID_FILE_IMPORT));
    QVERIFY(frame->RouteCommand(ID_FILE_EXPORT));
    // With a file behind the document, import and export both start in its folder instead of the
    // last one used.
    QCOMPARE(prompts.openRequests.last().path, saved.path());
    QCOMPARE(prompts.saveRequests.last().path, saved.path());
    selectRows(*activeView(*app), {0});
    // The program View dialog's &Save... button opens a save dialog. Its proposed name is built
    // from the record and lies in the document's folder.
    prompts.modalHandlers = {[](QDialog& dialog) {
        dialog.show();
        for (auto* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == "&Save...") {
                button->click();
            }
        }
        return int(QDialog::Rejected);
    }};
    QVERIFY(frame->RouteCommand(ID_EDIT_VIEW_PROGRAM));
    QCOMPARE(prompts.saveRequests.last().path, saved.filePath("000_PPG Program 000.lst"));
}

void TestListViews::exportEveryFormat()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CSondrelDoc* document = activeDocument(*app);
    document->GetBank()->program(3).setName("Export me");
    // Each format is saved to a name without an extension under that format's filter. The file
    // written must equal exportBank's bytes for the same bank and filter index.
    for (const ExportFormat& format : kExportFormats) {
        // A name without extension gets the format's own.
        const QString base = m_dir.filePath(QStringLiteral("export%1").arg(format.filterIndex));
        prompts.saveChoices = {{base, format.filterIndex}};
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_EXPORT));
        const std::vector<std::uint8_t> expected =
            exportBank(*document->GetBank(), format.filterIndex);
        // The extension the format adds is the one the check reads back.
        const QByteArray written = fileBytes(base + "." + format.extension);
        QCOMPARE(written, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                     static_cast<qsizetype>(expected.size())));
    }
    QStringList entries;
    for (const ExportFormat& format : kExportFormats) {
        entries << format.filterEntry;
    }
    // The filter string is every format's entry joined with ";;", in the order of kExportFormats.
    QCOMPARE(prompts.saveRequests.last().filters, entries.join(";;"));
    QCOMPARE(entries[2], "Waldorf Wave 2.V >= V1.2.3 .FXB files (Waldorf) (*.fxb)");
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(prompts.questions.isEmpty());
    QVERIFY(!document->IsModified());
    // Formats 7 and 8 write identical bytes under different extensions.
    QCOMPARE(fileBytes(m_dir.filePath("export7.usr")), fileBytes(m_dir.filePath("export8.bin")));
    QCOMPARE(fileBytes(m_dir.filePath("export1.fxb")).size(), 52892);
}

void TestListViews::exportFailure()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CSondrelDoc* document = activeDocument(*app);
    const QString kept = m_dir.filePath("kept.syx");
    // A file holding "old" makes the third export ask before overwriting.
    QVERIFY(writeBytes(kept, "old"));
    const QString unwritable = m_dir.filePath("no/such/folder/bank.syx");
    // Three exports run. The first dialog is cancelled. The second picks a path in a folder that
    // does not exist. The third picks "kept", which becomes kept.syx, and its overwrite question
    // is answered No.
    prompts.saveChoices = {{}, {unwritable, 4}, {m_dir.filePath("kept"), 4}};
    prompts.answers = {UserPrompts::Answer::No};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_EXPORT));
    }
    // Only the unwritable path produces a message; the cancel and the refused overwrite say
    // nothing.
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0], "Cannot export to " + unwritable + ": No such file or directory");
    QCOMPARE(prompts.questions.size(), 1);
    QVERIFY(prompts.questions[0].contains(kept));
    QCOMPARE(fileBytes(kept), QByteArray("old"));
    QVERIFY(!document->IsModified());
}

void TestListViews::printing()
{
    ScriptedPrompts prompts;
    const auto app = start();
    CSondrelDoc* document = activeDocument(*app);
    QPrinter& printer = app->GetMainFrame()->GetPrinter();
    // PDF output lets printing run without a real printer and produces a file that can be
    // inspected.
    printer.setOutputFormat(QPrinter::PdfFormat);

    // Print Setup for PDF output is a page setup of our own; Qt's would complain.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPageSetupDialog")));
    // The handler fills in CPageSetupDialog only and returns -1 for any other dialog.
    prompts.modalHandlers = {[](QDialog& dialog) {
        auto* setup = qobject_cast<CPageSetupDialog*>(&dialog);
        if (setup == nullptr) {
            return -1;
        }
        // Letter is found by its item data rather than its shown text.
        setup->m_paperSize->setCurrentIndex(
            setup->m_paperSize->findData(QVariant::fromValue(QPageSize::Letter)));
        setup->m_landscape->setChecked(true);
        setup->m_margins[0]->setValue(25);
        setup->accept();
        return setup->result();
    }};
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_PRINT_SETUP));
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter).left(), 25.0);

    // The PDF carries the document's title, on the paper chosen.
    const QString direct = m_dir.filePath("direct.pdf");
    printer.setOutputFileName(direct);
    // Print Direct writes to the printer's output file without asking.
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_PRINT_DIRECT));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QVERIFY2(!pdfinfo.isEmpty(), "pdfinfo is not installed (scripts/setup.sh installs it)");
    QProcess info;
    info.start(pdfinfo, {direct});
    QVERIFY(info.waitForFinished(20000));
    const QString described = QString::fromLatin1(info.readAllStandardOutput());
    // The PDF's Title line must be exactly the document title, new1.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^Title: +new1$"), QRegularExpression::MultilineOption)
            .match(described)
            .hasMatch(),
        qPrintable(described));
    // Letter in landscape is 792 by 612 points.
    QVERIFY2(described.contains(QStringLiteral("792 x 612 pts (letter)")), qPrintable(described));

    // Print asks first through the print dialog; cancelled, nothing is printed.
    const QString asked = m_dir.filePath("asked.pdf");
    printer.setOutputFileName(asked);
    // No handler is queued for this print dialog, so it ends cancelled and no file appears.
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_PRINT));
    QVERIFY(!QFile::exists(asked));
    prompts.modalHandlers = {[](QDialog&) { return int(QDialog::Accepted); }};
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_PRINT));
    QVERIFY(fileBytes(asked).startsWith("%PDF"));

    int previewPages = 0;
    // The preview handler prints the active list into its own PDF to count the pages, then rejects
    // the preview dialog; it returns -1 for any other dialog.
    prompts.modalHandlers = {[&previewPages, &app, this](QDialog& dialog) {
        QPrinter pdf;
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(m_dir.filePath("preview.pdf"));
        previewPages = activeView(*app)->PrintList(pdf);
        return dialog.metaObject()->className() == QByteArray("QPrintPreviewDialog")
                   ? int(QDialog::Rejected)
                   : -1;
    }};
    QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_PRINT_PREVIEW));
    QVERIFY(previewPages >= 2); // 87 rows
    // Four dialogs have opened: page setup, the cancelled print, the accepted print and the
    // preview.
    QCOMPARE(prompts.dialogTitles.size(), 4);
    QVERIFY(!document->IsModified());
}

// Creates the application and runs the test slots.
QTEST_MAIN(TestListViews)
#include "test_list_views.moc"
