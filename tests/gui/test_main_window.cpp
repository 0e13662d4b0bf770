// The main window as the desktop sees it: its geometry, state and bars kept in the
// settings and kept whole on a small screen, the lock-key panes of the status bar,
// and the recent files as the File menu shows them.
#include <QAction>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "shell/CommandIds.h"
#include "tests/gui/AppSession.h"
#include "tests/gui/ScriptedPrompts.h"

namespace {

constexpr const char* kPlacementMode = "--placement";

// Started by the test with a scale factor: prints where the main window opens, with its
// frame, and the
// screen's free area, as two rectangles of four numbers each.
int placementMain()
{
    ScriptedPrompts prompts;
    CSondrelApp sondrel;
    QString failure;
    if (!sondrel.InitInstance({}, &failure)) {
        return 2;
    }
    const CMainFrame* frame = sondrel.GetMainFrame();
    for (const QRect& r : {frame->frameGeometry(), frame->screen()->availableGeometry()}) {
        std::printf("%d %d %d %d\n", r.x(), r.y(), r.width(), r.height());
    }
    return 0;
}

QStringList paneTexts(const CMainFrame& frame)
{
    return {frame.GetPaneText(ID_INDICATOR_CAPS), frame.GetPaneText(ID_INDICATOR_NUM),
            frame.GetPaneText(ID_INDICATOR_SCRL)};
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QSettings(QStringLiteral("Tolm"), QStringLiteral("Sondrel")).clear(); }
    void cleanup() { settle(); }

    // Size, position, the bars and the maximised state come back at the next start.
    void placementOutlivesTheProgram()
    {
        ScriptedPrompts prompts;
        const QRect placed(40, 30, 520, 380);
        {
            const auto app = start();
            CMainFrame* frame = app->GetMainFrame();
            frame->setGeometry(placed);
            frame->GetAction(ID_VIEW_TOOLBAR)->trigger();
            QVERIFY(frame->close());
            settle();
        }
        {
            const auto app = start();
            CMainFrame* frame = app->GetMainFrame();
            QCOMPARE(frame->geometry(), placed);
            QVERIFY(frame->m_wndToolBar->isHidden());
            QVERIFY(!frame->m_wndStatusBar->isHidden());
            frame->updateActions();
            QVERIFY(!frame->GetAction(ID_VIEW_TOOLBAR)->isChecked());
            frame->GetAction(ID_VIEW_TOOLBAR)->trigger();
            frame->GetAction(ID_VIEW_STATUS_BAR)->trigger();
            frame->showMaximized();
            QVERIFY(frame->close());
            settle();
        }
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        QVERIFY(frame->isMaximized());
        QVERIFY(!frame->m_wndToolBar->isHidden());
        QVERIFY(frame->m_wndStatusBar->isHidden());
        frame->showNormal();
        QCOMPARE(frame->geometry(), placed);
        const QSettings settings(QStringLiteral("Tolm"), QStringLiteral("Sondrel"));
        QVERIFY(settings.contains(QStringLiteral("Window/Geometry")));
        QCOMPARE(settings.value(QStringLiteral("Window/StatusBar")).toBool(), false);
    }

    // At a scale factor of 2 the offscreen screen is half as wide and high: the window
    // that is 800 by 600 elsewhere opens inside it.
    void defaultWindowFitsASmallScreen()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kPlacementMode)});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 0);
        QList<int> numbers;
        for (const QByteArray& word : child.readAllStandardOutput().simplified().split(' ')) {
            numbers.append(word.toInt());
        }
        QCOMPARE(numbers.size(), 8);
        const QRect window(numbers[0], numbers[1], numbers[2], numbers[3]);
        const QRect area(numbers[4], numbers[5], numbers[6], numbers[7]);
        QVERIFY2(area.width() < 800 && area.height() < 600, "the screen is not small");
        QVERIFY2(area.contains(window), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(window.x())
                                                       .arg(window.y())
                                                       .arg(window.width())
                                                       .arg(window.height())));
        QCOMPARE(window.width(), area.width());
    }

    void lockPanesShowTheIndicators()
    {
        ScriptedPrompts prompts;
        const auto app = start();
        CMainFrame* frame = app->GetMainFrame();
        // Offscreen nothing tells the locks: the panes stay blank.
        QCOMPARE(paneTexts(*frame), (QStringList{"", "", ""}));

        LockKeyState state;
        frame->SetLockKeyReader([&state] { return std::optional<LockKeyState>(state); });
        const struct {
            LockKeyState state;
            QStringList texts;
        } cases[] = {
            {{false, false, false}, {"", "", ""}},
            {{true, false, false}, {"CAP", "", ""}},
            {{false, true, true}, {"", "NUM", "SCRL"}},
            {{true, true, true}, {"CAP", "NUM", "SCRL"}},
        };
        for (const auto& c : cases) {
            state = c.state;
            QTest::keyClick(frame, Qt::Key_CapsLock);
            QCOMPARE(paneTexts(*frame), c.texts);
        }
        // Other keys leave the panes alone; activating the window reads the locks anew.
        state = {};
        QTest::keyClick(frame, Qt::Key_A);
        QCOMPARE(paneTexts(*frame), (QStringList{"CAP", "NUM", "SCRL"}));
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(frame, &activate);
        QCOMPARE(paneTexts(*frame), (QStringList{"", "", ""}));
        frame->SetLockKeyReader([] { return std::optional<LockKeyState>(); });
        QCOMPARE(paneTexts(*frame), (QStringList{"", "", ""}));
    }

    void recentEntriesAreShortened()
    {
        ScriptedPrompts prompts;
        const auto app = start();
        const struct {
            QString path;
            QString shown;
        } cases[] = {
            {"/home/someone/synths/Factory.sdr", "/home/someone/synths/Factory.sdr"},
            // Exactly 40 characters: whole.
            {"/home/user/music/synth/banks/Factory.sdr",
             "/home/user/music/synth/banks/Factory.sdr"},
            {"/home/someone/music/synths/ppg/banks/factory/Factory A.sdr",
             "/home/.../banks/factory/Factory A.sdr"},
            {"/home/someone/music/R&B/grooves/more/Grooves.sdr",
             "/home/.../R&&B/grooves/more/Grooves.sdr"},
            {"/home/someone/A bank file name that is long on its own.sdr",
             "A bank file name that is long on its own.sdr"},
        };
        // The most recent comes first: add them last to first.
        for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
            app->AddToRecentFileList(it->path);
        }
        for (int i = 0; i < kRecentFileCount; ++i) {
            const QAction* entry = app->GetMainFrame()->GetAction(ID_FILE_MRU_FILE1 + i);
            QCOMPARE(entry->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(cases[i].shown));
            QCOMPARE(entry->statusTip(), cases[i].path);
        }
    }
};

int main(int argc, char* argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], kPlacementMode) == 0) {
        QApplication application(argc, argv);
        return placementMain();
    }
    QApplication application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
