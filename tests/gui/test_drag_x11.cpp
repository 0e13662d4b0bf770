// Records dragged from one running Sondrel onto another through the X11
// drag-and-drop protocol, with real pointer events. The test starts its own Xvfb and
// runs this program twice more in helper modes, each a whole Sondrel side by side:
//   --drag-source   renames its programs, selects three of them and prints where the
//                   middle one is on the screen ("at X Y"); once its standard input
//                   closes it prints its program names and ends
//   --drop-target   prints where its program 1 is; after its bank changes it prints
//                   "dropped" and its program names and ends
// xdotool presses on the source's row, moves onto the target's row in small steps
// (a drag starts after a few motions and the protocol needs several) and releases.
#include <QApplication>
#include <QStandardPaths>
#include <QTreeView>
#include <QtTest>

#include <cstring>
#include <optional>
#include <vector>

#include "X11Session.h"
#include "model/Bank.h"
#include "views/BankTableModel.h"
#include "views/RecordKind.h"

using namespace sondrel;
using namespace x11session;

namespace {

const std::vector<int> kDraggedPositions{3, 5, 7};
constexpr int kPressedPosition = 5;
constexpr int kTargetPosition = 1;
const QRect kSourceGeometry(0, 0, 480, 560);
const QRect kTargetGeometry(520, 0, 480, 560);

QString draggedName(int position)
{
    return QStringLiteral("Dragged %1").arg(position);
}

void printNames(const Bank& bank)
{
    for (const QString& name : programNames(bank)) {
        printLine(name);
    }
}

// "at X Y": the middle of the name cell of the row that shows position, on the screen.
QString whereRowIs(const CBankListView& view, int position)
{
    const QTreeView* list = view.GetListCtrl();
    const QModelIndex index = view.GetModel()->index(view.GetModel()->rowOf(position), 0);
    const QPoint point = list->viewport()->mapToGlobal(list->visualRect(index).center());
    return QStringLiteral("at %1 %2").arg(point.x()).arg(point.y());
}

int dragSourceMain()
{
    Instance sondrel;
    if (!sondrel.start(kSourceGeometry)) {
        return 2;
    }
    Bank renamed = *sondrel.document()->GetBank();
    for (int i = 0; i < renamed.programCount(); ++i) {
        renamed.program(i).setName(draggedName(i).toStdString());
        renamed.program(i).global[kWavetable] = i;
    }
    sondrel.document()->ReplaceBank(renamed);
    const Bank& bank = *sondrel.document()->GetBank();
    sondrel.view()->SelectPositions(kDraggedPositions);
    printLine(whereRowIs(*sondrel.view(), kPressedPosition));
    const int status = runUntilInputCloses();
    printNames(bank);
    return status;
}

int dropTargetMain()
{
    Instance sondrel;
    if (!sondrel.start(kTargetGeometry)) {
        return 2;
    }
    const Bank& bank = *sondrel.document()->GetBank();
    QObject::connect(sondrel.document(), &CSondrelDoc::bankChanged, qApp, [&bank] {
        printLine(QStringLiteral("dropped"));
        printNames(bank);
        QCoreApplication::quit();
    });
    printLine(whereRowIs(*sondrel.view(), kTargetPosition));
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

std::optional<QPoint> pointFrom(const std::optional<QString>& line)
{
    const QStringList words = line ? line->split(QLatin1Char(' ')) : QStringList();
    if (words.size() != 3 || words[0] != QLatin1String("at")) {
        return std::nullopt;
    }
    return QPoint(words[1].toInt(), words[2].toInt());
}

// Press at from, move to to in small steps with pauses, release: one xdotool run.
QStringList dragCommands(QPoint from, QPoint to)
{
    QStringList commands;
    auto moveTo = [&commands](QPoint p, const char* pause) {
        commands << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y())
                 << QStringLiteral("sleep") << QLatin1String(pause);
    };
    moveTo(from, "0.1");
    commands << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep")
             << QStringLiteral("0.1");
    constexpr int kSteps = 10;
    for (int step = 1; step <= kSteps; ++step) {
        moveTo(from + (to - from) * step / kSteps, "0.05");
    }
    // The target answers each position; the last answer must be in before the release.
    moveTo(to + QPoint(1, 1), "0.3");
    moveTo(to, "0.3");
    commands << QStringLiteral("mouseup") << QStringLiteral("1");
    return commands;
}

QStringList readLines(Child& child, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const std::optional<QString> line = child.readLine(kHelperTimeoutMs);
        if (!line) {
            break;
        }
        lines.append(*line);
    }
    return lines;
}

} // namespace

class TestDragX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void programsDragOntoAnotherInstance();

private:
    Child m_xvfb;
    QString m_display;
    QString m_xdotool;
};

void TestDragX11::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        QSKIP("Xvfb is not installed (scripts/setup.sh installs it): dragging between "
              "processes is not tested");
    }
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!m_xdotool.isEmpty(), "xdotool is not installed (scripts/setup.sh installs it)");
    m_display = startXvfb(m_xvfb, xvfb);
    QVERIFY2(!m_display.isEmpty(), "Xvfb did not start or did not report its display");
}

void TestDragX11::cleanupTestCase()
{
    m_xvfb.stop();
}

void TestDragX11::programsDragOntoAnotherInstance()
{
    Child source;
    Child target;
    const std::optional<QPoint> from =
        pointFrom(startHelperUntilLine(source, m_display, {QStringLiteral("--drag-source")}));
    QVERIFY2(from, "the drag source did not start");
    const std::optional<QPoint> to =
        pointFrom(startHelperUntilLine(target, m_display, {QStringLiteral("--drop-target")}));
    QVERIFY2(to, "the drop target did not start");

    int xdotoolStatus = -1;
    for (int attempt = 1; xdotoolStatus != 0 && attempt <= kStartAttempts; ++attempt) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(onDisplay(m_display));
        xdotool.start(m_xdotool, dragCommands(*from, *to));
        if (xdotool.waitForFinished(kHelperTimeoutMs)) {
            xdotoolStatus = xdotool.exitCode();
        } else {
            xdotool.kill();
            xdotool.waitForFinished(5000);
        }
    }
    QCOMPARE(xdotoolStatus, 0);

    // The target inserted copies of the three before its program 1.
    const Bank fresh(kDocumentPrograms, kDocumentCombis);
    QStringList expected = programNames(fresh);
    for (auto it = kDraggedPositions.rbegin(); it != kDraggedPositions.rend(); ++it) {
        expected.insert(kTargetPosition, draggedName(*it));
    }
    expected.prepend(QStringLiteral("dropped"));
    QCOMPARE(readLines(target, static_cast<int>(expected.size())), expected);

    // Between instances a drop copies: the source keeps every program.
    QStringList kept;
    for (int i = 0; i < kDocumentPrograms; ++i) {
        kept.append(draggedName(i));
    }
    source.process.closeWriteChannel();
    QCOMPARE(readLines(source, kDocumentPrograms), kept);
    QVERIFY(source.process.waitForFinished(kHelperTimeoutMs));
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--drag-source") == 0) {
        return dragSourceMain();
    }
    if (argc >= 2 && std::strcmp(argv[1], "--drop-target") == 0) {
        return dropTargetMain();
    }
    TestDragX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_drag_x11.moc"
