// The parameter dialogs (caption, listing, font, Save... with its default names,
// overwrite question and failure message), the file type dialog, the About box, and
// Qt's file dialog and message box as the prompts show them.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "dialogs/AboutDialog.h"
#include "dialogs/CombiParamsDialog.h"
#include "dialogs/FileTypeDialog.h"
#include "dialogs/ProgramParamsDialog.h"
#include "listings/CombiListing.h"
#include "listings/ProgramListing.h"
#include "model/Bank.h"
#include "shell/UserPrompts.h"
#include "tests/gui/ScriptedPrompts.h"

using namespace sondrel;

namespace {

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// the same here.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns only from this helper on a failed open: the failure is recorded, but the calling
// test goes on. The QFile closes when it goes out of scope, so the bytes are on disk before the
// caller reads them back.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The text must match exactly, with its '&' mnemonic marker, as in "&Save...". The first match in
// findChildren order is returned, and nullptr when no button matches.
QPushButton* button(QWidget& dialog, const QString& text)
{
    for (auto* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

} // namespace

// Each test builds its dialog by hand and answers every prompt through ScriptedPrompts, so no real
// file dialog or message box blocks the run. The exceptions are the tests that drive Qt's own
// dialogs through whenShown.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test-only locations, so nothing the dialogs remember
        // lands among the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        // The icons live in the application's library.
        Q_INIT_RESOURCE(sondrel);
    }
    // Clearing before each test means no remembered folder or dialog size from an earlier test
    // leaks in. programDialog relies on this when it expects the working folder.
    void init() { QSettings(QStringLiteral("Tolm"), QStringLiteral("Sondrel")).clear(); }
    void programDialog_data();
    void programDialog();
    void combiDialogCaptionAndDefaultName();
    void withoutRecord();
    void saveAsksBeforeReplacingAndStaysOpen();
    void failedSaveNamesFileAndReason();
    void fileTypeDialog();
    void qtFileDialogShowsEveryFile();
    void qtFileDialogShowsEveryColumnAndKeepsItsSize();
    void messageKeepsAFailureOfNormalLengthOnOneLine();
    void aboutBox();
};

// The default file name is the position in three digits, an underscore and the name: 5 and "Basic"
// give "005_Basic.lst". An empty name drops the underscore: 0 gives "000.lst".
void TestDialogs::programDialog_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("named") << 5 << QByteArray("Basic") << "Program 5 Parameters"
                           << "005_Basic.lst";
    // The name goes into the file name exactly as stored, Latin-1 and all.
    QTest::newRow("latin-1 name") << 12 << QByteArray("Br\xfc/cke") << "Program 12 Parameters"
                                  << QString::fromUtf8("012_Br\u00fc/cke.lst");
    QTest::newRow("empty name") << 0 << QByteArray() << "Program 0 Parameters"
                                << "000.lst";
}

// The dialog's bank and record pointers are set before show(). The caption and listing are checked
// only after it.
void TestDialogs::programDialog()
{
    QFETCH(int, position);
    QFETCH(QByteArray, name);
    QFETCH(QString, caption);
    QFETCH(QString, fileName);
    Bank bank(87, 20);
    bank.program(position).setName(name.toStdString());
    ScriptedPrompts prompts;
    CProgramParamsDialog dialog(nullptr);
    dialog.m_bank = &bank;
    dialog.m_record = &bank.program(position);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    const std::string listing = BuildProgramListing(bank, &bank.program(position));
    QCOMPARE(dialog.m_listing, listing);
    auto* text = dialog.findChild<QPlainTextEdit*>();
    QVERIFY(text->isReadOnly());
    // The listing is kept with CRLF line ends, as saveAsksBeforeReplacingAndStaysOpen confirms.
    // The text box shows it decoded as Latin-1 with every '\r' removed.
    QCOMPARE(text->toPlainText(), QString::fromLatin1(listing).remove('\r'));
    QCOMPARE(text->font().pointSize(), 8);
    QVERIFY(QFontInfo(text->font()).fixedPitch());
    QCOMPARE(text->palette().color(QPalette::Base), QColor(0, 0, 204));
    QCOMPARE(text->palette().color(QPalette::Text), QColor(255, 255, 255));

    // No save choice is scripted, so the request is recorded and then treated as cancelled.
    // selectedFilter 1 is the first filter, Listing Files, since filter indexes here count from 1.
    button(dialog, "&Save...")->click();
    QCOMPARE(prompts.saveRequests.size(), 1);
    // Nothing remembered and no document: the working folder.
    QCOMPARE(prompts.saveRequests[0].path, QDir::current().filePath(fileName));
    QCOMPARE(prompts.saveRequests[0].filters, "Listing Files (*.lst);;All Files (*.*)");
    QCOMPARE(prompts.saveRequests[0].selectedFilter, 1);
    QVERIFY(prompts.messages.isEmpty()); // cancelled: nothing written, nothing said
}

// One ScriptedPrompts serves both rounds, so last() is the request from the current round. Unnamed
// combi 12 gives "C012.lst", and combi 3 named Pad gives "C003_Pad.lst".
void TestDialogs::combiDialogCaptionAndDefaultName()
{
    Bank bank(87, 20);
    bank.combi(3).setName("Pad");
    ScriptedPrompts prompts;
    for (const auto& [position, caption, fileName] :
         {std::tuple{12, "Combiprogram 12 Parameters", "C012.lst"},
          std::tuple{3, "Combiprogram 3 Parameters", "C003_Pad.lst"}}) {
        CCombiParamsDialog dialog(nullptr);
        dialog.m_bank = &bank;
        dialog.m_record = &bank.combi(position);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString(caption));
        QCOMPARE(dialog.m_listing, BuildCombiListing(bank, &bank.combi(position)));
        button(dialog, "&Save...")->click();
        QCOMPARE(prompts.saveRequests.last().path, QDir::current().filePath(fileName));
    }
}

// With no bank or record set, the caption shows position -1, the text is empty, and Save asks for
// no file at all.
void TestDialogs::withoutRecord()
{
    ScriptedPrompts prompts;
    CProgramParamsDialog dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), "Program -1 Parameters");
    QVERIFY(dialog.findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
    button(dialog, "&Save...")->click();
    QVERIFY(prompts.saveRequests.isEmpty());
}

// First click: "mine" becomes mine.lst, which exists, so a question is asked and answered No, and
// the file is untouched. Second click: the same question is answered Yes, and the file then holds
// exactly the listing. Third click: second.txt keeps its own extension and is new, so no third
// question is asked.
void TestDialogs::saveAsksBeforeReplacingAndStaysOpen()
{
    QTemporaryDir dir;
    Bank bank(87, 20);
    ScriptedPrompts prompts;
    CProgramParamsDialog dialog(nullptr);
    dialog.m_bank = &bank;
    dialog.m_record = &bank.program(5);
    dialog.show();
    const QByteArray listing = QByteArray::fromStdString(dialog.m_listing);

    // A name without extension gets ".lst"; an existing file there is replaced
    // whole, and only when the user says so.
    const QString old = dir.filePath("mine.lst");
    // Filler content that the replacement must remove entirely; comparing against the listing
    // alone proves nothing of it is left.
    writeBytes(old, QByteArray(20000, 'x'));
    prompts.saveChoices = {{dir.filePath("mine"), 1}, {dir.filePath("mine"), 1}};
    prompts.answers = {UserPrompts::Answer::No, UserPrompts::Answer::Yes};
    button(dialog, "&Save...")->click();
    QCOMPARE(fileBytes(old), QByteArray(20000, 'x'));
    button(dialog, "&Save...")->click();
    QCOMPARE(prompts.questions.size(), 2);
    QVERIFY(prompts.questions[0].contains(old));
    QCOMPARE(fileBytes(old), listing);
    QVERIFY(listing.contains("\r\n"));

    prompts.saveChoices = {{dir.filePath("second.txt"), 2}};
    button(dialog, "&Save...")->click();
    QCOMPARE(fileBytes(dir.filePath("second.txt")), listing);
    QCOMPARE(prompts.questions.size(), 2);
    QVERIFY(dialog.isVisible());
    QVERIFY(prompts.messages.isEmpty());
    // Exactly two files: mine.lst and second.txt, with nothing else left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// The "missing" folder does not exist, so the write fails. The single message must carry both the
// path and the system's reason, no file may appear, and the dialog stays open for another try.
void TestDialogs::failedSaveNamesFileAndReason()
{
    QTemporaryDir dir;
    Bank bank(87, 20);
    ScriptedPrompts prompts;
    CCombiParamsDialog dialog(nullptr);
    dialog.m_bank = &bank;
    dialog.m_record = &bank.combi(0);
    dialog.show();
    const QString path = dir.filePath("missing/C000.lst");
    prompts.saveChoices = {{path, 1}};
    button(dialog, "&Save...")->click();
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].contains(path), qPrintable(prompts.messages[0]));
    QVERIFY2(prompts.messages[0].contains("No such file or directory"),
             qPrintable(prompts.messages[0]));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(dialog.isVisible());
}

// m_nType is the index of the checked radio, and ImageType maps indexes 0, 1 and 2 to -1, 2 and 3.
void TestDialogs::fileTypeDialog()
{
    CFileTypeDialog dialog;
    QCOMPARE(dialog.windowTitle(), "Select file type");
    QCOMPARE(dialog.m_nType, 0);
    const auto radios = dialog.findChildren<QRadioButton*>();
    QStringList texts;
    for (auto* r : radios) {
        texts << r->text();
    }
    // The radios are indexed below in this same order, which is the order findChildren returns
    // them.
    QCOMPARE(texts, (QStringList{"&Automatic", "Wave 2.&2", "Wave 2.&3"}));
    dialog.show();
    QVERIFY(radios[0]->isChecked());
    const int imageTypes[] = {-1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        radios[i]->click();
        dialog.accept();
        QCOMPARE(dialog.m_nType, i);
        QCOMPARE(dialog.ImageType(), imageTypes[i]);
    }
    // Cancelling leaves the type as it was.
    dialog.show();
    radios[0]->click();
    dialog.reject();
    // The last accepted choice was index 2, so the click on the first radio is dropped by
    // reject().
    QCOMPARE(dialog.m_nType, 2);
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0, 0, 204));
}

// Qt's own file dialog, as users get it: "All Files (*.*)" lists files without an
// extension too, and the chosen entry comes back as its 1-based index.
void TestDialogs::qtFileDialogShowsEveryFile()
{
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("dump"));
    writeBytes(dump, "x");
    QStringList shown;
    // getOpenFileName blocks in the dialog's own event loop. This zero-delay timer fires inside
    // that loop, while the dialog is the active modal widget.
    QTimer::singleShot(0, [&shown, &dump] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->nameFilters();
            dialog->selectNameFilter(shown.value(1));
            dialog->selectFile(dump);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    const UserPrompts::FileChoice choice = UserPrompts::instance().getOpenFileName(
        nullptr, QStringLiteral("Import"),
        QStringLiteral("Wave V8 SysEx files (*.syx);;All Files (*.*)"), 1, dir.path());
    // "*.*" comes back as "*", which is why the extensionless file "dump" is listed and can be
    // selected.
    QCOMPARE(shown, (QStringList{"Wave V8 SysEx files (*.syx)", "All Files (*)"}));
    QCOMPARE(choice.path, dump);
    QCOMPARE(choice.filterIndex, 2);
}

// Runs check on the modal dialog of type T once it is up (after the dialog's own
// queued work), then closes it.
template <typename T> void whenShown(std::function<void(T&)> check)
{
    // QTRY_VERIFY polls until the modal dialog appears. processEvents lets the dialog's queued
    // work run before check looks at it, and reject() closes it so the blocking prompt call
    // returns.
    QTimer::singleShot(0, [check] {
        T* dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr);
        QCoreApplication::processEvents();
        check(*dialog);
        dialog->reject();
    });
}

// The first file dialog shows the dates of the file list whole; a size the user
// gives a file dialog is the size of the next one.
void TestDialogs::qtFileDialogShowsEveryColumnAndKeepsItsSize()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("bank.sdr")), "x");
    const QSize given(700, 450);
    int lastColumnEnd = 0;
    int listWidth = 0;
    int dateWidth = 0;
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(list);
        // The list fills in asynchronously, so its row count is polled rather than read once.
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
        const QHeaderView* header = list->header();
        const int last = header->count() - 1;
        QCOMPARE(header->model()->headerData(last, Qt::Horizontal).toString(), "Date Modified");
        // The right edge of the last column must lie within the viewport, so no date sits
        // off-screen. The section must also be at least as wide as the first row's date text.
        lastColumnEnd = header->sectionPosition(last) + header->sectionSize(last);
        listWidth = list->viewport()->width();
        dateWidth = list->fontMetrics().horizontalAdvance(
            list->model()->index(0, last, list->rootIndex()).data().toString());
        QVERIFY2(header->sectionSize(last) >= dateWidth, "the dates are cut");
        dialog.resize(given);
    });
    static_cast<void>(UserPrompts::instance().getOpenFileName(
        nullptr, QStringLiteral("Open"), QStringLiteral("All Files (*.*)"), 1, dir.path()));
    QVERIFY(dateWidth > 0);
    QVERIFY(lastColumnEnd <= listWidth);

    QSize shown;
    whenShown<QFileDialog>([&shown](QFileDialog& dialog) { shown = dialog.size(); });
    static_cast<void>(UserPrompts::instance().getSaveFileName(
        nullptr, QStringLiteral("Export"), QStringLiteral("All Files (*.*)"), 1, dir.path()));
    // The save dialog must open at 700 by 450, the size given to the earlier open dialog.
    QCOMPARE(shown, given);
}

// A failure message of a usual length stands on one line, and its code never
// breaks away from the reason when a longer one wraps.
void TestDialogs::messageKeepsAFailureOfNormalLengthOnOneLine()
{
    const QString message = QStringLiteral(
        "Cannot import /home/someone/synths/notes.txt: not a recognised bank file (code 7)");
    QString shown;
    int lines = 0;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shown = label->text();
        // Integer division of the label height by the line spacing counts the lines. A height of
        // one to just under two line spacings gives 1.
        lines = label->height() / label->fontMetrics().lineSpacing();
    });
    UserPrompts::instance().warning(nullptr, message);
    QCOMPARE(lines, 1);
    // Non-breaking spaces join "file", "(code" and "7)", so the code cannot wrap away from its
    // reason.
    QVERIFY2(shown.endsWith(QStringLiteral("file\u00A0(code\u00A07)")), qPrintable(shown));
}

// The About box has the proportions of 235 by 55 dialog units in its own font,
// with the icon beside the texts and every control clear of the edges.
void TestDialogs::aboutBox()
{
    CAboutDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.windowTitle(), "About Sondrel");
    // MapDialogRect turns the dialog units into pixels for the box's font. The width must match
    // exactly, and the height may grow by less than half: for 90 pixels, any height from 90 to 134
    // passes.
    const QSize units = about.MapDialogRect(QSize(235, 55));
    QCOMPARE(about.width(), units.width());
    QVERIFY2(about.height() >= units.height() && about.height() < units.height() * 3 / 2,
             qPrintable(QStringLiteral("%1 for %2").arg(about.height()).arg(units.height())));
    const int margin = about.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const QRect inside = about.rect().marginsRemoved(QMargins(margin, margin, margin, margin));
    const auto labels = about.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 3);
    // The first label holds the icon as a pixmap, and the other two are texts placed to its right.
    QVERIFY(!labels[0]->pixmap().isNull());
    for (QWidget* control : about.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY2(inside.contains(control->geometry()), control->metaObject()->className());
    }
    for (QLabel* text : {labels[1], labels[2]}) {
        QVERIFY(text->geometry().left() >= labels[0]->geometry().right());
        // Each text label must be at least as tall as its text needs at its current width, so
        // wrapped lines are not cut off.
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
    }
    QVERIFY(labels[2]->text().startsWith("Librarian for PPG Wave"));
}

// QTEST_MAIN builds the application object and runs the private slots in order, with init() before
// each test.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
