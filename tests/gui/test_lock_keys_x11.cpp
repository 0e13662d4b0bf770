// The status bar's CAP pane follows Caps Lock on a real X server. The test starts its
// own Xvfb and runs this program again as a whole Sondrel there (--panes), which
// prints the three lock panes whenever they change; xdotool presses Caps Lock as a
// user would. Every wait has a deadline and every process is ended.
#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "shell/CommandIds.h"
#include "tests/gui/ScriptedPrompts.h"

namespace {

constexpr int kTimeoutMs = 20000;
// Xvfb now and then refuses a new connection: a client that ended without getting
// anywhere is started again, this many times in all.
constexpr int kStartAttempts = 3;

// The panes as one line: "CAP|NUM|SCRL", blank panes empty.
QString paneLine(const CMainFrame& frame)
{
    return QStringList{frame.GetPaneText(ID_INDICATOR_CAPS), frame.GetPaneText(ID_INDICATOR_NUM),
                       frame.GetPaneText(ID_INDICATOR_SCRL)}
        .join(QLatin1Char('|'));
}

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
        if (const QString line = paneLine(*frame); line != shown || shown.isNull()) {
            shown = line;
            std::printf("panes %s\n", qPrintable(line));
            std::fflush(stdout);
        }
    });
    poll.start(10);
    QTimer::singleShot(kTimeoutMs * 3, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    QProcess process;

    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }

    std::optional<QString> readLine(int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!process.canReadLine()) {
            if (deadline.hasExpired() ||
                !process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
                return std::nullopt;
            }
        }
        return QString::fromLatin1(process.readLine()).trimmed();
    }
};

} // namespace

class TestLockKeysX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void capsLockLightsTheCapPane();

private:
    QProcessEnvironment displayEnvironment() const;
    void pressCapsLock();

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
    m_xvfb.process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1024x768x24")});
    QVERIFY2(m_xvfb.process.waitForStarted(kTimeoutMs), "Xvfb did not start");
    const std::optional<QString> display = m_xvfb.readLine(kTimeoutMs);
    QVERIFY2(display && !display->isEmpty(), "Xvfb did not report its display");
    m_display = QLatin1Char(':') + *display;
}

void TestLockKeysX11::cleanupTestCase()
{
    m_xvfb.stop();
}

QProcessEnvironment TestLockKeysX11::displayEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

void TestLockKeysX11::pressCapsLock()
{
    for (int attempt = 1;; ++attempt) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(displayEnvironment());
        xdotool.start(m_xdotool, {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
        QVERIFY(xdotool.waitForFinished(kTimeoutMs));
        if (xdotool.exitCode() == 0) {
            return;
        }
        QVERIFY2(attempt < kStartAttempts, xdotool.readAllStandardError().constData());
    }
}

void TestLockKeysX11::capsLockLightsTheCapPane()
{
    Child sondrel;
    std::optional<QString> first;
    for (int attempt = 1; !first && attempt <= kStartAttempts; ++attempt) {
        sondrel.stop();
        sondrel.process.setProcessEnvironment(displayEnvironment());
        sondrel.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sondrel.process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--panes")});
        QVERIFY(sondrel.process.waitForStarted(kTimeoutMs));
        first = sondrel.readLine(kTimeoutMs);
    }
    QCOMPARE(first, std::optional<QString>(QStringLiteral("panes ||")));

    pressCapsLock();
    QCOMPARE(sondrel.readLine(kTimeoutMs), std::optional<QString>(QStringLiteral("panes CAP||")));
    pressCapsLock();
    QCOMPARE(sondrel.readLine(kTimeoutMs), std::optional<QString>(QStringLiteral("panes ||")));
}

int main(int argc, char* argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--panes") == 0) {
        QApplication application(argc, argv);
        return panesMain();
    }
    QApplication application(argc, argv);
    TestLockKeysX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_lock_keys_x11.moc"
