// The list models over a bank: rows, cells, icons, the sort order of every column
// in both directions, the header arrows, renaming, the persisted list settings and
// the printed table.
#include <QAbstractItemModelTester>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <QCollator>

#include <algorithm>
#include <climits>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "model/Bank.h"
#include "views/BankTableModel.h"
#include "views/ListIcons.h"
#include "views/ListPrinter.h"
#include "views/ListSettings.h"
#include "views/RecordKind.h"

using namespace sondrel;

namespace {

// One row of settings for a program in programBank: its name, its wavetable, keyboard mode, split
// and TruePPG values, and whether it is a Wave 2.V program.
struct ProgramFixture {
    const char* name;
    int wavetable;
    int keyboardMode;
    int split;
    int truePpg;
    bool isWave2V;
};

// Sorted by name without case, the five programs give alpha(1), bravo(3), Charlie(2), Delta(0),
// echo(4). Wavetable 3 is shared by 0 and 1, and 1 by 2 and 4, so those ties fall back to the
// name: ascending gives {2,4,1,0,3}.
Bank programBank()
{
    // Split values at both ends of the 32-bit range: a key difference would overflow.
    const ProgramFixture rows[] = {
        {"Delta", 3, 1, 7, 1, false},         {"alpha", 3, 0, 2, 0, true},
        {"Charlie", 1, 2, INT_MAX, 1, false}, {"bravo", 5, 1, 2, 0, false},
        {"echo", 1, 0, INT_MIN, 1, false},
    };
    // Five programs and no combis.
    Bank bank(5, 0);
    for (int i = 0; i < 5; ++i) {
        Program& p = bank.program(i);
        p.setName(rows[i].name);
        p.global[kWavetable] = rows[i].wavetable;
        p.global[kKeyboardMode] = rows[i].keyboardMode;
        p.global[kKeyboardSplit] = rows[i].split;
        p.global[kTruePpg] = rows[i].truePpg;
        p.isWave2V = rows[i].isWave2V;
    }
    return bank;
}

// Four combis whose name, first bank, group-A bank and group-B bank give each column a distinct
// order. Combi 1 has the empty name, so it sorts first by name.
Bank combiBank()
{
    Bank bank(0, 4);
    const char* names[] = {"Zeta", "", "gamma", "Beta"};
    const int firstBank[] = {10, 9, 9, 12};
    const int bankA[] = {2, 2, 0, 7};
    const int bankB[] = {1, 3, 3, 0};
    for (int i = 0; i < 4; ++i) {
        Combiprogram& c = bank.combi(i);
        c.setName(names[i]);
        c.bank[0] = firstBank[i];
        c.groups[0].bk = bankA[i];
        c.groups[1].bk = bankB[i];
        // Combis 1 and 3 are marked used; the model shows a check mark for them and a blank icon
        // for 0 and 2.
        c.used = i % 2;
    }
    // Combis 1 and 2 both start with bank 9. This second bank makes the banks text of combi 2 ("
    // 9a  1a ...") sort after that of combi 1 (" 9a  0a ...").
    bank.combi(2).bank[1] = 1;
    return bank;
}

// Bank position of each displayed row, top to bottom: the order the model currently shows.
std::vector<int> positions(const BankTableModel& model)
{
    std::vector<int> result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result.push_back(model.positionAt(row));
    }
    return result;
}

// Reduces an icon to the image at its first available size so icons compare by pixels. A variant
// holding no icon yields a null QImage, which is how a missing decoration is compared.
QImage iconImage(const QVariant& icon)
{
    const QIcon i = icon.value<QIcon>();
    return i.isNull() ? QImage() : i.pixmap(i.availableSizes().value(0)).toImage();
}

} // namespace

// QtTest runs each foo_data slot to fill the rows of the matching foo slot.
class TestTableModels : public QObject {
    Q_OBJECT

private slots:
    // Makes QStandardPaths return test locations instead of the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before every test, so each one reads the default sort state and column widths.
    void init() { QSettings("Tolm", "Sondrel").clear(); }

    void programCellsAndIcons();
    void combiCellsAndIcons();
    void programSortOrder_data();
    void programSortOrder();
    void combiSortOrder_data();
    void combiSortOrder();
    void headerClicksAndArrows();
    void nameOrderKeptAcrossEdits();
    void rowsFollowTheBank();
    void rename_data();
    void rename();
    void sortStateSettings();
    void columnWidthSettings();
    void printsEveryRowOverPages();
};

void TestTableModels::programCellsAndIcons()
{
    Bank bank = programBank();
    // The name is stored as bytes; the model decodes it as Latin-1, so byte 0xe9 shows as é.
    bank.program(0).name[1] = '\xe9'; // Latin-1 e acute
    BankTableModel model(kProgramRecords);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setBank(&bank);
    // setBank alone shows no rows; rebuild fills them.
    QCOMPARE(model.rowCount(), 0);
    model.rebuild();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 6);
    const QStringList headings{"Name", "#", "Wavetable", "KbdMode", "Split", "TruePPG"};
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headings[c]);
    }
    QStringList row1;
    for (int c = 0; c < 6; ++c) {
        row1 << model.index(1, c).data().toString();
    }
    // alpha is a Wave 2.V program, so its split shows "--" and TruePPG 0 shows "no". The # column
    // is the bank position.
    QCOMPARE(row1, (QStringList{"alpha", "1", "3", "0", "--", "no"}));
    QCOMPARE(model.index(0, 0).data().toString(), QString::fromUtf8("D\u00e9lta"));
    // Split 7 is shown with two digits.
    QCOMPARE(model.index(0, 4).data().toString(), "07");
    QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(model.index(0, 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignVCenter);
    // Only the name column carries the icon, chosen by isWave2V: Delta gets the PPG icon and alpha
    // the Wave 2.V one.
    QCOMPARE(iconImage(model.index(0, 0).data(Qt::DecorationRole)),
             iconImage(rowIcon(RowIcon::PpgProgram)));
    QCOMPARE(iconImage(model.index(1, 0).data(Qt::DecorationRole)),
             iconImage(rowIcon(RowIcon::Wave2VProgram)));
    QVERIFY(iconImage(rowIcon(RowIcon::PpgProgram)) != iconImage(rowIcon(RowIcon::Wave2VProgram)));
    QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
    // Only the name can be edited in place.
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
}

void TestTableModels::combiCellsAndIcons()
{
    Bank bank = combiBank();
    BankTableModel model(kCombiRecords);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setBank(&bank);
    model.rebuild();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 5);
    QStringList row2;
    for (int c = 0; c < 5; ++c) {
        row2 << model.index(2, c).data().toString();
    }
    // Row 2 is gamma: first bank 9, second 1, the rest 0 in the banks column; group A bank 0;
    // group B bank 3.
    QCOMPARE(row2, (QStringList{"gamma", "2", " 9a  1a  0a  0a  0a  0a  0a  0a", "0", "3"}));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), "Bank A");
    QCOMPARE(iconImage(model.index(1, 0).data(Qt::DecorationRole)),
             iconImage(rowIcon(RowIcon::CheckMark)));
    QCOMPARE(iconImage(model.index(0, 0).data(Qt::DecorationRole)),
             iconImage(rowIcon(RowIcon::Blank)));
}

void TestTableModels::programSortOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<std::vector<int>>("order");
    // Names compare without case; equal keys fall back to the name in the same direction.
    QTest::newRow("unsorted") << -1 << true << std::vector<int>{0, 1, 2, 3, 4};
    QTest::newRow("name up") << 0 << false << std::vector<int>{1, 3, 2, 0, 4};
    QTest::newRow("name down") << 0 << true << std::vector<int>{4, 0, 2, 3, 1};
    QTest::newRow("# up") << 1 << false << std::vector<int>{0, 1, 2, 3, 4};
    QTest::newRow("# down") << 1 << true << std::vector<int>{4, 3, 2, 1, 0};
    // Wavetable descending breaks ties by name descending as well: Delta before alpha, echo before
    // Charlie.
    QTest::newRow("wavetable up") << 2 << false << std::vector<int>{2, 4, 1, 0, 3};
    QTest::newRow("wavetable down") << 2 << true << std::vector<int>{3, 0, 1, 4, 2};
    QTest::newRow("kbdmode up") << 3 << false << std::vector<int>{1, 4, 3, 0, 2};
    QTest::newRow("kbdmode down") << 3 << true << std::vector<int>{2, 0, 3, 4, 1};
    // The Wave 2.V program (1) sorts by its stored split although it shows "--".
    QTest::newRow("split up") << 4 << false << std::vector<int>{4, 1, 3, 0, 2};
    QTest::newRow("split down") << 4 << true << std::vector<int>{2, 0, 3, 1, 4};
    QTest::newRow("trueppg up") << 5 << false << std::vector<int>{1, 3, 2, 0, 4};
    QTest::newRow("trueppg down") << 5 << true << std::vector<int>{4, 0, 2, 3, 1};
    // An unknown column sorts by bank position, reversed when descending.
    QTest::newRow("unknown up") << 9 << false << std::vector<int>{0, 1, 2, 3, 4};
    QTest::newRow("unknown down") << 9 << true << std::vector<int>{4, 3, 2, 1, 0};
}

void TestTableModels::programSortOrder()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(std::vector<int>, order);
    Bank bank = programBank();
    BankTableModel model(kProgramRecords);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setBank(&bank);
    // Setting the sort state fills the rows without a separate rebuild.
    model.setSortState({column, descending});
    QCOMPARE(positions(model), order);
    for (int row = 0; row < model.rowCount(); ++row) {
        // rowOf inverts positionAt for every row.
        QCOMPARE(model.rowOf(model.positionAt(row)), row);
        // The # column moves with its row, so it reads the expected position.
        QCOMPARE(model.index(row, 1).data().toString(), QString::number(order[row]));
    }
}

void TestTableModels::combiSortOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<std::vector<int>>("order");
    // The empty name (1) sorts first.
    QTest::newRow("name up") << 0 << false << std::vector<int>{1, 3, 2, 0};
    QTest::newRow("name down") << 0 << true << std::vector<int>{0, 2, 3, 1};
    QTest::newRow("# down") << 1 << true << std::vector<int>{3, 2, 1, 0};
    // " 9a" sorts before "10a": the banks compare as text.
    QTest::newRow("banks up") << 2 << false << std::vector<int>{1, 2, 0, 3};
    QTest::newRow("banks down") << 2 << true << std::vector<int>{3, 0, 2, 1};
    // Group-A bank up: 0 (combi 2), then the tie at 2 between "" (1) and Zeta (0), then 7 (3).
    QTest::newRow("bank a up") << 3 << false << std::vector<int>{2, 1, 0, 3};
    QTest::newRow("bank a down") << 3 << true << std::vector<int>{3, 0, 1, 2};
    QTest::newRow("bank b up") << 4 << false << std::vector<int>{3, 0, 1, 2};
    QTest::newRow("bank b down") << 4 << true << std::vector<int>{2, 1, 0, 3};
    // Column 5 is past the last column, so the order is bank positions reversed.
    QTest::newRow("unknown down") << 5 << true << std::vector<int>{3, 2, 1, 0};
}

void TestTableModels::combiSortOrder()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(std::vector<int>, order);
    Bank bank = combiBank();
    BankTableModel model(kCombiRecords);
    model.setBank(&bank);
    model.setSortState({column, descending});
    QCOMPARE(positions(model), order);
}

// The model keeps the collator's order of the names from one sort to the next. After
// every kind of edit (renames, enough of them that forgotten names are dropped, inserts,
// deletes) its order is the one that collation keys of the case-folded names give the
// same bank, ties in bank order, in both directions.
void TestTableModels::nameOrderKeptAcrossEdits()
{
    // Adjacent literals end each hex escape: written as one literal, the escape would take in the
    // hex letters after it ("\xe9ad").
    const char* stems[] = {"Pad",
                           "pad",
                           "PAD 2",
                           "Lead",
                           "l\xe9"
                           "ad",
                           "L\xc9"
                           "AD",
                           "\xe6ther",
                           "aether",
                           "Bass",
                           "bass ",
                           " Bass",
                           "Stra\xdf"
                           "e",
                           "strasse",
                           "1 Pad",
                           "10 Pad",
                           "9 Pad",
                           "",
                           "-Lead"};
    Bank bank(0, 0);
    // Twenty programs named from stems, copied twelve times into the empty bank at position 0: 240
    // programs.
    Bank source(static_cast<int>(std::size(stems)), 0);
    for (int i = 0; i < source.programCount(); ++i) {
        source.program(i).setName(stems[i]);
    }
    for (int copy = 0; copy < 12; ++copy) {
        bank.insertPrograms(std::span<const Program>(&source.program(0), std::size(stems)), 0);
    }
    // Reference order: Latin-1 decoding, case folding, then collator keys. stable_sort keeps equal
    // keys in bank order in both directions, because the descending comparator also returns false
    // for ties.
    const auto expected = [&](bool descending) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> keys;
        for (int i = 0; i < bank.programCount(); ++i) {
            keys.push_back(
                collator.sortKey(QString::fromLatin1(bank.program(i).nameText()).toCaseFolded()));
        }
        std::vector<int> order(static_cast<std::size_t>(bank.programCount()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int k =
                keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
            return descending ? k > 0 : k < 0;
        });
        return order;
    };
    BankTableModel model(kProgramRecords);
    model.setBank(&bank);
    model.setSortState({0, false});
    QCOMPARE(positions(model), expected(false));
    for (int round = 0; round < 30; ++round) {
        // Every name changed once a round: past the first rounds the model forgets the
        // names no record holds any more.
        for (int i = 0; i < bank.programCount(); ++i) {
            // The suffix round*100 + i%40 is new each round, so every name changes in every round.
            bank.program(i).setName(std::string(stems[(i + round) % std::size(stems)]) +
                                    std::to_string(round * 100 + i % 40));
        }
        // Rounds 1, 6, 11 and so on insert five programs at the round's index.
        if (round % 5 == 1) {
            bank.insertPrograms(std::span<const Program>(&source.program(0), 5), round);
        }
        if (round % 5 == 3) {
            // Rounds 3, 8, 13 and so on delete three positions; in round 3 these are 0, 3 and 6.
            const int gone[] = {0, round, 2 * round};
            bank.deleteProgramsAt(gone);
        }
        // Odd rounds sort descending, so both directions are checked after edits.
        const bool descending = round % 2 == 1;
        model.setSortState({0, descending});
        QCOMPARE(positions(model), expected(descending));
    }
}

void TestTableModels::headerClicksAndArrows()
{
    Bank bank = programBank();
    BankTableModel model(kProgramRecords);
    model.setBank(&bank);
    const QImage up = iconImage(sortArrowIcon(true));
    const QImage down = iconImage(sortArrowIcon(false));
    QVERIFY(up != down);
    for (int c = 0; c < model.columnCount(); ++c) {
        // The default sort state (column -1) shows no arrow on any header.
        QVERIFY(!model.headerData(c, Qt::Horizontal, Qt::DecorationRole).isValid());
    }
    // First click: smallest first with the down-pointing arrow; again: largest first, up.
    const struct {
        int clicked;
        SortState state;
    } clicks[] = {{2, {2, false}}, {2, {2, true}}, {2, {2, false}}, {0, {0, false}},
                  {4, {4, false}}, {4, {4, true}}, {1, {1, false}}};
    for (const auto& click : clicks) {
        const SortState next = model.clickedSortState(click.clicked);
        QCOMPARE(next, click.state);
        model.setSortState(next);
        for (int c = 0; c < model.columnCount(); ++c) {
            const QImage arrow = iconImage(model.headerData(c, Qt::Horizontal, Qt::DecorationRole));
            // Only the sorted column has an arrow: the up arrow when descending and the down arrow
            // when ascending.
            QCOMPARE(arrow, c == next.column ? (next.descending ? up : down) : QImage());
        }
    }
    // With a column past the last one, no header shows an arrow.
    model.setSortState({6, true});
    for (int c = 0; c < model.columnCount(); ++c) {
        QVERIFY(!model.headerData(c, Qt::Horizontal, Qt::DecorationRole).isValid());
    }
}

void TestTableModels::rowsFollowTheBank()
{
    Bank bank = programBank();
    BankTableModel model(kProgramRecords);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setBank(&bank);
    model.setSortState({0, false});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const std::vector<int> gone{1, 3};
    // Removing alpha and bravo leaves Delta, Charlie and echo at positions 0, 1 and 2.
    bank.deleteProgramsAt(gone);
    bank.program(0).setName("Zulu");
    model.rebuild();
    // rebuild resets the model once instead of emitting row-level signals.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(positions(model), (std::vector<int>{1, 2, 0})); // Charlie, echo, Zulu
    // Zulu sorts last, and its # column shows its new position 0.
    QCOMPARE(model.index(2, 1).data().toString(), "0");
    // Out-of-range rows and positions give -1.
    QCOMPARE(model.positionAt(3), -1);
    QCOMPARE(model.rowOf(3), -1);
}

void TestTableModels::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("plain") << "Strings" << true << QByteArray("Strings");
    QTest::newRow("30 characters")
        << "abcdefghijklmnopqrstuvwxyz0123" << true << QByteArray("abcdefghijklmnopqrstuvwxyz0");
    // An empty name is refused and the name stays as it was.
    QTest::newRow("empty") << "" << false << QByteArray("Charlie");
    QTest::newRow("outside latin-1")
        << QString::fromUtf8("Caf\u00e9 \u20ac \U0001F3B9") << true << QByteArray("Caf\xe9 ? ?");
}

void TestTableModels::rename()
{
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    QFETCH(QByteArray, name);
    Bank bank = programBank();
    BankTableModel model(kProgramRecords);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setBank(&bank);
    model.setSortState({0, false});
    QSignalSpy requested(&model, &BankTableModel::renameRequested);
    // By name, Charlie (position 2) is on row 2.
    const int row = model.rowOf(2);
    QCOMPARE(model.setData(model.index(row, 0), typed), stored);
    // The model asks for the rename and leaves the bank to the document.
    QCOMPARE(QByteArray(bank.program(2).name), QByteArray("Charlie"));
    QCOMPARE(requested.count(), stored ? 1 : 0);
    if (stored) {
        // The signal carries the row, the bank position and the Latin-1 bytes of the name.
        QCOMPARE(requested[0], (QVariantList{row, 2, name}));
    }
    // Edits to the # column are refused.
    QVERIFY(!model.setData(model.index(row, 1), QStringLiteral("7")));
}

void TestTableModels::sortStateSettings()
{
    // With nothing stored, the list is unsorted (-1) and the direction flag is true.
    QCOMPARE(readSortState(kProgramListSettings), (SortState{-1, true}));
    writeSortState(kProgramListSettings, {3, false});
    writeSortState(kCombiListSettings, {2, true});
    QSettings settings("Tolm", "Sondrel");
    QCOMPARE(settings.value("Settings/SortOrder").toInt(), 3);
    // The SortAscending key holds 1 for descending, so {3, false} writes 0.
    QCOMPARE(settings.value("Settings/SortAscending").toInt(), 0);
    // The combi list keeps its state under keys with a Combi prefix.
    QCOMPARE(settings.value("Settings/CombiSortOrder").toInt(), 2);
    QCOMPARE(settings.value("Settings/CombiSortAscending").toInt(), 1);
    QCOMPARE(readSortState(kProgramListSettings), (SortState{3, false}));
    // Any nonzero direction means largest first; a column out of range is kept.
    settings.setValue("Settings/SortAscending", 7);
    settings.setValue("Settings/SortOrder", 42);
    // sync writes these values before readSortState reads them through its own QSettings.
    settings.sync();
    QCOMPARE(readSortState(kProgramListSettings), (SortState{42, true}));
}

void TestTableModels::columnWidthSettings()
{
    // A width that was never written gives the default passed in.
    QCOMPARE(readColumnWidth(kProgramListSettings, 0, 270), 270);
    const int widths[] = {0, 30, 65536 + 60};
    // Each width is stored under "Column" and its index, so widths[1] lands in "Column 1".
    writeColumnWidths(kProgramListSettings, widths);
    QSettings settings("Tolm", "Sondrel");
    QCOMPARE(settings.value("Settings/Column 1").toInt(), 30);
    // Writing the program widths leaves the combi keys alone.
    QVERIFY(!settings.contains("Settings/CombiColumn 1"));
    // A stored width of 0 is returned as 0, not as the default.
    QCOMPARE(readColumnWidth(kProgramListSettings, 0, 270), 0);
    QCOMPARE(readColumnWidth(kProgramListSettings, 1, 270), 30);
    // 65536 + 60 reads back as 60: only the low 16 bits survive the round trip.
    QCOMPARE(readColumnWidth(kProgramListSettings, 2, 270), 60);
    QCOMPARE(readColumnWidth(kCombiListSettings, 1, 25), 25);
}

void TestTableModels::printsEveryRowOverPages()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The printed pages are checked as text, so the test is skipped when pdftotext is missing.
    if (pdftotext.isEmpty()) {
        QSKIP("pdftotext (poppler-utils) is needed to read the printed pages");
    }
    Bank bank(150, 0);
    for (int i = 0; i < bank.programCount(); ++i) {
        // Padding to three digits keeps any name from being a prefix of another: "Sound 14" cannot
        // match inside "Sound 149".
        bank.program(i).setName(QStringLiteral("Sound %1").arg(i, 3, 10, QChar('0')).toStdString());
    }
    BankTableModel model(kProgramRecords);
    model.setBank(&bank);
    // Descending by name, so the print starts with Sound 149.
    model.setSortState({0, true});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // printList returns the number of pages; 150 rows must need more than one page.
    const int pages = printList(printer, model, "bank.sdr");
    QVERIFY(pages > 1);

    QProcess process;
    process.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The title and the column headings are printed once per page.
    QCOMPARE(text.count("bank.sdr"), pages);
    QCOMPARE(text.count("TruePPG"), pages);
    // pdftotext ends each page with a form feed.
    QCOMPARE(text.count('\f'), pages);
    qsizetype from = 0;
    // Each name must appear after the previous one, so every row is printed, in the sorted order,
    // across all pages.
    for (int i = 149; i >= 0; --i) {
        const qsizetype at =
            text.indexOf(QStringLiteral("Sound %1").arg(i, 3, 10, QChar('0')), from);
        QVERIFY2(at > from, qPrintable(QString::number(i)));
        from = at;
    }
}

// Generates main() to run the test slots. The moc output is included below because this Q_OBJECT
// class is declared in the .cpp.
QTEST_MAIN(TestTableModels)
#include "test_table_models.moc"
