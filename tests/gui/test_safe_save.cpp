// File > Save As, File > Export and a listing's Save... against every kind of target
// a user can pick: what they replace, what they refuse with the usual message (the
// document then stays modified), and that nothing is left behind. File > Open and
// File > Import... refuse a named pipe without waiting for it. Every question to the
// user goes through ScriptedPrompts.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "dialogs/ProgramParamsDialog.h"
#include "files/BankStream.h"
#include "files/Export.h"
#include "model/Bank.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "tests/gui/AppSession.h"
#include "tests/gui/ScriptedPrompts.h"
#include "views/SondrelDoc.h"
#include "views/SondrelView.h"

using namespace sondrel;

namespace {

// User and group id that AsNobody gives this thread's file-system checks; the same value serves
// for both.
constexpr uid_t kNobody = 65534;
// Used twice so that the two agree: as the format passed to exportBank for the expected bytes, and
// as the filter index the scripted Export dialog answers with.
constexpr int kSysExFilter = 4;
// Content of every target made beforehand; checks compare against it to show that a refused or
// untouched file kept its bytes.
const QByteArray kOld("old content");

// Follows links when reading; a path that cannot be opened gives an empty array, so a missing file
// compares equal to empty content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the open, the full write and the chmod all succeed. The mode is set after writing,
// so a file can end up 0444 although its content was just written through it, and the result does
// not depend on the umask.
bool writeBytes(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// lstat reports a symbolic link itself, not what it points to. Its result is ignored, so for a
// missing path the zeroed struct comes back with st_mode 0, which matches no S_IS test and no
// expected mode.
struct stat lstatOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Copies the bytes from writeBankStream or exportBank into a QByteArray for comparison with file
// contents.
QByteArray bytesOf(const std::vector<std::uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// Null when no MDI child is active; otherwise the child's active view is taken to be a
// CSondrelView.
CSondrelDoc* activeDocument(const CSondrelApp& app)
{
    CChildFrame* frame = app.GetMainFrame()->MDIGetActive();
    return frame ? static_cast<CSondrelView*>(frame->GetActiveView())->GetDocument() : nullptr;
}

// File accesses of this thread are checked as nobody's while one lives, when the tests
// run as root (who ignores permission bits).
class AsNobody {
public:
    // Only root switches, since for any other user the permission bits apply already; with wanted
    // false the object does nothing at all.
    explicit AsNobody(bool wanted) : m_active(wanted && ::geteuid() == 0)
    {
        if (m_active) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    // Puts root's ids back in the reverse order of the constructor; an inactive object leaves them
    // alone.
    ~AsNobody()
    {
        if (m_active) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    // Not copyable, so the ids are restored exactly once.
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    // Fixed at construction; tells the destructor whether there is anything to undo.
    bool m_active;
};

// Should a command block on a named pipe, another thread opens the other end after a
// few seconds, so that the test fails instead of hanging.
class PipeUnblocker {
public:
    // The path is captured as encoded bytes, and otherEnd is the access mode the command does not
    // use: O_RDONLY when it writes, O_WRONLY when it reads. The thread only sleeps unless the
    // command is still running when the deadline passes.
    PipeUnblocker(const QString& fifo, int otherEnd)
        : m_thread([this, path = QFile::encodeName(fifo), otherEnd] {
              // Equal to the limit checked after each guarded block, so a command freed only by
              // this thread still fails that check.
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
              while (!m_done && std::chrono::steady_clock::now() < deadline) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              // Repeated until the destructor runs, because the command may reach its own open of
              // the pipe only after an attempt here.
              while (!m_done) {
                  // O_NONBLOCK keeps this thread from blocking: a read-only open returns at once
                  // and gives a waiting writer its reader, while a write-only open fails until a
                  // reader holds the pipe, and once closed gives that reader an end of file.
                  const int fd = ::open(path.constData(), otherEnd | O_NONBLOCK);
                  if (fd >= 0) {
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    // Setting m_done ends either loop within one 10 ms sleep; join keeps the thread from outliving
    // the m_done it reads.
    ~PipeUnblocker()
    {
        m_done = true;
        m_thread.join();
    }
    // Not copyable, since the thread holds this object's address.
    PipeUnblocker(const PipeUnblocker&) = delete;
    PipeUnblocker& operator=(const PipeUnblocker&) = delete;

private:
    // Declared before m_thread, so it is initialised before the thread starts and reads it; atomic
    // because both threads use it.
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// The three save paths driven by everyKindOfTarget; stored in the data table as an int.
enum class Command { SaveAs, Export, ListingSave };

// One kind of thing a save dialog may name, with how to create it and what must follow from saving
// to it.
struct Target {
    // Row label, e.g. "Export: folder".
    const char* kind;
    // Makes the target in the folder from a name with the command's extension; returns
    // the path to pick in the save dialog.
    std::function<QString(const QDir& dir, const QString& name)> make;
    // What follows "cannot write PATH: ", or null when the write succeeds.
    const char* refusal;
    // What must hold afterwards, given the bytes the command writes.
    std::function<void(const QDir& dir, const QString& path, const QByteArray& written)> check;
    // Set only for the read-only file, whose permission bits root would not be held to.
    bool asNobody = false;
};

// Built once on first call; a row's "target" column is an index into this table, so an entry added
// here gets one row per command.
const std::vector<Target>& targets()
{
    static const std::vector<Target> table{
        {"new file", [](const QDir& dir, const QString& name) { return dir.filePath(name); },
         nullptr,
         [](const QDir&, const QString& path, const QByteArray& written) {
             // The expected 0644 relies on the umask of 022 set in initTestCase.
             QCOMPARE(fileBytes(path), written);
             QCOMPARE(lstatOf(path).st_mode, mode_t{S_IFREG | 0644});
         }},
        {"existing file keeps its mode",
         [](const QDir& dir, const QString& name) {
             // 0600 differs from the 0644 of a new file, so finding it afterwards shows the
             // existing mode was carried over.
             writeBytes(dir.filePath(name), kOld, 0600);
             return dir.filePath(name);
         },
         nullptr,
         [](const QDir&, const QString& path, const QByteArray& written) {
             QCOMPARE(fileBytes(path), written);
             QCOMPARE(lstatOf(path).st_mode, mode_t{S_IFREG | 0600});
         }},
        {"read-only file",
         [](const QDir& dir, const QString& name) {
             writeBytes(dir.filePath(name), kOld, 0444);
             return dir.filePath(name);
         },
         "Permission denied",
         [](const QDir&, const QString& path, const QByteArray&) {
             // Content and mode are unchanged although the folder is writable by everyone, so the
             // file was neither written nor replaced by another one.
             QCOMPARE(fileBytes(path), kOld);
             QCOMPARE(lstatOf(path).st_mode, mode_t{S_IFREG | 0444});
         },
         true},
        {"link to a file",
         [](const QDir& dir, const QString& name) {
             // The link holds a relative target, resolved in the scratch folder where the real
             // file lies.
             writeBytes(dir.filePath("target-" + name), kOld);
             QFile::link("target-" + name, dir.filePath(name));
             return dir.filePath(name);
         },
         nullptr,
         [](const QDir& dir, const QString& path, const QByteArray& written) {
             // The content lands in the link's target while the picked name stays a symbolic link.
             QCOMPARE(fileBytes(dir.filePath("target-" + QFileInfo(path).fileName())), written);
             QVERIFY(S_ISLNK(lstatOf(path).st_mode));
         }},
        {"link to a missing file",
         [](const QDir& dir, const QString& name) {
             // Dangling relative link; the check makes sure the refusal created no "missing"
             // through it.
             QFile::link("missing", dir.filePath(name));
             return dir.filePath(name);
         },
         "the link points to a missing file",
         [](const QDir& dir, const QString& path, const QByteArray&) {
             QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
             QVERIFY(S_ISLNK(lstatOf(path).st_mode));
         }},
        {"hard link",
         [](const QDir& dir, const QString& name) {
             // "other" becomes a second name for the same file, holding kOld.
             writeBytes(dir.filePath(name), kOld);
             ::link(QFile::encodeName(dir.filePath(name)).constData(),
                    QFile::encodeName(dir.filePath("other")).constData());
             return dir.filePath(name);
         },
         nullptr,
         [](const QDir& dir, const QString& path, const QByteArray& written) {
             // The picked name holds the new bytes while "other" still holds kOld, so the shared
             // file itself was not written into.
             QCOMPARE(fileBytes(path), written);
             QCOMPARE(fileBytes(dir.filePath("other")), kOld);
         }},
        {"link to /dev/null",
         [](const QDir& dir, const QString& name) {
             // Writing through this link succeeds and the bytes are discarded, so there is no
             // content to compare.
             QFile::link("/dev/null", dir.filePath(name));
             return dir.filePath(name);
         },
         nullptr,
         [](const QDir&, const QString& path, const QByteArray&) {
             // The link must not have been replaced by a regular file, and /dev/null must still be
             // a character device.
             QVERIFY(S_ISLNK(lstatOf(path).st_mode));
             QVERIFY(S_ISCHR(lstatOf("/dev/null").st_mode));
         }},
        {"link to /dev/full",
         [](const QDir& dir, const QString& name) {
             // Every write to /dev/full fails with ENOSPC, whose system text is the expected
             // refusal.
             QFile::link("/dev/full", dir.filePath(name));
             return dir.filePath(name);
         },
         "No space left on device", [](const QDir&, const QString&, const QByteArray&) {}},
        {"named pipe that no program reads",
         [](const QDir& dir, const QString& name) {
             ::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600);
             // No reader has it open, so a write-only open blocks; the PipeUnblocker in
             // everyKindOfTarget frees such a command after three seconds, too late to pass.
             return dir.filePath(name);
         },
         "no program is reading from the named pipe",
         [](const QDir&, const QString& path, const QByteArray&) {
             // The pipe itself must remain, not be replaced by a regular file.
             QVERIFY(S_ISFIFO(lstatOf(path).st_mode));
         }},
        {"folder",
         [](const QDir& dir, const QString& name) {
             // An empty folder under the very name the command would write.
             dir.mkdir(name);
             return dir.filePath(name);
         },
         "is a folder",
         [](const QDir&, const QString& path, const QByteArray&) {
             QVERIFY(QFileInfo(path).isDir());
         }},
        {"name of 255 bytes",
         [](const QDir& dir, const QString& name) {
             // Pads with 'n' up to 255 characters, which for these ASCII names are 255 bytes, the
             // usual limit for one name component: before bank.sdr come 247 'n's, before
             // 000_Saved.lst 242.
             return dir.filePath(QString(255 - name.size(), QLatin1Char('n')) + name);
         },
         nullptr,
         [](const QDir&, const QString& path, const QByteArray& written) {
             QCOMPARE(fileBytes(path), written);
         }},
    };
    return table;
}

} // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

private slots:
    // Test mode moves standard locations away from the user's own; umask 022 makes the 0644
    // expected of new files hold.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        ::umask(022);
    }

    void everyKindOfTarget_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("target");
        const std::pair<Command, const char*> commands[]{
            {Command::SaveAs, "Save As"},
            {Command::Export, "Export"},
            {Command::ListingSave, "listing Save"},
        };
        // One row per command and target, named like "Save As: folder"; 3 commands and 11 targets
        // give 33 rows.
        for (const auto& [command, name] : commands) {
            for (std::size_t t = 0; t < targets().size(); ++t) {
                QTest::addRow("%s: %s", name, targets()[t].kind)
                    << static_cast<int>(command) << static_cast<int>(t);
            }
        }
    }

    void everyKindOfTarget()
    {
        QFETCH(int, command);
        QFETCH(int, target);
        const Target& t = targets()[static_cast<std::size_t>(target)];
        // Under /tmp, which every user may pass through: nobody may write in the folder,
        // so that a refusal is about the target itself.
        QTemporaryDir scratch(QStringLiteral("/tmp/sondrel-safe-save-XXXXXX"));
        QVERIFY(scratch.isValid());
        // QTemporaryDir creates its folder accessible to its owner only, so the mode is widened
        // here.
        QCOMPARE(::chmod(QFile::encodeName(scratch.path()).constData(), 0777), 0);
        const QDir dir(scratch.path());

        // Records the save requests and messages checked after the command.
        ScriptedPrompts prompts;
        const auto app = start();
        CSondrelDoc* document = activeDocument(*app);
        Bank& bank = *document->GetBank();
        // This name reappears in the listing file name picked below, 000_Saved.lst.
        bank.program(0).setName("Saved");
        // Set so that a refused Save As can be seen to leave the document modified and a
        // successful one to clear it.
        document->SetModifiedFlag(true);
        // Shown for every command, though only the listing Save uses it; its m_listing gives the
        // bytes that save is expected to write.
        CProgramParamsDialog dialog(nullptr);
        dialog.m_bank = &bank;
        dialog.m_record = &bank.program(0);
        dialog.show();

        QString path;
        QByteArray written;
        QString expected;
        switch (static_cast<Command>(command)) {
        case Command::SaveAs:
            path = t.make(dir, QStringLiteral("bank.sdr"));
            written = bytesOf(writeBankStream(bank));
            // %1 is filled with the refusal at the check; a folder, for example, gives "Cannot
            // save bank.sdr: cannot write <path>: is a folder (code 1)".
            expected = "Cannot save " + QFileInfo(path).fileName() + ": cannot write " + path +
                       ": %1 (code 1)";
            break;
        case Command::Export:
            path = t.make(dir, QStringLiteral("bank.syx"));
            written = bytesOf(exportBank(bank, kSysExFilter));
            expected = "Cannot export to " + path + ": %1";
            break;
        case Command::ListingSave:
            path = t.make(dir, QStringLiteral("000_Saved.lst"));
            written = QByteArray::fromStdString(dialog.m_listing);
            expected = "Cannot write " + path + ": %1";
            break;
        }
        // The single save dialog answers with the target and a filter index: kSysExFilter for
        // Export, 1 otherwise.
        prompts.saveChoices = {
            {path, command == static_cast<int>(Command::Export) ? kSysExFilter : 1}};
        const auto started = std::chrono::steady_clock::now();
        {
            // Built before AsNobody, so its thread already runs with the original file ids when
            // this thread's are switched.
            const PipeUnblocker unblocker(path, O_RDONLY);
            const AsNobody nobody(t.asNobody);
            switch (static_cast<Command>(command)) {
            case Command::SaveAs:
                QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_SAVE_AS));
                break;
            case Command::Export:
                QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_EXPORT));
                break;
            case Command::ListingSave:
                // Every button with this text is clicked; if none matched, no save request is
                // recorded and the count check below fails.
                for (auto* button : dialog.findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("&Save...")) {
                        button->click();
                    }
                }
                break;
            }
        }
        // Three seconds is when the unblocker starts, so a command that waited on the pipe fails
        // here.
        QVERIFY(std::chrono::steady_clock::now() - started < std::chrono::seconds(3));
        // Exactly one save dialog, whatever the target.
        QCOMPARE(prompts.saveRequests.size(), 1);
        QCOMPARE(prompts.messages, t.refusal != nullptr
                                       ? QStringList{expected.arg(QLatin1String(t.refusal))}
                                       : QStringList{});
        // Only Save As saves the document itself, so only its outcome shows in the modified flag.
        if (command == static_cast<int>(Command::SaveAs)) {
            QCOMPARE(document->IsModified(), t.refusal != nullptr);
        }
        t.check(dir, path, written);
        // Nothing matching *.sondrel-* may remain, hidden or system entries included, whether the
        // command succeeded or was refused.
        QCOMPARE(dir.entryList(QStringList{QStringLiteral("*.sondrel-*")},
                               QDir::AllEntries | QDir::Hidden | QDir::System),
                 QStringList{});
    }

    // A document opened through a link is saved through it: the real file changes and
    // the link stays a link.
    void saveThroughTheLinkADocumentWasOpenedBy()
    {
        QTemporaryDir scratch;
        const QDir dir(scratch.path());
        Bank bank(3, 1);
        QVERIFY(writeBytes(dir.filePath("real.sdr"), bytesOf(writeBankStream(bank))));
        // Relative target, so the link resolves to real.sdr in the same folder.
        QVERIFY(QFile::link("real.sdr", dir.filePath("link.sdr")));
        ScriptedPrompts prompts;
        const auto app = start();
        QVERIFY(app->OpenDocumentFile(dir.filePath("link.sdr")));
        CSondrelDoc* document = activeDocument(*app);
        document->GetBank()->program(1).setName("Changed");
        document->SetModifiedFlag(true);
        // The document already has a path, so Save writes without a dialog.
        QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_SAVE));
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!document->IsModified());
        QVERIFY(S_ISLNK(lstatOf(dir.filePath("link.sdr")).st_mode));
        // Compared against the bank as changed, so the new bytes reached real.sdr.
        QCOMPARE(fileBytes(dir.filePath("real.sdr")),
                 bytesOf(writeBankStream(*document->GetBank())));
    }

    // Open and Import read regular files only, and do not wait for a pipe's writer.
    void openAndImportRefuseANamedPipeAtOnce()
    {
        QTemporaryDir scratch;
        const QString fifo = QDir(scratch.path()).filePath("pipe.sdr");
        // No writer has it open, so a blocking read-only open would wait indefinitely.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ScriptedPrompts prompts;
        const auto app = start();
        const auto started = std::chrono::steady_clock::now();
        {
            // The commands read, so the unblocker opens the writing end; a non-blocking write-only
            // open only succeeds while a command holds the reading end open.
            const PipeUnblocker unblocker(fifo, O_WRONLY);
            QVERIFY(!app->OpenDocumentFile(fifo));
            // Set only after Open, which takes its path directly; Import then asks through the
            // dialog.
            prompts.openChoices = {{fifo, 1}};
            // The command counts as handled even though the import is refused.
            QVERIFY(app->GetMainFrame()->RouteCommand(ID_FILE_IMPORT));
        }
        QVERIFY(std::chrono::steady_clock::now() - started < std::chrono::seconds(3));
        // One message per command, Open's first.
        QCOMPARE(
            prompts.messages,
            (QStringList{"Cannot open " + fifo + ": is a named pipe, not a regular file (code 1)",
                         "Cannot import " + fifo +
                             ": cannot read: is a named pipe, not a regular file (code 1)"}));
        // Only the start-up document: the refused Open added none.
        QCOMPARE(app->GetDocuments().size(), 1);
        // The refused Import left the active document as it was.
        QVERIFY(!activeDocument(*app)->IsModified());
    }
};

QTEST_MAIN(TestSafeSave)
#include "test_safe_save.moc"
