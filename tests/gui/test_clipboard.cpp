// Copy, Cut and Paste through the clipboard in one process (offscreen): the block
// layout, the first listed format, paste positions, refused blocks, failing copy
// steps and Paste's enabled state.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <vector>

#include "app/UserPrompts.h"
#include "files/BankStream.h"
#include "model/Bank.h"
#include "model/Bytes.h"
#include "views/Clipboard.h"
#include "views/ClipboardBlock.h"
#include "views/ClipboardPort.h"

using namespace sondrel;

namespace {

const QString kProgramFormat = QStringLiteral("CF_SondrelProgram");
const QString kCombiFormat = QStringLiteral("CF_SondrelCombi");
const QString kPasteError = QStringLiteral("Clipboard paste error");

// Records every message; nothing ever waits for a person.
class RecordingPrompts : public UserPrompts {
public:
    RecordingPrompts() { install(this); }
    ~RecordingPrompts() override { install(nullptr); }
    RecordingPrompts(const RecordingPrompts&) = delete;
    RecordingPrompts& operator=(const RecordingPrompts&) = delete;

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
    Answer question(QWidget*, const QString&) override { return Answer::Cancel; }
    void information(QWidget*, const QString& text) override { messages.append(text); }
    void warning(QWidget*, const QString& text) override { messages.append(text); }
    int runModal(QDialog&) override { return 0; }

    QStringList messages;
};

// The QClipboard port with one step made to fail.
class FailingPort : public ClipboardPort {
public:
    enum Step { Open, Empty, Set };
    explicit FailingPort(Step step) : m_step(step) { install(this); }
    ~FailingPort() override { install(nullptr); }
    FailingPort(const FailingPort&) = delete;
    FailingPort& operator=(const FailingPort&) = delete;

    bool open() override { return m_step != Open && ClipboardPort::open(); }
    bool empty() override { return m_step != Empty && ClipboardPort::empty(); }
    bool setData(const QString& format, const QByteArray& block) override
    {
        return m_step != Set && ClipboardPort::setData(format, block);
    }

private:
    Step m_step;
};

Bank namedPrograms(std::initializer_list<const char*> names)
{
    Bank bank(static_cast<int>(names.size()), 0);
    int i = 0;
    for (const char* name : names) {
        Program& p = bank.program(i);
        p.setName(name);
        p.global[kWavetable] = i + 1;
        p.group[1][kKW] = 10 * i + 3;
        p.isWave2V = i % 2 == 1;
        ++i;
    }
    return bank;
}

Bank namedCombis(std::initializer_list<const char*> names)
{
    Bank bank(0, static_cast<int>(names.size()));
    int i = 0;
    for (const char* name : names) {
        Combiprogram& c = bank.combi(i);
        c.setName(name);
        c.used = 1;
        c.bank[7] = i + 20;
        c.groups[1].spl[6] = -i;
        ++i;
    }
    return bank;
}

QStringList programNames(const Bank& bank)
{
    QStringList names;
    for (int i = 0; i < bank.programCount(); ++i) {
        const std::string_view text = bank.program(i).nameText();
        names.append(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    return names;
}

QStringList combiNames(const Bank& bank)
{
    QStringList names;
    for (int i = 0; i < bank.combiCount(); ++i) {
        const std::string_view text = bank.combi(i).nameText();
        names.append(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    return names;
}

const std::uint8_t* bytes(const QByteArray& block)
{
    return reinterpret_cast<const std::uint8_t*>(block.constData());
}

void putOnClipboard(const QString& format, const QByteArray& data)
{
    auto* mimeData = new QMimeData;
    mimeData->setData(format, data);
    QGuiApplication::clipboard()->setMimeData(mimeData);
}

QByteArray clipboardData(const QString& format)
{
    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData();
    return mimeData ? mimeData->data(format) : QByteArray();
}

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void programBlockHoldsTheRecordsInTheGivenOrder();
    void combiBlockCountsCombiprograms();
    void firstListedFormatSkipsBookkeeping_data();
    void firstListedFormatSkipsBookkeeping();
    void pasteInsertsAtThePositionAndCanRepeat();
    void pasteTakesOnlyTheViewsKind();
    void badBlocksAreRefused_data();
    void badBlocksAreRefused();
    void failingCopyStepsAreShown_data();
    void failingCopyStepsAreShown();
    void pasteStateFollowsTheClipboard();
};

void TestClipboard::programBlockHoldsTheRecordsInTheGivenOrder()
{
    RecordingPrompts prompts;
    const Bank bank = namedPrograms({"Delta", "alpha", "Charlie", "bravo"});
    // Shown sorted by name: alpha, bravo, Charlie; these three are selected.
    const std::vector<const Program*> shown{&bank.program(1), &bank.program(3), &bank.program(2)};
    QVERIFY(Clipboard::instance().copy(nullptr, kProgramFormat, shown));
    QVERIFY(prompts.messages.isEmpty());

    const QByteArray block = clipboardData(kProgramFormat);
    QCOMPARE(block.size(), 2108);
    QCOMPARE(readBE32s(bytes(block) + 24), 4); // records + 1 in the bank header
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 56), 3.0f);
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 60), 0.0f);
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 64), 0.0f);
    QCOMPARE(QByteArray(block.constData() + kBankHeaderSize + 28, 28), QByteArray(28, '\0'));

    const std::vector<Program> read = readProgramBlock(block);
    QCOMPARE(read.size(), 3u);
    for (std::size_t k = 0; k < read.size(); ++k) {
        QCOMPARE(read[k].nameText(), shown[k]->nameText());
        QCOMPARE(read[k].global, shown[k]->global);
        QCOMPARE(read[k].group, shown[k]->group);
        QCOMPARE(read[k].isWave2V, shown[k]->isWave2V);
    }
}

void TestClipboard::combiBlockCountsCombiprograms()
{
    RecordingPrompts prompts;
    const Bank bank = namedCombis({"One", "Two"});
    const std::vector<const Combiprogram*> shown{&bank.combi(1), &bank.combi(0)};
    QVERIFY(Clipboard::instance().copy(nullptr, kCombiFormat, shown));

    const QByteArray block = clipboardData(kCombiFormat);
    QCOMPARE(block.size(), 224 + 2 * 176);
    QCOMPARE(readBE32s(bytes(block) + 24), 3);
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 56), 0.0f);
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 60), 2.0f);
    const std::vector<Combiprogram> read = readCombiBlock(block);
    QCOMPARE(read.size(), 2u);
    QCOMPARE(read[0].nameText(), std::string_view("Two"));
    QCOMPARE(read[0].bank, bank.combi(1).bank);
    QCOMPARE(read[0].groups[1].spl, bank.combi(1).groups[1].spl);
    QCOMPARE(read[1].nameText(), std::string_view("One"));
}

void TestClipboard::firstListedFormatSkipsBookkeeping_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<QString>("first");
    const QString program = kProgramFormat;
    // Another Qt process owns the block: the format first, then X's targets.
    QTest::newRow("Qt owner") << QStringList{program, "TARGETS", "MULTIPLE", "TIMESTAMP",
                                             "SAVE_TARGETS"}
                              << program;
    // xclip -t CF_SondrelProgram owns it: TARGETS comes first.
    QTest::newRow("plain X owner") << QStringList{"TARGETS", program} << program;
    QTest::newRow("this process") << QStringList{program} << program;
    QTest::newRow("text") << QStringList{"TARGETS", "text/plain", program} << "text/plain";
    QTest::newRow("image") << QStringList{"application/x-qt-image", "image/png"} << "image/png";
    QTest::newRow("nothing but targets")
        << QStringList{"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"} << QString();
    QTest::newRow("empty") << QStringList{} << QString();
}

void TestClipboard::firstListedFormatSkipsBookkeeping()
{
    QFETCH(QStringList, formats);
    QFETCH(QString, first);
    QCOMPARE(firstListedFormat(formats), first);
}

void TestClipboard::pasteInsertsAtThePositionAndCanRepeat()
{
    RecordingPrompts prompts;
    const Bank source = namedPrograms({"x", "y"});
    const std::vector<const Program*> copied{&source.program(1), &source.program(0)};
    QVERIFY(Clipboard::instance().copy(nullptr, kProgramFormat, copied));

    Bank bank = namedPrograms({"a", "b", "c"});
    auto& clipboard = Clipboard::instance();
    QCOMPARE(clipboard.pastePrograms(nullptr, kProgramFormat, bank, 1),
             Clipboard::PasteResult::Inserted);
    QCOMPARE(programNames(bank), (QStringList{"a", "y", "x", "b", "c"}));
    QCOMPARE(clipboard.pastePrograms(nullptr, kProgramFormat, bank, bank.programCount()),
             Clipboard::PasteResult::Inserted);
    QCOMPARE(programNames(bank), (QStringList{"a", "y", "x", "b", "c", "y", "x"}));
    QCOMPARE(clipboard.pastePrograms(nullptr, kProgramFormat, bank, 0),
             Clipboard::PasteResult::Inserted);
    QCOMPARE(programNames(bank), (QStringList{"y", "x", "a", "y", "x", "b", "c", "y", "x"}));
    QCOMPARE(bank.program(0).group, source.program(1).group);
    QCOMPARE(bank.program(0).isWave2V, true);
    QVERIFY(prompts.messages.isEmpty());
}

void TestClipboard::pasteTakesOnlyTheViewsKind()
{
    RecordingPrompts prompts;
    Bank mixed = namedPrograms({"p0", "p1"});
    QVERIFY(mixed.resize(2, 1));
    mixed.combi(0).setName("c0");
    // A block holding both kinds and padded with zero bytes, as another writer might
    // offer it.
    const std::vector<std::uint8_t> stream = writeBankStream(mixed);
    putOnClipboard(kCombiFormat, QByteArray(reinterpret_cast<const char*>(stream.data()),
                                            static_cast<qsizetype>(stream.size())) +
                                     QByteArray(4096, '\0'));

    Bank bank = namedPrograms({"a"});
    QVERIFY(bank.resize(1, 1));
    bank.combi(0).setName("k");
    QCOMPARE(Clipboard::instance().pasteCombis(nullptr, kCombiFormat, bank, 0),
             Clipboard::PasteResult::Inserted);
    QCOMPARE(combiNames(bank), (QStringList{"c0", "k"}));
    QCOMPARE(programNames(bank), QStringList{"a"});

    // The program list refuses a combiprogram block.
    QCOMPARE(Clipboard::instance().pastePrograms(nullptr, kProgramFormat, bank, 0),
             Clipboard::PasteResult::Refused);
    QCOMPARE(prompts.messages, QStringList{kPasteError});
    QCOMPARE(programNames(bank), QStringList{"a"});
}

void TestClipboard::badBlocksAreRefused_data()
{
    QTest::addColumn<QByteArray>("block");
    const Bank source = namedPrograms({"x", "y"});
    const std::vector<std::uint8_t> stream = writeBankStream(source);
    const QByteArray good(reinterpret_cast<const char*>(stream.data()),
                          static_cast<qsizetype>(stream.size()));
    auto mutated = [&](std::size_t at, const QByteArray& bytesAt) {
        QByteArray block = good;
        block.replace(static_cast<qsizetype>(at), bytesAt.size(), bytesAt);
        return block;
    };
    auto word = [](std::int32_t v) {
        QByteArray w(4, '\0');
        writeBE32s(reinterpret_cast<std::uint8_t*>(w.data()), v);
        return w;
    };
    auto real = [](float f) {
        QByteArray w(4, '\0');
        writeBEFloat(reinterpret_cast<std::uint8_t*>(w.data()), f);
        return w;
    };
    const std::size_t firstRecord = kBankHeaderSize + kBankRecordSize;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header count disagrees") << mutated(24, word(4));
    QTest::newRow("bank record counts disagree") << mutated(kBankHeaderSize + 56, real(3.0f));
    QTest::newRow("a record with 142 parameters") << mutated(firstRecord + 24, word(142));
    QTest::newRow("a record of fx version 2") << mutated(firstRecord + 20, word(2));
    QTest::newRow("cut inside the last record") << good.left(good.size() - 1);
    QTest::newRow("cut after the bank record") << good.left(static_cast<qsizetype>(firstRecord));
    // Counts that agree with each other but promise far more than the bytes hold.
    QByteArray hostile = mutated(24, word(2000000001));
    hostile = hostile.replace(static_cast<qsizetype>(kBankHeaderSize + 56), 4, real(2.0e9f));
    QTest::newRow("hostile counts") << hostile;
    QTest::newRow("a value that is no number") << mutated(firstRecord + 56, word(0x7fc00000));
    QTest::newRow("text") << QByteArray("some text");
}

void TestClipboard::badBlocksAreRefused()
{
    QFETCH(QByteArray, block);
    RecordingPrompts prompts;
    putOnClipboard(kProgramFormat, block);
    Bank bank = namedPrograms({"a", "b"});
    const std::vector<std::uint8_t> before = writeBankStream(bank);
    QCOMPARE(Clipboard::instance().pastePrograms(nullptr, kProgramFormat, bank, 1),
             Clipboard::PasteResult::Refused);
    QCOMPARE(prompts.messages, QStringList{kPasteError});
    QVERIFY(writeBankStream(bank) == before);
}

void TestClipboard::failingCopyStepsAreShown_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("open") << int(FailingPort::Open) << "Cannot open the Clipboard";
    QTest::newRow("empty") << int(FailingPort::Empty) << "Cannot empty the Clipboard";
    QTest::newRow("set") << int(FailingPort::Set) << "Unable to set Clipboard data";
}

void TestClipboard::failingCopyStepsAreShown()
{
    QFETCH(int, step);
    QFETCH(QString, message);
    RecordingPrompts prompts;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    FailingPort port(static_cast<FailingPort::Step>(step));
    const Bank bank = namedPrograms({"x"});
    const std::vector<const Program*> copied{&bank.program(0)};
    QVERIFY(!Clipboard::instance().copy(nullptr, kProgramFormat, copied));
    QCOMPARE(prompts.messages, QStringList{message});
    QVERIFY(clipboardData(kProgramFormat).isEmpty());
}

void TestClipboard::pasteStateFollowsTheClipboard()
{
    RecordingPrompts prompts;
    auto& clipboard = Clipboard::instance();
    QSignalSpy changed(&clipboard, &Clipboard::firstFormatChanged);
    const Bank bank = namedPrograms({"x"});
    const std::vector<const Program*> copied{&bank.program(0)};
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    QVERIFY(!clipboard.holds(kProgramFormat));
    QVERIFY(!clipboard.holds(kCombiFormat));

    const int signalsBefore = static_cast<int>(changed.count());
    QVERIFY(clipboard.copy(nullptr, kProgramFormat, copied));
    QVERIFY(clipboard.holds(kProgramFormat));
    QVERIFY(!clipboard.holds(kCombiFormat));
    QVERIFY(changed.count() > signalsBefore);

    const Bank combis = namedCombis({"c"});
    const std::vector<const Combiprogram*> copiedCombis{&combis.combi(0)};
    QVERIFY(clipboard.copy(nullptr, kCombiFormat, copiedCombis));
    QVERIFY(!clipboard.holds(kProgramFormat));
    QVERIFY(clipboard.holds(kCombiFormat));

    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    QVERIFY(!clipboard.holds(kCombiFormat));
    QVERIFY(!clipboard.holds(QString()));
    QVERIFY(prompts.messages.isEmpty());
}

QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
