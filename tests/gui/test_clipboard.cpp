// Copy, Cut and Paste through the clipboard in one process (offscreen), in the two
// list views of a running application and below them: the block layout, the first
// listed format, paste positions, refused blocks, failing copy steps and the enabled
// states.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeView>
#include <QtTest>

#include <memory>
#include <vector>

#include "ProgramNames.h"
#include "ScriptedPrompts.h"
#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "files/BankStream.h"
#include "model/Bank.h"
#include "model/Bytes.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "tests/gui/AppSession.h"
#include "views/BankTableModel.h"
#include "views/Clipboard.h"
#include "views/ClipboardBlock.h"
#include "views/ClipboardPort.h"
#include "views/CombiView.h"
#include "views/RecordKind.h"
#include "views/SondrelDoc.h"
#include "views/SondrelView.h"

using namespace sondrel;

namespace {

// MIME format names under which a copied block of programs or combiprograms is offered;
// kPasteError is the single message every refused paste in these tests is expected to show.
const QString kProgramFormat = QStringLiteral("CF_SondrelProgram");
const QString kCombiFormat = QStringLiteral("CF_SondrelCombi");
const QString kPasteError = QStringLiteral("Clipboard paste error");

// The QClipboard port with one step made to fail.
class FailingPort : public ClipboardPort {
public:
    // Each step fails only in the port built for it, and the other steps go on to the real
    // QClipboard port, so a test can make exactly one stage of a copy fail. The port installs
    // itself for its lifetime, and copying is deleted because what is installed is this object's
    // address.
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

// Builds a bank of programs only, in the given order, giving each a distinct wavetable (i + 1), a
// distinct KW value in group 1 (10 * i + 3) and isWave2V on odd positions. A copy or paste that
// mixes up records then shows in the comparisons. For example, {"Delta", "alpha"} gives Delta
// wavetable 1 and KW 3, and alpha wavetable 2, KW 13 and isWave2V.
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

// The combiprogram counterpart: no programs, each combi marked used, with bank[7] = i + 20 and
// groups[1].spl[6] = -i, so the records differ from one another.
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

// Same conversion as programNames in ProgramNames.h, over the combiprogram records.
QStringList combiNames(const Bank& bank)
{
    QStringList names;
    for (int i = 0; i < bank.combiCount(); ++i) {
        const std::string_view text = bank.combi(i).nameText();
        names.append(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    return names;
}

// Lets the big-endian readers from model/Bytes.h look at a clipboard block as unsigned bytes.
const std::uint8_t* bytes(const QByteArray& block)
{
    return reinterpret_cast<const std::uint8_t*>(block.constData());
}

// Replaces the whole clipboard content (QClipboard takes ownership of the QMimeData), so
// afterwards only this one format is offered.
void putOnClipboard(const QString& format, const QByteArray& data)
{
    auto* mimeData = new QMimeData;
    mimeData->setData(format, data);
    QGuiApplication::clipboard()->setMimeData(mimeData);
}

// Empty when the clipboard has no content or does not offer the format, so tests can check a
// format's absence with isEmpty().
QByteArray clipboardData(const QString& format)
{
    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData();
    return mimeData ? mimeData->data(format) : QByteArray();
}

// Lets closed windows and documents that are gone be deleted.
} // namespace

// init and cleanup give each test function a fresh application and fresh scripted prompts, so no
// document, clipboard state seen by the views, or recorded message carries over between tests.
class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copyTakesTheRowsAsShown();
    void copyOfCombiprograms();
    void firstListedFormatSkipsBookkeeping_data();
    void firstListedFormatSkipsBookkeeping();
    void pasteGoesBeforeTheSelectedRowOrAtTheEnd();
    void cutThenPasteMoves();
    void cutDeletesNothingWhenCopyFails();
    void pasteTakesOnlyTheViewsKind();
    void badBlocksAreRefused_data();
    void badBlocksAreRefused();
    void failingCopyStepsAreShown_data();
    void failingCopyStepsAreShown();
    void enabledStatesFollowSelectionAndClipboard();

private:
    // The document of the running application, its bank replaced by this one.
    CSondrelDoc* documentWith(const Bank& bank);
    CSondrelView* programView() const;
    CCombiView* openCombiView();
    // run reports whether the main frame routed the command, not whether the command succeeded;
    // failures show up in m_prompts->messages instead.
    bool run(int id) { return m_app->GetMainFrame()->RouteCommand(id); }
    bool enabled(int id) { return m_app->GetMainFrame()->IsCommandEnabled(id); }

    std::unique_ptr<CSondrelApp> m_app;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void TestClipboard::initTestCase()
{
    // Keeps settings and other standard paths apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestClipboard::init()
{
    // Stored settings are wiped before the application reads them. The prompts are created first,
    // so anything the application asks during start-up is answered by the script.
    QSettings(QStringLiteral("Tolm"), QStringLiteral("Sondrel")).clear();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_app = std::make_unique<CSondrelApp>();
    QString failure;
    QVERIFY2(m_app->InitInstance({}, &failure), qPrintable(failure));
}

void TestClipboard::cleanup()
{
    // The application goes before the prompts, so questions raised while it shuts down still reach
    // the script; settle then runs the deferred deletions it posted.
    m_app.reset();
    m_prompts.reset();
    settle();
}

CSondrelDoc* TestClipboard::documentWith(const Bank& bank)
{
    auto* document = static_cast<CSondrelDoc*>(m_app->GetDocuments().constFirst());
    // The modified flag is cleared after the bank is replaced, so a later IsModified check
    // reflects only what the test itself did.
    document->ReplaceBank(bank);
    document->SetModifiedFlag(false);
    return document;
}

CSondrelView* TestClipboard::programView() const
{
    auto* document = static_cast<CSondrelDoc*>(m_app->GetDocuments().constFirst());
    return static_cast<CSondrelView*>(document->m_pProgramView);
}

CCombiView* TestClipboard::openCombiView()
{
    auto* document = static_cast<CSondrelDoc*>(m_app->GetDocuments().constFirst());
    document->ShowCombiView();
    auto* view = static_cast<CCombiView*>(document->m_pCombiView);
    // The view is returned even when it is not active, but the warning matters: run() and
    // enabled() act on whatever view is active.
    if (view != nullptr && m_app->GetMainFrame()->MDIGetActive()->GetActiveView() != view) {
        qWarning("the combiprogram list is not the active view");
    }
    return view;
}

void TestClipboard::copyTakesTheRowsAsShown()
{
    // Bank positions are Delta 0, alpha 1, Charlie 2, bravo 3. Selecting positions 2, 1 and 3
    // takes Charlie, alpha and bravo. The comparison below expects them in the block in the order
    // the name-sorted list shows them: alpha, bravo, Charlie.
    CSondrelDoc* document = documentWith(namedPrograms({"Delta", "alpha", "Charlie", "bravo"}));
    const Bank& bank = *document->GetBank();
    CSondrelView* view = programView();
    emit view->GetListCtrl()->header()->sectionClicked(0); // by name: alpha, bravo, Charlie, Delta
    view->SelectPositions({2, 1, 3});
    QVERIFY(run(ID_EDIT_COPY));
    QVERIFY(m_prompts->messages.isEmpty());
    // A copy reports nothing and leaves the document unmodified.
    QVERIFY(!document->IsModified());

    const QByteArray block = clipboardData(kProgramFormat);
    // Three programs and no combiprograms give a block of 2108 bytes.
    QCOMPARE(block.size(), 2108);
    QCOMPARE(readBE32s(bytes(block) + 24), 4); // records + 1 in the bank header
    // The bank record holds the program count at 56 and the combiprogram count at 60 as big-endian
    // floats; the combiprogram test below reads 0 and 2 at the same places. Here the float at 64
    // and the 28 bytes from 28 must be zero.
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 56), 3.0f);
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 60), 0.0f);
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 64), 0.0f);
    QCOMPARE(QByteArray(block.constData() + kBankHeaderSize + 28, 28), QByteArray(28, '\0'));

    // Each field that namedPrograms made distinct must come back from the block unchanged.
    const Bank read = readBlock(block);
    const std::vector<const Program*> shown{&bank.program(1), &bank.program(3), &bank.program(2)};
    QCOMPARE(read.programCount(), static_cast<int>(shown.size()));
    QCOMPARE(read.combiCount(), 0);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const Program& p = read.program(static_cast<int>(k));
        QCOMPARE(p.nameText(), shown[k]->nameText());
        QCOMPARE(p.global, shown[k]->global);
        QCOMPARE(p.group, shown[k]->group);
        QCOMPARE(p.isWave2V, shown[k]->isWave2V);
    }
}

void TestClipboard::copyOfCombiprograms()
{
    const CSondrelDoc* document = documentWith(namedCombis({"One", "Two", "Three"}));
    const Bank& bank = *document->GetBank();
    CCombiView* view = openCombiView();
    QVERIFY(view);
    // Positions 0 and 2 select One and Three; the block carries only these two, in that order.
    view->SelectPositions({0, 2});
    QVERIFY(run(ID_EDIT_COPY));

    const QByteArray block = clipboardData(kCombiFormat);
    QCOMPARE(block.size(), 224 + 2 * 176);
    QCOMPARE(readBE32s(bytes(block) + 24), 3);
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 56), 0.0f);
    QCOMPARE(readBEFloat(bytes(block) + kBankHeaderSize + 60), 2.0f);
    const Bank read = readBlock(block);
    QCOMPARE(read.programCount(), 0);
    QCOMPARE(read.combiCount(), 2);
    QCOMPARE(read.combi(0).nameText(), std::string_view("One"));
    QCOMPARE(read.combi(1).nameText(), std::string_view("Three"));
    QCOMPARE(read.combi(1).bank, bank.combi(2).bank);
    QCOMPARE(read.combi(1).groups[1].spl, bank.combi(2).groups[1].spl);
    // A combiprogram copy puts nothing under the program format.
    QVERIFY(clipboardData(kProgramFormat).isEmpty());
}

void TestClipboard::pasteGoesBeforeTheSelectedRowOrAtTheEnd()
{
    const Bank source = namedPrograms({"x", "y"});
    // The copy follows the order of the positions given, so the block holds y and then x.
    QVERIFY(Clipboard::instance().copy(nullptr, kProgramRecords, source, std::vector<int>{1, 0}));

    CSondrelDoc* document = documentWith(namedPrograms({"a", "b", "c"}));
    const Bank& bank = *document->GetBank();
    CSondrelView* view = programView();
    view->SelectPositions({1});
    // Position 1 is b, so the block is inserted before b.
    QVERIFY(run(ID_EDIT_PASTE));
    QCOMPARE(programNames(bank), (QStringList{"a", "y", "x", "b", "c"}));
    QCOMPARE(view->GetModel()->rowCount(), 5);
    QVERIFY(document->IsModified());
    // Inserted row 1 is y, the odd source record, which carries isWave2V.
    QCOMPARE(bank.program(1).group, source.program(1).group);
    QCOMPARE(bank.program(1).isWave2V, true);

    // The rebuild cleared the selection: the same block again goes to the end.
    QVERIFY(run(ID_EDIT_PASTE));
    QCOMPARE(programNames(bank), (QStringList{"a", "y", "x", "b", "c", "y", "x"}));
    QCOMPARE(view->GetModel()->rowCount(), 7);
    QVERIFY(m_prompts->messages.isEmpty());
}

void TestClipboard::cutThenPasteMoves()
{
    CSondrelDoc* document = documentWith(namedPrograms({"a", "b", "c", "d", "e"}));
    const Bank& bank = *document->GetBank();
    CSondrelView* view = programView();
    view->SelectPositions({1, 2});
    // The cut removes b and c and places them on the clipboard, which the paste below then uses.
    QVERIFY(run(ID_EDIT_CUT));
    QCOMPARE(programNames(bank), (QStringList{"a", "d", "e"}));
    QVERIFY(document->IsModified());

    // Position 2 is now e, so b and c land just before it.
    view->SelectPositions({2});
    QVERIFY(run(ID_EDIT_PASTE));
    QCOMPARE(programNames(bank), (QStringList{"a", "d", "b", "c", "e"}));
    QVERIFY(m_prompts->messages.isEmpty());
}

void TestClipboard::cutDeletesNothingWhenCopyFails()
{
    CSondrelDoc* document = documentWith(namedPrograms({"a", "b"}));
    programView()->SelectPositions({0});
    // Declared after the selection, and uninstalled when the test returns. Only the final setData
    // step fails.
    FailingPort port(FailingPort::Set);
    // The command is still routed, so run is true; the failed copy must stop the deletion part of
    // the cut.
    QVERIFY(run(ID_EDIT_CUT));
    QCOMPARE(m_prompts->messages, QStringList{"Unable to set Clipboard data"});
    QCOMPARE(programNames(*document->GetBank()), (QStringList{"a", "b"}));
    QVERIFY(!document->IsModified());
}

void TestClipboard::firstListedFormatSkipsBookkeeping_data()
{
    // Each row pairs the formats a clipboard lists with the one firstListedFormat must pick. The
    // rows expect TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS and application/x-qt-image to be
    // passed over, and an empty string when nothing else is listed.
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

void TestClipboard::pasteTakesOnlyTheViewsKind()
{
    Bank mixed = namedPrograms({"p0", "p1"});
    // Adds one combiprogram next to the two programs, so the block holds both kinds.
    QVERIFY(mixed.resize(2, 1));
    mixed.combi(0).setName("c0");
    // A block holding both kinds and padded with zero bytes, as another writer might
    // offer it.
    const std::vector<std::uint8_t> stream = writeBankStream(mixed);
    // The mixed stream plus 4096 trailing zero bytes is offered only under the combiprogram
    // format.
    putOnClipboard(kCombiFormat, QByteArray(reinterpret_cast<const char*>(stream.data()),
                                            static_cast<qsizetype>(stream.size())) +
                                     QByteArray(4096, '\0'));

    Bank start = namedPrograms({"a"});
    QVERIFY(start.resize(1, 1));
    start.combi(0).setName("k");
    CSondrelDoc* document = documentWith(start);
    const Bank& bank = *document->GetBank();

    // The program list refuses a combiprogram block.
    QVERIFY(!enabled(ID_EDIT_PASTE));
    // Called directly, paste into the program list fails with the paste error and changes nothing,
    // matching the disabled command above.
    QVERIFY(!Clipboard::instance().paste(nullptr, *document, kProgramRecords, 0));
    QCOMPARE(m_prompts->messages, QStringList{kPasteError});
    QCOMPARE(programNames(bank), QStringList{"a"});
    QVERIFY(!document->IsModified());

    CCombiView* view = openCombiView();
    QVERIFY(view);
    // Pasting before the selected combiprogram k takes c0 from the mixed block, accepts the zero
    // padding, and leaves the programs alone.
    view->SelectPositions({0});
    QVERIFY(run(ID_EDIT_PASTE));
    QCOMPARE(combiNames(bank), (QStringList{"c0", "k"}));
    QCOMPARE(programNames(bank), QStringList{"a"});
    QCOMPARE(view->GetModel()->rowCount(), 2);
    QVERIFY(document->IsModified());
}

void TestClipboard::badBlocksAreRefused_data()
{
    QTest::addColumn<QByteArray>("block");
    const Bank source = namedPrograms({"x", "y"});
    const std::vector<std::uint8_t> stream = writeBankStream(source);
    const QByteArray good(reinterpret_cast<const char*>(stream.data()),
                          static_cast<qsizetype>(stream.size()));
    // mutated overwrites bytes in a copy of a valid two-program block, starting at the given
    // offset; word and real give the big-endian int and float encodings of model/Bytes.h.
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
    // Offset of the first program record, right after the bank header and the bank record.
    const std::size_t firstRecord = kBankHeaderSize + kBankRecordSize;
    QTest::newRow("empty") << QByteArray();
    // Two records need 3 in the header word (records + 1), so 4 disagrees with the bank record.
    QTest::newRow("header count disagrees") << mutated(24, word(4));
    // The bank record now claims three programs while the header and the data hold two.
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
    // Each bad block is offered under the program format, and the document's bytes are recorded
    // before the paste so any change, even a partial one, shows.
    putOnClipboard(kProgramFormat, block);
    CSondrelDoc* document = documentWith(namedPrograms({"a", "b"}));
    const std::vector<std::uint8_t> before = writeBankStream(*document->GetBank());
    programView()->SelectPositions({1});
    // The block is only read when pasting, so paste stays enabled here and the refusal comes from
    // the paste itself.
    QVERIFY(enabled(ID_EDIT_PASTE));
    QVERIFY(run(ID_EDIT_PASTE));
    QCOMPARE(m_prompts->messages, QStringList{kPasteError});
    QVERIFY(writeBankStream(*document->GetBank()) == before);
    QVERIFY(!document->IsModified());
}

void TestClipboard::failingCopyStepsAreShown_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    // Each row names the step made to fail and the one message the copy must show for it.
    QTest::newRow("open") << int(FailingPort::Open) << "Cannot open the Clipboard";
    QTest::newRow("empty") << int(FailingPort::Empty) << "Cannot empty the Clipboard";
    QTest::newRow("set") << int(FailingPort::Set) << "Unable to set Clipboard data";
}

void TestClipboard::failingCopyStepsAreShown()
{
    QFETCH(int, step);
    QFETCH(QString, message);
    // Text is put on the clipboard first, so the check at the end shows that the failed copy left
    // no program block behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    FailingPort port(static_cast<FailingPort::Step>(step));
    const Bank bank = namedPrograms({"x"});
    QVERIFY(!Clipboard::instance().copy(nullptr, kProgramRecords, bank, std::vector<int>{0}));
    QCOMPARE(m_prompts->messages, QStringList{message});
    QVERIFY(clipboardData(kProgramFormat).isEmpty());
}

void TestClipboard::enabledStatesFollowSelectionAndClipboard()
{
    documentWith(namedPrograms({"a", "b", "c"}));
    CSondrelView* view = programView();
    // The spy shows that a successful copy notifies the view that its command states may have
    // changed.
    QSignalSpy changed(view, &CView::commandStateChanged);
    const Bank source = namedPrograms({"x"});
    QVERIFY(Clipboard::instance().copy(nullptr, kProgramRecords, source, std::vector<int>{0}));
    QVERIFY(!changed.isEmpty());

    struct Case {
        std::vector<int> selected;
        bool copy;
        bool paste;
    };
    // With no selection, copy and cut are off but paste is on, since it goes to the end. One row
    // enables all three. Two selected rows still allow copy and cut but turn paste off.
    const Case cases[] = {{{}, false, true}, {{2}, true, true}, {{0, 2}, true, false}};
    for (const Case& c : cases) {
        view->SelectPositions(c.selected);
        QCOMPARE(enabled(ID_EDIT_COPY), c.copy);
        QCOMPARE(enabled(ID_EDIT_CUT), c.copy);
        QCOMPARE(enabled(ID_EDIT_PASTE), c.paste);
    }

    // A combiprogram block: only the combiprogram list may paste it.
    const Bank combis = namedCombis({"c"});
    QVERIFY(Clipboard::instance().copy(nullptr, kCombiRecords, combis, std::vector<int>{0}));
    // The program view's own update reports paste as disabled for a combiprogram block, even while
    // it is still the active view.
    QCOMPARE(view->OnUpdateCmdUI(ID_EDIT_PASTE), std::optional<bool>(false));
    CCombiView* combiView = openCombiView();
    QVERIFY(combiView);
    QVERIFY(enabled(ID_EDIT_PASTE));

    changed.clear();
    // Plain text whose content is the program format's name changes the clipboard (and so the
    // command states), but it is offered as text, so neither list may paste it.
    QGuiApplication::clipboard()->setText(kProgramFormat);
    QVERIFY(!changed.isEmpty());
    QVERIFY(!enabled(ID_EDIT_PASTE));
    QCOMPARE(view->OnUpdateCmdUI(ID_EDIT_PASTE), std::optional<bool>(false));
    QVERIFY(m_prompts->messages.isEmpty());
}

QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
