// Records moving between running copies of Sondrel through the X11 clipboard. The
// test starts its own Xvfb and runs this program twice more in helper modes, each a
// whole Sondrel (application, main frame, document, program list):
//   --copier             renames the programs, copies three of them, then serves
//                        the clipboard until its standard input closes
//   --paster POSITION    pastes before the program at POSITION (-1: at the end) and
//                        prints the program names, one per line
//   --paste-state        prints whether Paste is enabled
// xclip stands for any other X client: it reads the block by its format name and
// offers one of its own. Every wait has a deadline and every process is ended.
#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "model/Bank.h"
#include "shell/CommandIds.h"
#include "shell/UserPrompts.h"
#include "views/BankListView.h"
#include "views/ClipboardBlock.h"
#include "views/RecordKind.h"
#include "views/SondrelDoc.h"

using namespace sondrel;

namespace {

const std::vector<int> kCopiedPositions{3, 5, 7};
constexpr int kHelperTimeoutMs = 20000;
// On a busy machine Xvfb now and then refuses a new connection ("Can't open display"):
// a process that ended without getting anywhere is started again, this many times in all.
constexpr int kStartAttempts = 3;

QString programName(const Program& program)
{
    const std::string_view text = program.nameText();
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The copier's bank: a new document's programs, renamed so that they can be told apart.
void renameForCopier(Bank& bank)
{
    for (int i = 0; i < bank.programCount(); ++i) {
        bank.program(i).setName(QStringLiteral("Copied %1").arg(i).toStdString());
        bank.program(i).global[kWavetable] = i;
    }
}

QByteArray expectedCopierBlock()
{
    Bank bank(kDocumentPrograms, kDocumentCombis);
    renameForCopier(bank);
    return makeBlock(kProgramRecords, bank, kCopiedPositions);
}

QStringList newDocumentNames()
{
    const Bank bank(kDocumentPrograms, kDocumentCombis);
    QStringList names;
    for (int i = 0; i < bank.programCount(); ++i) {
        names.append(programName(bank.program(i)));
    }
    return names;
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
    static void print(const QString& text)
    {
        std::printf("message: %s\n", text.toLatin1().constData());
        std::fflush(stdout);
    }
};

void printLine(const QString& line)
{
    std::printf("%s\n", line.toLatin1().constData());
    std::fflush(stdout);
}

// One running Sondrel with a new document in its program list.
class Instance {
public:
    bool start()
    {
        UserPrompts::install(&m_prompts);
        QString failure;
        if (!m_app.InitInstance({}, &failure)) {
            printLine(QStringLiteral("start failed: ") + failure);
            return false;
        }
        CMainFrame* frame = m_app.GetMainFrame();
        frame->show();
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame)) {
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

    // Paste's state once the clipboard's answer has arrived (or the deadline passed).
    bool waitForPaste(int timeoutMs) const
    {
        return QTest::qWaitFor([this] { return frame()->IsCommandEnabled(ID_EDIT_PASTE); },
                               timeoutMs);
    }

private:
    PrintedPrompts m_prompts;
    CSondrelApp m_app;
};

int copierMain()
{
    Instance sondrel;
    if (!sondrel.start()) {
        return 2;
    }
    sondrel::Bank bank = *sondrel.document()->GetBank();
    renameForCopier(bank);
    sondrel.document()->ReplaceBank(bank);
    sondrel.view()->SelectPositions(kCopiedPositions);
    if (!sondrel.frame()->RouteCommand(ID_EDIT_COPY)) {
        return 3;
    }
    printLine(QStringLiteral("copied"));

    // Serve the clipboard until the test closes standard input (or a minute passes).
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

int pasterMain(int position)
{
    Instance sondrel;
    if (!sondrel.start()) {
        return 2;
    }
    if (position >= 0) {
        sondrel.view()->SelectPositions({position});
    }
    if (!sondrel.waitForPaste(kHelperTimeoutMs / 2)) {
        printLine(QStringLiteral("paste disabled"));
        return 4;
    }
    sondrel.frame()->RouteCommand(ID_EDIT_PASTE);
    const Bank& bank = *sondrel.document()->GetBank();
    printLine(QStringLiteral("pasted"));
    for (int i = 0; i < bank.programCount(); ++i) {
        printLine(programName(bank.program(i)));
    }
    return 0;
}

int pasteStateMain()
{
    Instance sondrel;
    if (!sondrel.start()) {
        return 2;
    }
    QCoreApplication::processEvents();
    printLine(sondrel.frame()->IsCommandEnabled(ID_EDIT_PASTE) ? QStringLiteral("enabled")
                                                               : QStringLiteral("disabled"));
    return 0;
}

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

} // namespace

class TestClipboardX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recordsMoveBetweenTwoInstances();
    void aPlainClientOffersABlock();
    void textDisablesPaste();

private:
    void startHelper(Child& child, const QStringList& arguments);
    // Runs xclip to the end (reading), or starts it serving in the foreground (writing).
    QByteArray readWithXclip(const QString& target, int timeoutMs = kHelperTimeoutMs);
    void serveWithXclip(Child& child, const QString& target, const QByteArray& data);
    // The targets the clipboard lists once target is among them (or by the deadline,
    // or once the serving xclip has ended).
    QStringList waitForTarget(const Child& server, const QString& target);
    QStringList runPaster(const QStringList& arguments);

    Child m_xvfb;
    QString m_display;
    QString m_xclip;
};

void TestClipboardX11::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        QSKIP("Xvfb is not installed (scripts/setup.sh installs it): the clipboard between "
              "processes is not tested");
    }
    m_xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    QVERIFY2(!m_xclip.isEmpty(), "xclip is not installed (scripts/setup.sh installs it)");

    // Xvfb picks a free display itself and prints its number.
    m_xvfb.process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1024x768x24")});
    QVERIFY2(m_xvfb.process.waitForStarted(kHelperTimeoutMs), "Xvfb did not start");
    const std::optional<QString> display = m_xvfb.readLine(kHelperTimeoutMs);
    QVERIFY2(display && !display->isEmpty(), "Xvfb did not report its display");
    m_display = QLatin1Char(':') + *display;
}

void TestClipboardX11::cleanupTestCase()
{
    m_xvfb.stop();
}

void TestClipboardX11::startHelper(Child& child, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.process.setProcessEnvironment(environment);
    child.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.process.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY2(child.process.waitForStarted(kHelperTimeoutMs), "a helper did not start");
}

QByteArray TestClipboardX11::readWithXclip(const QString& target, int timeoutMs)
{
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    xclip.setProcessEnvironment(environment);
    xclip.start(m_xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                          QStringLiteral("-t"), target, QStringLiteral("-o")});
    if (!xclip.waitForFinished(timeoutMs)) {
        xclip.kill();
        xclip.waitForFinished(5000);
        return {};
    }
    return xclip.readAllStandardOutput();
}

void TestClipboardX11::serveWithXclip(Child& child, const QString& target, const QByteArray& data)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    child.process.setProcessEnvironment(environment);
    child.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList targets;
    for (int attempt = 1; !targets.contains(target) && attempt <= kStartAttempts; ++attempt) {
        child.stop();
        // -quiet keeps xclip in the foreground, so the test owns it and ends it.
        child.process.start(m_xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                      QStringLiteral("-t"), target, QStringLiteral("-quiet"),
                                      QStringLiteral("-i")});
        QVERIFY(child.process.waitForStarted(kHelperTimeoutMs));
        child.process.write(data);
        child.process.closeWriteChannel();
        targets = waitForTarget(child, target);
    }
    QVERIFY2(targets.contains(target),
             qPrintable(QStringLiteral("xclip did not take the clipboard; it lists: ") +
                        targets.join(QLatin1Char(' '))));
}

QStringList TestClipboardX11::waitForTarget(const Child& server, const QString& target)
{
    QStringList targets;
    // The caller judges the targets found, so the wait's own verdict is not needed.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            // A short wait per look, so that one unanswered request is asked again.
            targets = QString::fromLatin1(readWithXclip(QStringLiteral("TARGETS"), 2000))
                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            return targets.contains(target) || server.process.state() == QProcess::NotRunning;
        },
        kHelperTimeoutMs));
    return targets;
}

QStringList TestClipboardX11::runPaster(const QStringList& arguments)
{
    for (int attempt = 1;; ++attempt) {
        Child paster;
        startHelper(paster, arguments);
        if (!paster.process.waitForFinished(kHelperTimeoutMs)) {
            return {QStringLiteral("the paster did not finish")};
        }
        const QByteArray output = paster.process.readAllStandardOutput();
        if (!output.isEmpty() || paster.process.exitStatus() == QProcess::NormalExit ||
            attempt == kStartAttempts) {
            return QString::fromLatin1(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
    }
}

void TestClipboardX11::recordsMoveBetweenTwoInstances()
{
    Child copier;
    std::optional<QString> copied;
    for (int attempt = 1; !copied && attempt <= kStartAttempts; ++attempt) {
        copier.stop();
        startHelper(copier, {QStringLiteral("--copier")});
        copied = copier.readLine(kHelperTimeoutMs);
    }
    QCOMPARE(copied, std::optional<QString>(QStringLiteral("copied")));

    // Any X client gets exactly the stream by asking for the format name.
    const QByteArray expected = expectedCopierBlock();
    QCOMPARE(expected.size(), 2108);
    QCOMPARE(readWithXclip(QStringLiteral("CF_SondrelProgram")), expected);

    // A second running Sondrel pastes before its program 1.
    QStringList names = newDocumentNames();
    names.insert(1, QStringLiteral("Copied 7"));
    names.insert(1, QStringLiteral("Copied 5"));
    names.insert(1, QStringLiteral("Copied 3"));
    names.prepend(QStringLiteral("pasted"));
    QCOMPARE(runPaster({QStringLiteral("--paster"), QStringLiteral("1")}), names);

    copier.process.closeWriteChannel();
    QVERIFY(copier.process.waitForFinished(kHelperTimeoutMs));
    QCOMPARE(copier.process.exitCode(), 0);
}

void TestClipboardX11::aPlainClientOffersABlock()
{
    // xclip lists TARGETS before the block's format: the format still counts as first.
    Bank bank(2, 0);
    bank.program(0).setName("From xclip A");
    bank.program(1).setName("From xclip B");
    Child xclip;
    serveWithXclip(xclip, QStringLiteral("CF_SondrelProgram"),
                   makeBlock(kProgramRecords, bank, std::vector<int>{1, 0}));

    QStringList names = newDocumentNames();
    names.append({QStringLiteral("From xclip B"), QStringLiteral("From xclip A")});
    names.prepend(QStringLiteral("pasted"));
    QCOMPARE(runPaster({QStringLiteral("--paster"), QStringLiteral("-1")}), names);
}

void TestClipboardX11::textDisablesPaste()
{
    Child xclip;
    serveWithXclip(xclip, QStringLiteral("UTF8_STRING"), QByteArray("CF_SondrelProgram"));
    QCOMPARE(runPaster({QStringLiteral("--paste-state")}), QStringList{"disabled"});
}

int main(int argc, char* argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--copier") == 0) {
        QApplication application(argc, argv);
        return copierMain();
    }
    if (argc >= 3 && std::strcmp(argv[1], "--paster") == 0) {
        QApplication application(argc, argv);
        return pasterMain(std::atoi(argv[2]));
    }
    if (argc >= 2 && std::strcmp(argv[1], "--paste-state") == 0) {
        QApplication application(argc, argv);
        return pasteStateMain();
    }
    QApplication application(argc, argv);
    TestClipboardX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clipboard_x11.moc"
