/*
 * Runs the application object. It registers handlers for the application-level commands and the
 * recent-file slots, builds two document templates that share one main frame, and opens a new or
 * named document at start. Opening by menu, recent entry or start argument goes through a
 * template. OpenDocumentFile first reuses a window already showing the same path, then records the
 * path at the front of the recent list. The recent list lives only in the settings store, where
 * each read goes back to the store. Each write rewrites every slot and emits recentFilesChanged,
 * which the main frame follows.
 */
#include "app/SondrelApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>
#include <QTimer>

#include "app/MainFrame.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/PageSetupDialog.h"
#include "files/Formats.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocTemplate.h"
#include "shell/FileChoices.h"
#include "shell/UserPrompts.h"
#include "views/CombiView.h"
#include "views/SondrelDoc.h"
#include "views/SondrelView.h"

namespace {

// Window title, untitled name, file-new name, filter, extension, type id, type name; the
// filter entry and the extension are the native format's.
const QString kDocStrings =
    QStringLiteral("Sondrel\nnew\nSndrl\n%1\n.%2\nSndrl.Document\nSondrel Document")
        .arg(QString::fromLatin1(sondrel::nativeFormat().filterEntry),
             QString::fromLatin1(sondrel::nativeFormat().extension));

// The recent-file list's group in the settings store.
struct RecentFilesGroup {
    QSettings settings{QStringLiteral("Tolm"), QStringLiteral("Sondrel")};
    RecentFilesGroup() { settings.beginGroup(QStringLiteral("Recent File List")); }
};

// Keys are numbered from one, so index 0 is stored as "File1".
QString recentKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

// Both paths are made absolute first, so a relative path and the absolute path of the same file
// compare equal. The strings are then compared exactly.
bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

CSondrelApp::CSondrelApp()
{
    // The icons live in the GUI library, a static library: bring them in.
    Q_INIT_RESOURCE(sondrel);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolm"));
    QCoreApplication::setApplicationName(QStringLiteral("Sondrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SONDREL_VERSION));
    AddCommands({
        {ID_FILE_NEW, [this] { OnFileNew(); }, {}},
        {ID_FILE_OPEN, [this] { OnFileOpen(); }, {}},
        {ID_FILE_IMPORT, [this] { OnFileImport(); }, {}},
        {ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); }, {}},
        {ID_APP_ABOUT, [this] { OnAppAbout(); }, {}},
        {ID_APP_EXIT, [this] { m_pMainWnd->close(); }, {}},
    });
    // Each slot's enabled test reads the stored list at the time it is asked. With two files
    // stored, slots 0 and 1 are enabled and the rest are not.
    for (int i = 0; i < kRecentFileCount; ++i) {
        AddCommands({{ID_FILE_MRU_FILE1 + i, [this, i] { OpenRecentFile(i); },
                      [this, i] { return i < GetRecentFiles().size(); }}});
    }
}

CSondrelApp::~CSondrelApp()
{
    // ExitInstance releases the main frame and templates and clears their pointers, so running it
    // again from here does nothing further.
    ExitInstance();
}

bool CSondrelApp::InitInstance(const QStringList& arguments, QString* failure)
{
    // The factory reads m_pCombiTemplate when a document is made, not now. No document may be
    // created before that template exists below. Save As paths join the recent list through
    // savedAs.
    m_pDocTemplate = std::make_unique<CDocTemplate>(
        IDR_SONDRLTYPE, kDocStrings,
        [this] {
            auto* document = new CSondrelDoc(m_pCombiTemplate.get());
            connect(document, &CDocument::savedAs, this, &CSondrelApp::AddToRecentFileList);
            return document;
        },
        [](CDocument* document) { return new CSondrelView(static_cast<CSondrelDoc*>(document)); });
    // The combi template gets a default-constructed document factory. Its views cast the document
    // they receive to CSondrelDoc, and each document is given this template when it is created.
    m_pCombiTemplate = std::make_unique<CDocTemplate>(
        IDR_COMBITYPE, kDocStrings, CDocTemplate::DocumentFactory(),
        [](CDocument* document) { return new CCombiView(static_cast<CSondrelDoc*>(document)); });

    // The frame must exist and be handed to both templates before the first document opens below.
    m_pMainWnd = std::make_unique<CMainFrame>(this);
    m_pDocTemplate->SetMainFrame(m_pMainWnd.get());
    m_pCombiTemplate->SetMainFrame(m_pMainWnd.get());

    // Only the first argument is opened; any others are ignored. On failure the template's message
    // is left in failure, and the window is never shown.
    if (arguments.isEmpty()) {
        m_pDocTemplate->OpenNewDocument();
    } else {
        const QString& path = arguments.constFirst();
        if (!m_pDocTemplate->OpenDocumentFile(path, failure)) {
            return false;
        }
        AddToRecentFileList(path);
    }
    m_pMainWnd->show();
    return true;
}

int CSondrelApp::ExitInstance()
{
    // Documents are closed before the frame goes. The first flush deletes the closed windows while
    // the frame that tracks their titles still exists.
    if (m_pMainWnd) {
        CloseAllDocuments();
        // Windows closed now go while the main frame that follows their titles lives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pMainWnd.reset();
        // The closed windows and their documents go away now, not in a later loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_pCombiTemplate.reset();
    m_pDocTemplate.reset();
    return 0;
}

QList<CDocument*> CSondrelApp::GetDocuments() const
{
    // The list is empty before InitInstance and after ExitInstance. It holds only the program
    // template's documents.
    return m_pDocTemplate ? m_pDocTemplate->GetDocuments() : QList<CDocument*>();
}

CDocument* CSondrelApp::OpenDocumentFile(const QString& path)
{
    // A document counts as already open only if it still has a window. Its first window is
    // activated, and the path still moves to the front of the recent list.
    for (CDocument* document : GetDocuments()) {
        if (samePath(document->GetPathName(), path) && !document->GetFrames().isEmpty()) {
            m_pMainWnd->MDIActivate(document->GetFrames().constFirst());
            AddToRecentFileList(path);
            return document;
        }
    }
    QString failure;
    CDocument* document = m_pDocTemplate->OpenDocumentFile(path, &failure);
    if (!document) {
        // A file that fails to open is reported and not added to the recent list. OpenRecentFile
        // relies on the null result to drop the entry.
        UserPrompts::instance().warning(m_pMainWnd.get(), failure);
        return nullptr;
    }
    AddToRecentFileList(path);
    return document;
}

bool CSondrelApp::SaveAllModified()
{
    // Stops at the first document whose save prompt is refused, leaving the rest unasked.
    // Documents already closing are skipped.
    for (CDocument* document : GetDocuments()) {
        if (!document->IsClosing() && !document->SaveModified()) {
            return false;
        }
    }
    return true;
}

void CSondrelApp::CloseAllDocuments()
{
    // The loop walks the list returned before the first close, so documents leaving the template
    // during the loop do not disturb it.
    for (CDocument* document : GetDocuments()) {
        document->OnCloseDocument();
    }
}

QStringList CSondrelApp::GetRecentFiles() const
{
    RecentFilesGroup group;
    QStringList files;
    // Empty slots are skipped, so gaps close up. With File1 and File3 set, this returns two paths,
    // and the next write stores them as File1 and File2.
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString path = group.settings.value(recentKey(i)).toString();
        if (!path.isEmpty()) {
            files.append(path);
        }
    }
    return files;
}

void CSondrelApp::AddToRecentFileList(const QString& path)
{
    // The new path goes first and any older entry for the same file is removed. When the list was
    // full, writeRecentFiles keeps only the first kRecentFileCount entries, so the oldest one
    // drops off.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = GetRecentFiles();
    files.removeIf([&absolute](const QString& file) { return samePath(file, absolute); });
    files.prepend(absolute);
    writeRecentFiles(files);
}

void CSondrelApp::RemoveFromRecentFileList(const QString& path)
{
    QStringList files = GetRecentFiles();
    files.removeIf([&path](const QString& file) { return samePath(file, path); });
    writeRecentFiles(files);
}

void CSondrelApp::writeRecentFiles(const QStringList& files)
{
    RecentFilesGroup group;
    for (int i = 0; i < kRecentFileCount; ++i) {
        if (i < files.size()) {
            group.settings.setValue(recentKey(i), files.at(i));
        } else {
            group.settings.remove(recentKey(i));
        }
    }
    emit recentFilesChanged();
}

void CSondrelApp::OpenRecentFile(int index)
{
    // An index beyond the list yields an empty path, and nothing happens.
    const QString path = GetRecentFiles().value(index);
    // An entry that no longer opens leaves the list, so it is not offered again.
    if (!path.isEmpty() && !OpenDocumentFile(path)) {
        RemoveFromRecentFileList(path);
    }
}

void CSondrelApp::OnFileNew()
{
    m_pDocTemplate->OpenNewDocument();
}

// The import is posted to the new document itself, so it cannot come back here
// and open document after document. Nothing follows when no document is made.
void CSondrelApp::OnFileImport()
{
    // A new empty document is made and the import dialog is run later against it. If the template
    // returns no CSondrelDoc, no import is posted.
    CDocument* document = m_pDocTemplate->OpenNewDocument();
    if (auto* bankDocument = qobject_cast<CSondrelDoc*>(document)) {
        QTimer::singleShot(0, bankDocument, [bankDocument] { bankDocument->OnFileImport(); });
    }
}

void CSondrelApp::OnFileOpen()
{
    // The dialog starts from the remembered folder for opening, judged against the active
    // document's path. The folder is remembered only when a file is actually chosen.
    const QString folder =
        fileDialogFolder(FileDialogKind::Open, activeDocumentPath(m_pMainWnd.get()));
    const QString filters = m_pDocTemplate->GetDocString(CDocTemplate::filterName) +
                            QStringLiteral(";;All Files (*.*)");
    const UserPrompts::FileChoice choice = UserPrompts::instance().getOpenFileName(
        m_pMainWnd.get(), QStringLiteral("Open"), filters, 1, folder);
    if (!choice.path.isEmpty()) {
        rememberFileDialogFolder(FileDialogKind::Open, choice.path);
        OpenDocumentFile(choice.path);
    }
}

void CSondrelApp::OnFilePrintSetup()
{
    // Qt's page setup serves native printers only; output to PDF gets one of our own.
    QPrinter& printer = m_pMainWnd->GetPrinter();
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        QPageSetupDialog dialog(&printer, m_pMainWnd.get());
        UserPrompts::instance().runModal(dialog);
    } else {
        CPageSetupDialog dialog(printer, m_pMainWnd.get());
        UserPrompts::instance().runModal(dialog);
    }
}

void CSondrelApp::OnAppAbout()
{
    // The dialog is parented to the main frame and runs modally through the shared prompt object.
    CAboutDialog dialog(m_pMainWnd.get());
    UserPrompts::instance().runModal(dialog);
}
