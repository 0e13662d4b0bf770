// The application shell: start-up with and without a file, the menus of the
// active window's kind, command routing and enable states, the recent-file list,
// New / Open / Save / Save As / Close of documents, the questions asked before a
// modified document goes, and the colours of the tinted dialogs. Every question
// to the user is answered by FakePrompts.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "dialogs/AboutDialog.h"
#include "files/BankStream.h"
#include "model/Bank.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocTemplate.h"
#include "shell/TintedDialog.h"
#include "shell/UserPrompts.h"
#include "shell/View.h"
#include "tests/gui/AppSession.h"
#include "views/CombiView.h"
#include "views/SondrelDoc.h"
#include "views/SondrelView.h"

namespace {

// Scripted answers; every question asked is recorded.
class FakePrompts : public UserPrompts {
public:
    // Paths handed out by successive open dialogs, first in first out; once empty, the dialog
    // returns an empty path as if cancelled.
    QStringList openAnswers;
    // Paths for successive save dialogs, handed out the same way.
    QStringList saveAnswers;
    // Answers to successive questions; once empty, every question is answered Cancel.
    QList<Answer> questionAnswers;

    // Text of each question asked, in order.
    QStringList questions;
    // Information and warning messages both land here, so one count covers either kind.
    QStringList warnings;
    // The filter string of each save dialog; its size counts how many save dialogs ran.
    QStringList saveFilters;
    // Only the file name of each suggested path is kept, so checks do not depend on the folder.
    QStringList saveSuggestions;
    QStringList openFilters;
    QStringList modalTitles;

    // Always reports filter index 1, whatever filters are offered.
    FileChoice getOpenFileName(QWidget*, const QString&, const QString& filters, int,
                               const QString&) override
    {
        openFilters << filters;
        return {openAnswers.isEmpty() ? QString() : openAnswers.takeFirst(), 1};
    }
    // Records before answering, so even a dialog answered with an empty path is counted.
    FileChoice getSaveFileName(QWidget*, const QString&, const QString& filters, int,
                               const QString& path) override
    {
        saveFilters << filters;
        saveSuggestions << QFileInfo(path).fileName();
        return {saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst(), 1};
    }
    Answer question(QWidget*, const QString& text) override
    {
        questions << text;
        return questionAnswers.isEmpty() ? Answer::Cancel : questionAnswers.takeFirst();
    }
    void information(QWidget*, const QString& text) override { warnings << text; }
    void warning(QWidget*, const QString& text) override { warnings << text; }
    // Never shows the dialog; records its title and returns Rejected, as if cancelled.
    int runModal(QDialog& dialog) override
    {
        modalTitles << dialog.windowTitle();
        return QDialog::Rejected;
    }
};

// Lets closed windows and documents that are gone be deleted.
QStringList menuTitles(const CMainFrame* frame)
{
    // The menu-bar entries in order, with their & mnemonics kept.
    QStringList titles;
    for (const QAction* action : frame->menuBar()->actions()) {
        titles << action->text();
    }
    return titles;
}

// The visible items of a menu as shown, separators as "-".
QStringList menuItems(const QMenu* menu)
{
    QStringList items;
    for (const QAction* action : menu->actions()) {
        // Hidden actions are skipped, so the list matches what a user sees.
        if (action->isVisible()) {
            QString text = action->text();
            // A single trailing tab is dropped so such items compare as bare text; a tab before
            // shortcut text stays, as in "&New\tCtrl+N".
            if (text.endsWith(QLatin1Char('\t'))) {
                text.chop(1);
            }
            // Separators are shown as "-" whatever text they carry.
            items << (action->isSeparator() ? QStringLiteral("-") : text);
        }
    }
    return items;
}

// Null when no MDI child is active; the child's document is taken to be a CSondrelDoc.
CSondrelDoc* activeDocument(const CSondrelApp& app)
{
    CChildFrame* frame = app.GetMainFrame()->MDIGetActive();
    return frame ? static_cast<CSondrelDoc*>(frame->GetActiveDocument()) : nullptr;
}

QColor colourAtCentre(QWidget* widget)
{
    // grab renders the widget into an image; the centre is sampled to stay clear of frames, e.g.
    // (50, 15) for a 100 by 30 widget.
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run: files keep their names between tests and are overwritten or
    // removed by the test that reuses one.
    QTemporaryDir m_dir;
    // Reset and installed again before every test, so recorded lists and scripted answers never
    // carry over.
    FakePrompts m_prompts;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A native file holding a bank with these counts and this name.
    QString writeBank(const QString& name, int programs, int combis)
    {
        // The name serves both as file name and as the bank's name, and program 0 is named "First"
        // so a reader can check it; returns an empty string if the file cannot be opened,
        // otherwise the full path.
        sondrel::Bank bank(programs, combis);
        bank.setName(name.toStdString());
        bank.program(0).setName("First");
        const std::vector<std::uint8_t> bytes = sondrel::writeBankStream(bank);
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly)) {
            return {};
        }
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }

    // A failed InitInstance is only logged; the application is returned anyway so the test can
    // examine its state.
    static std::unique_ptr<CSondrelApp> start(const QStringList& arguments = {})
    {
        auto app = std::make_unique<CSondrelApp>();
        QString failure;
        if (!app->InitInstance(arguments, &failure)) {
            qWarning("start-up failed: %s", qPrintable(failure));
        }
        return app;
    }

private slots:
    void initTestCase()
    {
        // Test mode moves standard locations away from the user's own; the shared folder must
        // exist before any test writes to it.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // Clears what earlier applications stored under this organisation and application name, so
        // each test starts from empty settings.
        QSettings(QStringLiteral("Tolm"), QStringLiteral("Sondrel")).clear();
        m_prompts = FakePrompts();
        // Installed before any application starts, so start-up questions already go to the fake.
        UserPrompts::install(&m_prompts);
    }

    void cleanup()
    {
        UserPrompts::install(nullptr);
        settle();
    }

    void startsWithNewDocument()
    {
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        QVERIFY(frame->isVisible());
        QCOMPARE(app->GetDocuments().size(), 1);
        CSondrelDoc* document = activeDocument(*app);
        QVERIFY(document);
        // The first untitled document is named new1; each New takes the next number, as checked
        // below.
        QCOMPARE(document->GetTitle(), QStringLiteral("new1"));
        QVERIFY(qobject_cast<CSondrelView*>(frame->MDIGetActive()->GetActiveView()));
        // The document keeps a pointer to its program view, which is the active view of its first
        // window.
        QCOMPARE(document->m_pProgramView, frame->MDIGetActive()->GetActiveView());
        QCOMPARE(document->GetBank()->programCount(), sondrel::kDocumentPrograms);
        QCOMPARE(document->GetBank()->combiCount(), sondrel::kDocumentCombis);
        QVERIFY(!document->IsModified());
        // [*] is Qt's placeholder for the modified marker, shown only while the window is marked
        // modified.
        QCOMPARE(frame->windowTitle(), QStringLiteral("Sondrel - new1[*]"));
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));

        QVERIFY(frame->RouteCommand(ID_FILE_NEW));
        QCOMPARE(activeDocument(*app)->GetTitle(), QStringLiteral("new2"));
        // The start-up document stays open beside the new one.
        QCOMPARE(app->GetDocuments().size(), 2);
    }

    void startsWithFile()
    {
        const QString file = writeBank(QStringLiteral("start.sdr"), 3, 2);
        const auto app = start({file});
        CSondrelDoc* document = activeDocument(*app);
        QVERIFY(document);
        QCOMPARE(document->GetTitle(), QStringLiteral("start.sdr"));
        QCOMPARE(document->GetPathName(), file);
        QCOMPARE(document->GetBank()->programCount(), 3);
        QCOMPARE(document->GetBank()->combiCount(), 2);
        QCOMPARE(document->GetBank()->program(0).nameText(), "First");
        // Opening at start-up already enters the file in the recent list.
        QCOMPARE(app->GetRecentFiles(), QStringList{file});
    }

    void startWithUnreadableFileFails_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // By the expected reasons, 100 bytes is shorter than a bank header; 300 bytes is not, but
        // 300 'x' bytes hold no valid header, and the codes differ accordingly.
        QTest::newRow("short") << QByteArray(100, '\0')
                               << QStringLiteral(
                                      "the file is too short for a bank header (code 1)");
        QTest::newRow("foreign") << QByteArray(300, 'x')
                                 << QStringLiteral("not a Sondrel bank (bad bank header) (code 2)");
    }

    void startWithUnreadableFileFails()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QFile file(path(QStringLiteral("bad.sdr")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        // A local application instead of start(), so the failure text can be read from
        // InitInstance.
        CSondrelApp app;
        QString failure;
        QVERIFY(!app.InitInstance({file.fileName()}, &failure));
        QCOMPARE(failure, QStringLiteral("Cannot open %1: %2").arg(file.fileName(), reason));
        QVERIFY(app.GetDocuments().isEmpty());
        // The frame exists but was never shown; the failure goes to the caller through the out
        // parameter, not to a warning.
        QVERIFY(!app.GetMainFrame()->isVisible());
        QVERIFY(app.GetRecentFiles().isEmpty());
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    void startWithMissingFileFails()
    {
        CSondrelApp app;
        QString failure;
        const QString missing = path(QStringLiteral("missing.sdr"));
        QVERIFY(!app.InitInstance({missing}, &failure));
        // Only the start and the code are pinned; the reason in between is not.
        QVERIFY2(failure.startsWith(QStringLiteral("Cannot open %1: ").arg(missing)),
                 qPrintable(failure));
        QVERIFY2(failure.endsWith(QStringLiteral("(code 1)")), qPrintable(failure));
    }

    void menusFollowTheActiveWindow()
    {
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        CSondrelDoc* document = activeDocument(*app);
        // The same five menu titles serve both view kinds; only the menu resource and some items
        // change.
        const QStringList documentMenus{"&File", "&Edit", "&View", "&Window", "&Help"};
        QCOMPARE(frame->GetMenuId(), int{IDR_SONDRLTYPE});
        QCOMPARE(menuTitles(frame), documentMenus);
        // The Edit menu opens with the view-specific command: view program here, view combi once
        // the combiprogram window is active.
        QCOMPARE(frame->GetMenuAt(1)->actions().first(), frame->GetAction(ID_EDIT_VIEW_PROGRAM));
        QCOMPARE(menuItems(frame->GetMenuAt(2)),
                 (QStringList{"&Combiprograms...", "-", "&Toolbar", "&Status Bar"}));

        QVERIFY(frame->RouteCommand(ID_VIEW_COMBIPROGRAMS));
        QVERIFY(qobject_cast<CCombiView*>(frame->MDIGetActive()->GetActiveView()));
        // Like the program view, the combiprogram view is registered with the document.
        QCOMPARE(document->m_pCombiView, frame->MDIGetActive()->GetActiveView());
        QCOMPARE(frame->GetMenuId(), int{IDR_COMBITYPE});
        QCOMPARE(menuTitles(frame), documentMenus);
        QCOMPARE(frame->GetMenuAt(1)->actions().first(), frame->GetAction(ID_EDIT_VIEW_COMBI));
        QCOMPARE(menuItems(frame->GetMenuAt(2)),
                 (QStringList{"&Programs...", "-", "&Toolbar", "&Status Bar"}));
        // A document's second window carries ":2" after its title, while the frame shows the
        // document title alone.
        QCOMPARE(frame->MDIGetActive()->windowTitle(), QStringLiteral("new1:2[*]"));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Sondrel - new1[*]"));

        // Back to the program list: its window is activated, not opened again.
        QVERIFY(frame->RouteCommand(ID_VIEW_PROGRAMS));
        // Still two windows: switching back does not open a second program window.
        QCOMPARE(frame->GetMdiArea()->subWindowList().size(), 2);
        QCOMPARE(frame->GetMenuId(), int{IDR_SONDRLTYPE});
        QVERIFY(frame->RouteCommand(ID_VIEW_COMBIPROGRAMS));
        QCOMPARE(frame->GetMdiArea()->subWindowList().size(), 2);

        // A closed combiprogram window unregisters; the command opens a new one.
        frame->MDIGetActive()->close();
        settle();
        QVERIFY(!document->m_pCombiView);
        QCOMPARE(frame->MDIGetActive()->windowTitle(), QStringLiteral("new1[*]"));
        QVERIFY(frame->RouteCommand(ID_VIEW_COMBIPROGRAMS));
        QVERIFY(document->m_pCombiView);
        // A new combiprogram window replaces the closed one, so the count is back to two.
        QCOMPARE(frame->GetMdiArea()->subWindowList().size(), 2);

        // With no document window: menu 128 only.
        QVERIFY(frame->RouteCommand(ID_FILE_CLOSE));
        settle();
        // Closing the only document leaves no document at all.
        QVERIFY(app->GetDocuments().isEmpty());
        QCOMPARE(frame->GetMenuId(), int{IDR_MAINFRAME});
        QCOMPARE(menuTitles(frame), (QStringList{"&File", "&View", "&Help"}));
        QCOMPARE(menuItems(frame->GetMenuAt(0)),
                 (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Import...", "-",
                              "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Sondrel"));
        // Document and window commands are disabled once no document is open.
        for (const int id : {ID_FILE_SAVE, ID_FILE_CLOSE, ID_EDIT_DELETE, ID_WINDOW_CASCADE}) {
            QVERIFY2(!frame->IsCommandEnabled(id), qPrintable(QString::number(id)));
        }
    }

    void documentMenuItems()
    {
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        QCOMPARE(
            menuItems(frame->GetMenuAt(0)),
            (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close", "&Save\tCtrl+S",
                         "Save &As...", "&Import...", "&Export...", "-", "&Print...\tCtrl+P",
                         "Print Pre&view", "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
        QCOMPARE(
            menuItems(frame->GetMenuAt(1)),
            (QStringList{"&View...", "-", "&Insert\tIns", "&Delete\tDel", "&Rename",
                         "&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V"}));
        QAction* save = frame->GetAction(ID_FILE_SAVE);
        QCOMPARE(save->statusTip(), QStringLiteral("Save the active document"));
        QCOMPARE(save->toolTip(), QStringLiteral("Save"));
        // actions() counts separators as well as commands.
        QCOMPARE(frame->m_wndToolBar->actions().size(), 11);

        // One key never stands for two commands.
        QHash<QKeySequence, int> owners;
        for (QAction* action : frame->actions()) {
            for (const QKeySequence& keys : action->shortcuts()) {
                QVERIFY2(!owners.contains(keys), qPrintable(keys.toString()));
                owners.insert(keys, 0);
            }
        }
        // The keys of the menus and accelerators first, then the platform's standard
        // keys for the command that they do not hold already.
        const auto keysOf = [frame](int id) { return frame->GetAction(id)->shortcuts(); };
        // Only the first two keys are pinned; further keys may come from the platform, checked
        // below.
        QCOMPARE(keysOf(ID_EDIT_COPY).mid(0, 2),
                 (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
        QCOMPARE(keysOf(ID_EDIT_UNDO).mid(0, 2),
                 (QList<QKeySequence>{QKeySequence("Alt+Backspace"), QKeySequence("Ctrl+Z")}));
        QCOMPARE(keysOf(ID_EDIT_RENAME), QList<QKeySequence>{QKeySequence("F2")});
        // Every platform binding of each standard key must reach its command, wherever in the
        // command's list it stands.
        const std::pair<int, QKeySequence::StandardKey> standard[] = {
            {ID_FILE_NEW, QKeySequence::New},     {ID_FILE_OPEN, QKeySequence::Open},
            {ID_FILE_SAVE, QKeySequence::Save},   {ID_FILE_PRINT, QKeySequence::Print},
            {ID_EDIT_COPY, QKeySequence::Copy},   {ID_EDIT_CUT, QKeySequence::Cut},
            {ID_EDIT_PASTE, QKeySequence::Paste}, {ID_EDIT_DELETE, QKeySequence::Delete},
            {ID_EDIT_UNDO, QKeySequence::Undo}};
        for (const auto& [id, key] : standard) {
            for (const QKeySequence& keys : QKeySequence::keyBindings(key)) {
                QVERIFY2(keysOf(id).contains(keys), qPrintable(keys.toString()));
            }
        }
    }

    void unhandledCommandsAreDisabled()
    {
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        // Refreshes enable states first, so isEnabled reflects the current window.
        frame->updateActions();
        for (const int id : {ID_EDIT_INSERT, ID_EDIT_UNDO, ID_NEXT_PANE, ID_PREV_PANE}) {
            QVERIFY2(!frame->IsCommandEnabled(id), qPrintable(QString::number(id)));
            QVERIFY(!frame->GetAction(id)->isEnabled());
            // RouteCommand returns false when no handler takes the command.
            QVERIFY(!frame->RouteCommand(id));
        }
        for (const int id : {ID_FILE_NEW, ID_FILE_SAVE, ID_VIEW_COMBIPROGRAMS, ID_APP_ABOUT}) {
            QVERIFY2(frame->GetAction(id)->isEnabled(), qPrintable(QString::number(id)));
        }
    }

    void toolbarAndStatusBarToggle()
    {
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        for (const int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
            // The toolbar is widened to QWidget so both bars share one variable.
            QWidget* bar = id == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(frame->m_wndToolBar)
                                                 : frame->m_wndStatusBar;
            QAction* action = frame->GetAction(id);
            // updateActions brings the check mark in line with the bar, so it runs again after
            // each trigger.
            frame->updateActions();
            QVERIFY(action->isChecked());
            action->trigger();
            frame->updateActions();
            QVERIFY(bar->isHidden());
            QVERIFY(!action->isChecked());
            action->trigger();
            frame->updateActions();
            QVERIFY(!bar->isHidden());
            QVERIFY(action->isChecked());
        }
    }

    void windowMenuListsWindows()
    {
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        QVERIFY(frame->RouteCommand(ID_FILE_NEW));
        QMenu* window = frame->GetMenuAt(3);
        // The window entries are read only after aboutToShow is emitted by hand, as for a menu
        // about to open.
        emit window->aboutToShow();
        QStringList checked;
        for (const QAction* action : window->actions()) {
            if (action->isChecked()) {
                checked << action->text();
            }
        }
        QCOMPARE(menuItems(window),
                 (QStringList{"&Cascade", "&Tile", "&Arrange Icons", "-", "&1 new1", "&2 new2"}));
        // Only the active window, that of the second document, is checked.
        QCOMPARE(checked, QStringList{"&2 new2"});
        // Index 4 counts every action, the separator included, and matches "&1 new1" while none of
        // the first four is hidden.
        window->actions().at(4)->trigger();
        QCOMPARE(activeDocument(*app)->GetTitle(), QStringLiteral("new1"));
    }

    void recentFilesKeepTheFiveLatest()
    {
        const auto app = start();
        QStringList files;
        for (int i = 0; i < 7; ++i) {
            // Each file holds one program and no combiprogram; seven opens push the two oldest out
            // of the five-entry list.
            files << writeBank(QStringLiteral("recent%1.sdr").arg(i), 1, 0);
            QVERIFY(app->OpenDocumentFile(files.last()));
        }
        QCOMPARE(app->GetRecentFiles(),
                 (QStringList{files[6], files[5], files[4], files[3], files[2]}));
        // Opening one that is open already activates it and moves it to the top.
        CDocument* reopened = app->OpenDocumentFile(files[3]);
        QCOMPARE(reopened, activeDocument(*app));
        // The start-up document plus seven files make 8; reopening added none.
        QCOMPARE(app->GetDocuments().size(), 8);
        QCOMPARE(reopened->GetPathName(), files[3]);
        QVERIFY(app->OpenDocumentFile(files[4]));
        // files[4] moves to the top ahead of files[3]; the rest keep their order.
        QCOMPARE(app->GetRecentFiles(),
                 (QStringList{files[4], files[3], files[6], files[5], files[2]}));

        // The list outlives the program, and shows in the File menu.
        app->GetMainFrame()->close();
        settle();
        // A second application in the same test reads the list the first one left behind.
        const auto again = start();
        QCOMPARE(again->GetRecentFiles().size(), 5);
        const QString first = again->GetMainFrame()->GetAction(ID_FILE_MRU_FILE1)->text();
        QVERIFY2(first.startsWith(QStringLiteral("&1 ")) && first.endsWith("/recent4.sdr"),
                 qPrintable(first));
        // ID_FILE_MRU_FILE1 + 2 is the third entry; the ids follow the list order.
        const QString third = again->GetMainFrame()->GetAction(ID_FILE_MRU_FILE1 + 2)->text();
        QVERIFY2(third.startsWith(QStringLiteral("&3 ")) && third.endsWith("/recent6.sdr"),
                 qPrintable(third));

        // An entry that no longer opens is reported once and leaves the list.
        QVERIFY(QFile::remove(files[6]));
        QVERIFY(again->GetMainFrame()->RouteCommand(ID_FILE_MRU_FILE1 + 2));
        QCOMPARE(m_prompts.warnings.size(), 1);
        // Only the failing entry is removed; the others keep their order.
        QCOMPARE(again->GetRecentFiles(), (QStringList{files[4], files[3], files[5], files[2]}));
        // With four entries left, the fifth slot is disabled.
        QVERIFY(!again->GetMainFrame()->IsCommandEnabled(ID_FILE_MRU_FILE1 + 4));
    }

    void saveAndOpenRoundTrip()
    {
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        CSondrelDoc* document = activeDocument(*app);
        sondrel::Bank* bank = document->GetBank();
        // After this the bank is expected to hold 7 programs, as the reopened file shows below.
        bank->deletePrograms(0, 80);
        bank->program(2).setName("Renamed");
        bank->program(2).group[1][5] = 42;
        bank->combi(19).used = true;
        // Marking the document modified also marks both its child window and the frame.
        document->SetModifiedFlag(true);
        QVERIFY(frame->MDIGetActive()->isWindowModified());
        QVERIFY(frame->isWindowModified());

        // A name typed without extension gets ".sdr".
        m_prompts.saveAnswers << path(QStringLiteral("saved"));
        QVERIFY(frame->RouteCommand(ID_FILE_SAVE));
        const QString saved = path(QStringLiteral("saved.sdr"));
        // Save offers only the native filter, while Open also offers all files.
        QCOMPARE(m_prompts.saveFilters, QStringList{"Sondrel files (*.sdr)"});
        // An untitled document suggests its title with the native extension.
        QCOMPARE(m_prompts.saveSuggestions, QStringList{"new1.sdr"});
        QVERIFY(!document->IsModified());
        QVERIFY(!frame->MDIGetActive()->isWindowModified());
        QCOMPARE(document->GetTitle(), QStringLiteral("saved.sdr"));
        // 7 and 20 match the program and combiprogram counts read back below; the sum is 224 +
        // 4396 + 3520 = 8140 bytes.
        QCOMPARE(QFileInfo(saved).size(), qint64(224 + 7 * 628 + 20 * 176));
        QCOMPARE(app->GetRecentFiles(), QStringList{saved});

        // Save again writes to the same file without asking.
        bank->program(0).setName("Again");
        document->SetModifiedFlag(true);
        QVERIFY(frame->RouteCommand(ID_FILE_SAVE));
        // Still one dialog: the second Save asked nothing.
        QCOMPARE(m_prompts.saveFilters.size(), 1);

        QVERIFY(frame->RouteCommand(ID_FILE_CLOSE));
        settle();
        // Close of an unmodified document asks nothing and leaves no document.
        QVERIFY(app->GetDocuments().isEmpty());

        m_prompts.openAnswers << saved;
        QVERIFY(frame->RouteCommand(ID_FILE_OPEN));
        QCOMPARE(m_prompts.openFilters, QStringList{"Sondrel files (*.sdr);;All Files (*.*)"});
        CSondrelDoc* opened = activeDocument(*app);
        QVERIFY(opened);
        const sondrel::Bank* read = opened->GetBank();
        // Every change made before saving comes back, and the reopened document is not modified.
        QCOMPARE(read->programCount(), 7);
        QCOMPARE(read->combiCount(), 20);
        QCOMPARE(read->program(0).nameText(), "Again");
        QCOMPARE(read->program(2).nameText(), "Renamed");
        QCOMPARE(read->program(2).group[1][5], 42);
        QVERIFY(read->combi(19).used);
        QVERIFY(!opened->IsModified());
    }

    void saveAsWritesANewFile()
    {
        const QString original = writeBank(QStringLiteral("original.sdr"), 2, 1);
        const auto app = start({original});
        CMainFrame* frame = app->GetMainFrame();
        const QString copy = path(QStringLiteral("copy.sdr"));
        m_prompts.saveAnswers << copy;
        QVERIFY(frame->RouteCommand(ID_FILE_SAVE_AS));
        // The suggestion is the current file name.
        QCOMPARE(m_prompts.saveSuggestions, QStringList{"original.sdr"});
        QCOMPARE(activeDocument(*app)->GetPathName(), copy);
        QCOMPARE(QFileInfo(copy).size(), QFileInfo(original).size());
        // The new path comes first; the original stays second.
        QCOMPARE(app->GetRecentFiles(), (QStringList{copy, original}));
    }

    // "taken" typed in the dialog becomes taken.sdr, which exists: only a Yes replaces it.
    void saveAsAsksBeforeReplacingTheCompletedName()
    {
        const QString taken = writeBank(QStringLiteral("taken.sdr"), 2, 1);
        const qint64 takenSize = QFileInfo(taken).size();
        const auto app = start();
        CSondrelDoc* document = activeDocument(*app);
        document->SetModifiedFlag(true);

        m_prompts.saveAnswers << path(QStringLiteral("taken"));
        // No leaves the file, the document's path and its modified state as they were.
        m_prompts.questionAnswers << UserPrompts::Answer::No;
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_SAVE_AS));
        // One question only; it names the completed file name, not the typed one.
        QCOMPARE(m_prompts.questions.size(), 1);
        QVERIFY2(m_prompts.questions[0].contains(QStringLiteral("taken.sdr already exists")),
                 qPrintable(m_prompts.questions[0]));
        QCOMPARE(QFileInfo(taken).size(), takenSize);
        QVERIFY(document->GetPathName().isEmpty());
        QVERIFY(document->IsModified());

        m_prompts.saveAnswers << path(QStringLiteral("taken"));
        m_prompts.questionAnswers << UserPrompts::Answer::Yes;
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_SAVE_AS));
        QCOMPARE(document->GetPathName(), taken);
        // start() gave a document with the default counts, so the replaced file differs in size
        // from the 2-program bank.
        QVERIFY(QFileInfo(taken).size() != takenSize);
        QVERIFY(!document->IsModified());
    }

    void failedSaveKeepsTheDocumentModified()
    {
        const auto app = start();
        CSondrelDoc* document = activeDocument(*app);
        document->SetModifiedFlag(true);
        // The folder does not exist, so the save fails; the warning names only the file name.
        const QString unreachable = path(QStringLiteral("no-such-folder/x.sdr"));
        m_prompts.saveAnswers << unreachable;
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_SAVE));
        QCOMPARE(m_prompts.warnings.size(), 1);
        QVERIFY2(m_prompts.warnings[0].startsWith(QStringLiteral("Cannot save x.sdr: ")),
                 qPrintable(m_prompts.warnings[0]));
        QVERIFY(document->IsModified());
        QVERIFY(document->GetPathName().isEmpty());
        // The failed save left no file behind and the document untitled.
        QVERIFY(!QFileInfo::exists(unreachable));
    }

    void failedOpenShowsOneMessage()
    {
        const auto app = start();
        const QString bad = path(QStringLiteral("counts.sdr"));
        {
            // The bank record lists 3 programs and 1 combiprogram, the header 6.
            sondrel::Bank bank(3, 1);
            // The stream is altered in a block so the file is closed before it is opened.
            std::vector<std::uint8_t> bytes = sondrel::writeBankStream(bank);
            bytes[27] = 6;
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size()));
        }
        QVERIFY(!app->OpenDocumentFile(bad));
        QCOMPARE(m_prompts.warnings,
                 QStringList{QStringLiteral("Cannot open %1: the record counts disagree with the "
                                            "bank header (code 6)")
                                 .arg(bad)});
        // The start-up document and its one window remain; a failed open adds neither, nor a
        // recent entry.
        QCOMPARE(app->GetDocuments().size(), 1);
        QCOMPARE(app->GetMainFrame()->GetMdiArea()->subWindowList().size(), 1);
        QVERIFY(app->GetRecentFiles().isEmpty());
    }

    void closingAModifiedDocumentAsks_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        // Answers are stored as int in the data table and cast back in the test.
        const int cancel = static_cast<int>(UserPrompts::Answer::Cancel);
        const int no = static_cast<int>(UserPrompts::Answer::No);
        const int yes = static_cast<int>(UserPrompts::Answer::Yes);
        // 0, 1 and 2 stand for the Close command, a window close and a frame close, matching how's
        // branches below.
        enum { command, window, quit };
        // Cancel keeps the document; No closes it unsaved; Yes saves to the scripted path before
        // closing.
        QTest::newRow("close, cancel") << int(command) << cancel << false << false;
        QTest::newRow("close, no") << int(command) << no << true << false;
        QTest::newRow("close, yes") << int(command) << yes << true << true;
        QTest::newRow("window, cancel") << int(window) << cancel << false << false;
        QTest::newRow("window, yes") << int(window) << yes << true << true;
        QTest::newRow("quit, cancel") << int(quit) << cancel << false << false;
        QTest::newRow("quit, no") << int(quit) << no << true << false;
        QTest::newRow("quit, yes") << int(quit) << yes << true << true;
    }

    void closingAModifiedDocumentAsks()
    {
        QFETCH(int, how);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        activeDocument(*app)->SetModifiedFlag(true);
        const QString target = path(QStringLiteral("asked.sdr"));
        // The folder is shared across rows, so a file left by an earlier Yes row would make saved
        // true regardless.
        QFile::remove(target);
        m_prompts.questionAnswers << static_cast<UserPrompts::Answer>(answer);
        // Used only by Yes, whose save of the untitled document opens a save dialog.
        m_prompts.saveAnswers << target;

        if (how == 0) {
            QVERIFY(frame->RouteCommand(ID_FILE_CLOSE));
        } else if (how == 1) {
            frame->MDIGetActive()->close();
        } else {
            // close returns whether the frame accepted closing, which in these rows is false only
            // for Cancel.
            QCOMPARE(frame->close(), closed);
        }
        settle();
        // Exactly one question in every row, naming the untitled document.
        QCOMPARE(m_prompts.questions, QStringList{"Save changes to new1?"});
        QCOMPARE(app->GetDocuments().isEmpty(), closed);
        QCOMPARE(QFileInfo::exists(target), saved);
        if (!closed) {
            // A cancelled close keeps the modification.
            QVERIFY(activeDocument(*app)->IsModified());
        }
    }

    void closingOneOfTwoWindowsDoesNotAsk()
    {
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        CSondrelDoc* document = activeDocument(*app);
        document->SetModifiedFlag(true);
        // The combiprogram window becomes active; closing it leaves the program window holding the
        // document, so nothing is asked.
        document->ShowCombiView();
        frame->MDIGetActive()->close();
        settle();
        QVERIFY(m_prompts.questions.isEmpty());
        QVERIFY(!document->m_pCombiView);
        QCOMPARE(app->GetDocuments().size(), 1);
        QVERIFY(document->IsModified());
    }

    void unmodifiedDocumentsCloseWithoutAsking()
    {
        const auto app = start();
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_NEW));
        // The frame closes without a question because neither document is modified.
        QVERIFY(app->GetMainFrame()->close());
        settle();
        QVERIFY(m_prompts.questions.isEmpty());
        QVERIFY(app->GetDocuments().isEmpty());
    }

    void dialogsRunThroughThePrompts()
    {
        const auto app = start();
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_APP_ABOUT));
        // The About box runs through runModal, so its title is recorded and it is never shown.
        QCOMPARE(m_prompts.modalTitles, QStringList{"About Sondrel"});
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_PRINT_SETUP));
        QCOMPARE(m_prompts.modalTitles.size(), 2);

        // Built directly, without runModal, to read its labels.
        CAboutDialog about;
        const QList<QLabel*> labels = about.findChildren<QLabel*>();
        QStringList texts;
        for (const QLabel* label : labels) {
            texts << label->text();
        }
        QVERIFY2(texts.contains(QStringLiteral("Sondrel Version 1.0.0")),
                 qPrintable(texts.join('|')));
        // The first label carries a picture.
        QVERIFY(!labels.first()->pixmap().isNull());
    }

    void dialogColours()
    {
        const QColor back(0, 0, 204);
        const QColor editBack(64, 64, 204);
        const QColor white(255, 255, 255);

        CTintedDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* edit = new QLineEdit(&dialog);
        auto* readOnlyEdit = new QLineEdit(&dialog);
        readOnlyEdit->setReadOnly(true);
        auto* listing = new QPlainTextEdit(&dialog);
        listing->setReadOnly(true);
        auto* text = new QPlainTextEdit(&dialog);
        auto* list = new QListWidget(&dialog);
        auto* label = new QLabel(QStringLiteral("Label"), &dialog);
        auto* radio = new QRadioButton(QStringLiteral("Radio"), &dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{edit, readOnlyEdit, listing, text, list,
                                                          label, radio}) {
            layout->addWidget(w);
        }
        dialog.show();
        // The dialog is grabbed only once its window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        const QImage whole = dialog.grab().toImage();
        // Pixel (1, 1) lies in the dialog's own background, outside every child.
        QCOMPARE(whole.pixelColor(1, 1), back);
        QCOMPARE(colourAtCentre(edit), editBack);
        // Read-only fields take the dialog background, editable ones editBack.
        QCOMPARE(colourAtCentre(readOnlyEdit), back);
        // Text and list widgets paint inside their viewport, so that is what is sampled.
        QCOMPARE(colourAtCentre(listing->viewport()), back);
        QCOMPARE(colourAtCentre(text->viewport()), editBack);
        QCOMPARE(colourAtCentre(list->viewport()), editBack);
        // Only these four are checked for white text; readOnlyEdit, text and list are not.
        for (QWidget* w : std::initializer_list<QWidget*>{edit, listing, label, radio}) {
            QCOMPARE(w->palette().color(w->foregroundRole()), white);
        }
        // The radio button's window colour matches the dialog background.
        QCOMPARE(radio->palette().color(QPalette::Window), back);

        // The About box is a tinted dialog like every other.
        CAboutDialog about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.grab().toImage().pixelColor(1, 1), back);
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
