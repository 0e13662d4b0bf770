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
#include <QStandardPaths>
#include <QtTest>

#include <cstring>
#include <optional>
#include <vector>

#include "X11Session.h"
#include "model/Bank.h"
#include "shell/CommandIds.h"
#include "views/ClipboardBlock.h"
#include "views/RecordKind.h"

using namespace sondrel;
using namespace x11session;

namespace {

const std::vector<int> kCopiedPositions{3, 5, 7};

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
    return programNames(Bank(kDocumentPrograms, kDocumentCombis));
}

// Paste's state once the clipboard's answer has arrived (or the deadline passed).
bool waitForPaste(const Instance& sondrel, int timeoutMs)
{
    return QTest::qWaitFor([&] { return sondrel.frame()->IsCommandEnabled(ID_EDIT_PASTE); },
                           timeoutMs);
}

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

    return runUntilInputCloses();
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
    if (!waitForPaste(sondrel, kHelperTimeoutMs / 2)) {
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
    m_display = startXvfb(m_xvfb, xvfb);
    QVERIFY2(!m_display.isEmpty(), "Xvfb did not start or did not report its display");
}

void TestClipboardX11::cleanupTestCase()
{
    m_xvfb.stop();
}

void TestClipboardX11::startHelper(Child& child, const QStringList& arguments)
{
    QVERIFY2(x11session::startHelper(child, m_display, arguments), "a helper did not start");
}

QByteArray TestClipboardX11::readWithXclip(const QString& target, int timeoutMs)
{
    QProcess xclip;
    xclip.setProcessEnvironment(onDisplay(m_display));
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
    child.process.setProcessEnvironment(onDisplay(m_display));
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
    QCOMPARE(startHelperUntilLine(copier, m_display, {QStringLiteral("--copier")}),
             std::optional<QString>(QStringLiteral("copied")));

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
