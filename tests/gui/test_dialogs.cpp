// The parameter dialogs (caption, listing, font, Save... with its default names,
// overwrite question and failure message) and the file type dialog.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "dialogs/CombiParamsDialog.h"
#include "dialogs/FileTypeDialog.h"
#include "dialogs/ProgramParamsDialog.h"
#include "listings/CombiListing.h"
#include "listings/ProgramListing.h"
#include "model/Bank.h"
#include "shell/UserPrompts.h"
#include "tests/gui/ScriptedPrompts.h"

using namespace sondrel;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QPushButton* button(QWidget& dialog, const QString& text)
{
    for (auto* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void programDialog_data();
    void programDialog();
    void combiDialogCaptionAndDefaultName();
    void withoutRecord();
    void saveAsksBeforeReplacingAndStaysOpen();
    void failedSaveNamesFileAndReason();
    void fileTypeDialog();
    void qtFileDialogShowsEveryFile();
};

void TestDialogs::programDialog_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("named") << 5 << QByteArray("Basic") << "Program 5 Parameters"
                           << "005_Basic.lst";
    // The name goes into the file name exactly as stored, Latin-1 and all.
    QTest::newRow("latin-1 name") << 12 << QByteArray("Br\xfc/cke") << "Program 12 Parameters"
                                  << QString::fromUtf8("012_Br\u00fc/cke.lst");
    QTest::newRow("empty name") << 0 << QByteArray() << "Program 0 Parameters"
                                << "000.lst";
}

void TestDialogs::programDialog()
{
    QFETCH(int, position);
    QFETCH(QByteArray, name);
    QFETCH(QString, caption);
    QFETCH(QString, fileName);
    Bank bank(87, 20);
    bank.program(position).setName(name.toStdString());
    ScriptedPrompts prompts;
    CProgramParamsDialog dialog(nullptr);
    dialog.m_bank = &bank;
    dialog.m_record = &bank.program(position);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    const std::string listing = BuildProgramListing(bank, &bank.program(position));
    QCOMPARE(dialog.m_listing, listing);
    auto* text = dialog.findChild<QPlainTextEdit*>();
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->toPlainText(), QString::fromLatin1(listing).remove('\r'));
    QCOMPARE(text->font().pointSize(), 8);
    QVERIFY(QFontInfo(text->font()).fixedPitch());
    QCOMPARE(text->palette().color(QPalette::Base), QColor(0, 0, 204));
    QCOMPARE(text->palette().color(QPalette::Text), QColor(255, 255, 255));

    button(dialog, "&Save...")->click();
    QCOMPARE(prompts.saveRequests.size(), 1);
    QCOMPARE(prompts.saveRequests[0].path, fileName);
    QCOMPARE(prompts.saveRequests[0].filters, "Listing Files (*.lst);;All Files (*.*)");
    QCOMPARE(prompts.saveRequests[0].selectedFilter, 1);
    QVERIFY(prompts.messages.isEmpty()); // cancelled: nothing written, nothing said
}

void TestDialogs::combiDialogCaptionAndDefaultName()
{
    Bank bank(87, 20);
    bank.combi(3).setName("Pad");
    ScriptedPrompts prompts;
    for (const auto& [position, caption, fileName] :
         {std::tuple{12, "Combiprogram 12 Parameters", "C012.lst"},
          std::tuple{3, "Combiprogram 3 Parameters", "C003_Pad.lst"}}) {
        CCombiParamsDialog dialog(nullptr);
        dialog.m_bank = &bank;
        dialog.m_record = &bank.combi(position);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString(caption));
        QCOMPARE(dialog.m_listing, BuildCombiListing(bank, &bank.combi(position)));
        button(dialog, "&Save...")->click();
        QCOMPARE(prompts.saveRequests.last().path, QString(fileName));
    }
}

void TestDialogs::withoutRecord()
{
    ScriptedPrompts prompts;
    CProgramParamsDialog dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), "Program -1 Parameters");
    QVERIFY(dialog.findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
    button(dialog, "&Save...")->click();
    QVERIFY(prompts.saveRequests.isEmpty());
}

void TestDialogs::saveAsksBeforeReplacingAndStaysOpen()
{
    QTemporaryDir dir;
    Bank bank(87, 20);
    ScriptedPrompts prompts;
    CProgramParamsDialog dialog(nullptr);
    dialog.m_bank = &bank;
    dialog.m_record = &bank.program(5);
    dialog.show();
    const QByteArray listing = QByteArray::fromStdString(dialog.m_listing);

    // A name without extension gets ".lst"; an existing file there is replaced
    // whole, and only when the user says so.
    const QString old = dir.filePath("mine.lst");
    writeBytes(old, QByteArray(20000, 'x'));
    prompts.saveChoices = {{dir.filePath("mine"), 1}, {dir.filePath("mine"), 1}};
    prompts.answers = {UserPrompts::Answer::No, UserPrompts::Answer::Yes};
    button(dialog, "&Save...")->click();
    QCOMPARE(fileBytes(old), QByteArray(20000, 'x'));
    button(dialog, "&Save...")->click();
    QCOMPARE(prompts.questions.size(), 2);
    QVERIFY(prompts.questions[0].contains(old));
    QCOMPARE(fileBytes(old), listing);
    QVERIFY(listing.contains("\r\n"));

    prompts.saveChoices = {{dir.filePath("second.txt"), 2}};
    button(dialog, "&Save...")->click();
    QCOMPARE(fileBytes(dir.filePath("second.txt")), listing);
    QCOMPARE(prompts.questions.size(), 2);
    QVERIFY(dialog.isVisible());
    QVERIFY(prompts.messages.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestDialogs::failedSaveNamesFileAndReason()
{
    QTemporaryDir dir;
    Bank bank(87, 20);
    ScriptedPrompts prompts;
    CCombiParamsDialog dialog(nullptr);
    dialog.m_bank = &bank;
    dialog.m_record = &bank.combi(0);
    dialog.show();
    const QString path = dir.filePath("missing/C000.lst");
    prompts.saveChoices = {{path, 1}};
    button(dialog, "&Save...")->click();
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].contains(path), qPrintable(prompts.messages[0]));
    QVERIFY2(prompts.messages[0].contains("No such file or directory"),
             qPrintable(prompts.messages[0]));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(dialog.isVisible());
}

void TestDialogs::fileTypeDialog()
{
    CFileTypeDialog dialog;
    QCOMPARE(dialog.windowTitle(), "Select file type");
    QCOMPARE(dialog.m_nType, 0);
    const auto radios = dialog.findChildren<QRadioButton*>();
    QStringList texts;
    for (auto* r : radios) {
        texts << r->text();
    }
    QCOMPARE(texts, (QStringList{"&Automatic", "Wave 2.&2", "Wave 2.&3"}));
    dialog.show();
    QVERIFY(radios[0]->isChecked());
    const int imageTypes[] = {-1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        radios[i]->click();
        dialog.accept();
        QCOMPARE(dialog.m_nType, i);
        QCOMPARE(dialog.ImageType(), imageTypes[i]);
    }
    // Cancelling leaves the type as it was.
    dialog.show();
    radios[0]->click();
    dialog.reject();
    QCOMPARE(dialog.m_nType, 2);
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0, 0, 204));
}

// Qt's own file dialog, as users get it: "All Files (*.*)" lists files without an
// extension too, and the chosen entry comes back as its 1-based index.
void TestDialogs::qtFileDialogShowsEveryFile()
{
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("dump"));
    writeBytes(dump, "x");
    QStringList shown;
    QTimer::singleShot(0, [&shown, &dump] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->nameFilters();
            dialog->selectNameFilter(shown.value(1));
            dialog->selectFile(dump);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    const UserPrompts::FileChoice choice = UserPrompts::instance().getOpenFileName(
        nullptr, QStringLiteral("Import"),
        QStringLiteral("Wave V8 SysEx files (*.syx);;All Files (*.*)"), 1, dir.path());
    QCOMPARE(shown, (QStringList{"Wave V8 SysEx files (*.syx)", "All Files (*)"}));
    QCOMPARE(choice.path, dump);
    QCOMPARE(choice.filterIndex, 2);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
