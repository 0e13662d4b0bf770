// The status bar's CAP pane follows Caps Lock on a real X server. The test starts its
// own Xvfb and runs this program again as a whole Sondrel there (--panes), which
// prints the three lock panes whenever they change; xdotool presses Caps Lock as a
// user would. Every wait has a deadline and every process is ended.
#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <optional>

#include "X11Session.h"
#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "shell/CommandIds.h"
#include "tests/gui/ScriptedPrompts.h"

using namespace x11session;

namespace {

// The panes as one line: "CAP|NUM|SCRL", blank panes empty.
QString paneLine(const CMainFrame& frame)
{
    // Joins the CAP, NUM and SCRL panes with '|', so with only Caps Lock lit the line reads
    // "CAP||" and with none lit "||".
    return QStringList{frame.GetPaneText(ID_INDICATOR_CAPS), frame.GetPaneText(ID_INDICATOR_NUM),
                       frame.GetPaneText(ID_INDICATOR_SCRL)}
        .join(QLatin1Char('|'));
}

// Runs in the child process: it opens a full Sondrel, then every 10 ms prints the pane line if it
// has changed. Exit code 2 means startup failed and 3 means the window never became active.
int panesMain()
{
    ScriptedPrompts prompts;
    CSondrelApp sondrel;
    QString failure;
    if (!sondrel.InitInstance({}, &failure)) {
        return 2;
    }
    CMainFrame* frame = sondrel.GetMainFrame();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame)) {
        return 3;
    }
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, frame, [&shown, frame] {
        // shown starts out null, so the first tick always prints and the parent gets its first
        // line.
        if (const QString line = paneLine(*frame); line != shown || shown.isNull()) {
            shown = line;
            std::printf("panes %s\n", qPrintable(line));
            // stdout is a pipe to the test, so it is flushed after each line; otherwise a change
            // could sit in the buffer past the reader's deadline.
            std::fflush(stdout);
        }
    });
    poll.start(10);
    // Quits on its own after three helper timeouts, so the child still ends if the test never
    // stops it.
    QTimer::singleShot(kHelperTimeoutMs * 3, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

} // namespace

class TestLockKeysX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void capsLockLightsTheCapPane();

private:
    void pressCapsLock();

    // The Xvfb process is started in initTestCase and stopped in cleanupTestCase; m_display names
    // its display for every child.
    Child m_xvfb;
    QString m_display;
    QString m_xdotool;
};

void TestLockKeysX11::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        QSKIP("Xvfb is not installed (scripts/setup.sh installs it): the lock keys on a real "
              "X server are not tested");
    }
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!m_xdotool.isEmpty(), "xdotool is not installed (scripts/setup.sh installs it)");
    m_display = startXvfb(m_xvfb, xvfb);
    QVERIFY2(!m_display.isEmpty(), "Xvfb did not start or did not report its display");
}

void TestLockKeysX11::cleanupTestCase()
{
    m_xvfb.stop();
}

void TestLockKeysX11::pressCapsLock()
{
    // Runs xdotool up to kStartAttempts times and returns on the first zero exit. Each run must
    // finish within kHelperTimeoutMs, and the last failure reports xdotool's stderr.
    for (int attempt = 1;; ++attempt) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(onDisplay(m_display));
        xdotool.start(m_xdotool, {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
        QVERIFY(xdotool.waitForFinished(kHelperTimeoutMs));
        if (xdotool.exitCode() == 0) {
            return;
        }
        QVERIFY2(attempt < kStartAttempts, xdotool.readAllStandardError().constData());
    }
}

void TestLockKeysX11::capsLockLightsTheCapPane()
{
    Child sondrel;
    const std::optional<QString> first =
        startHelperUntilLine(sondrel, m_display, {QStringLiteral("--panes")});
    // Before any key is pressed, all three panes must be blank.
    QCOMPARE(first, std::optional<QString>(QStringLiteral("panes ||")));

    // Caps Lock toggles, so two presses light CAP and then clear it. Each press must produce
    // exactly the next printed line within the timeout.
    pressCapsLock();
    QCOMPARE(sondrel.readLine(kHelperTimeoutMs),
             std::optional<QString>(QStringLiteral("panes CAP||")));
    pressCapsLock();
    QCOMPARE(sondrel.readLine(kHelperTimeoutMs),
             std::optional<QString>(QStringLiteral("panes ||")));
}

int main(int argc, char* argv[])
{
    // With --panes as the first argument, the program runs as the pane-printing child instead of
    // the test.
    if (argc >= 2 && std::strcmp(argv[1], "--panes") == 0) {
        QApplication application(argc, argv);
        return panesMain();
    }
    QApplication application(argc, argv);
    TestLockKeysX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_lock_keys_x11.moc"
