// For tests between running copies of Sondrel under X11: a private Xvfb, helper
// processes (the test program run again in a helper mode, each a whole Sondrel),
// and the pieces a helper is made of. Every wait has a deadline and every process
// is ended.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <optional>
#include <string_view>

#include <unistd.h>

#include "ProgramNames.h"
#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "shell/UserPrompts.h"
#include "views/BankListView.h"
#include "views/SondrelDoc.h"

namespace x11session {

constexpr int kHelperTimeoutMs = 20000;
// On a busy machine Xvfb now and then refuses a new connection ("Can't open display"):
// a process that ended without getting anywhere is started again, this many times in all.
constexpr int kStartAttempts = 3;

// A helper's answers to the test, one line each.
inline void printLine(const QString& line)
{
    std::printf("%s\n", line.toLatin1().constData());
    std::fflush(stdout);
}

// Messages go to standard output, so a helper never waits for a person.
class PrintedPrompts : public UserPrompts {
public:
    FileChoice getOpenFileName(QWidget*, const QString&, const QString&, int,
                               const QString&) override
    {
        return {};
    }
    FileChoice getSaveFileName(QWidget*, const QString&, const QString&, int,
                               const QString&) override
    {
        return {};
    }
    Answer question(QWidget*, const QString&) override { return Answer::No; }
    void information(QWidget*, const QString& text) override { print(text); }
    void warning(QWidget*, const QString& text) override { print(text); }
    int runModal(QDialog&) override { return 0; }

private:
    static void print(const QString& text) { printLine(QStringLiteral("message: ") + text); }
};

// Runs the helper's event loop (serving what it offers to other X clients) until the
// test closes its standard input, or a minute has passed.
inline int runUntilInputCloses()
{
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] {
        char buffer[64];
        if (::read(0, buffer, sizeof buffer) <= 0) {
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// One running Sondrel with a new document in its program list.
class Instance {
public:
    // Shows the main window, placed at geometry when one is given (there is no
    // window manager to place it).
    bool start(const QRect& geometry = {})
    {
        UserPrompts::install(&m_prompts);
        QString failure;
        if (!m_app.InitInstance({}, &failure)) {
            printLine(QStringLiteral("start failed: ") + failure);
            return false;
        }
        CMainFrame* mainFrame = frame();
        mainFrame->show();
        if (geometry.isValid()) {
            mainFrame->setGeometry(geometry);
        }
        mainFrame->activateWindow();
        if (!QTest::qWaitForWindowActive(mainFrame)) {
            printLine(QStringLiteral("the main window did not become active"));
            return false;
        }
        return true;
    }

    CSondrelDoc* document() const
    {
        return static_cast<CSondrelDoc*>(m_app.GetDocuments().constFirst());
    }
    CBankListView* view() const { return static_cast<CBankListView*>(document()->m_pProgramView); }
    CMainFrame* frame() const { return m_app.GetMainFrame(); }

private:
    PrintedPrompts m_prompts;
    CSondrelApp m_app;
};

// A child process that is always ended: stopped if still running when it goes away.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    QProcess process;

    void stop()
    {
        // Asked first, so that Xvfb removes its lock file and socket.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }

    // The next line of standard output, or nothing by the deadline.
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

// Starts Xvfb on a display it picks itself; the display's name (":N"), or empty when
// Xvfb did not start or did not tell.
inline QString startXvfb(Child& xvfb, const QString& xvfbPath)
{
    xvfb.process.start(xvfbPath, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                  QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                  QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1024x768x24")});
    if (!xvfb.process.waitForStarted(kHelperTimeoutMs)) {
        return {};
    }
    const std::optional<QString> display = xvfb.readLine(kHelperTimeoutMs);
    return display && !display->isEmpty() ? QLatin1Char(':') + *display : QString();
}

// The environment of an X client on display.
inline QProcessEnvironment onDisplay(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// Runs this test program again in a helper mode on display.
inline bool startHelper(Child& child, const QString& display, const QStringList& arguments)
{
    child.process.setProcessEnvironment(onDisplay(display));
    child.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.process.start(QCoreApplication::applicationFilePath(), arguments);
    return child.process.waitForStarted(kHelperTimeoutMs);
}

// Starts a helper until it prints its first line (an X server may refuse a
// connection); that line, or nothing.
inline std::optional<QString> startHelperUntilLine(Child& child, const QString& display,
                                                   const QStringList& arguments)
{
    std::optional<QString> line;
    for (int attempt = 1; !line && attempt <= kStartAttempts; ++attempt) {
        child.stop();
        if (startHelper(child, display, arguments)) {
            line = child.readLine(kHelperTimeoutMs);
        }
    }
    return line;
}

} // namespace x11session
