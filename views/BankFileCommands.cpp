/*
 * Runs File > Import and File > Export for one document. Each command asks for a file through
 * UserPrompts, remembers the chosen folder for the next dialog of its kind, and passes the path,
 * encoded as a local file name, to the core import or export. Anything those throw becomes one
 * warning that names the file. Import changes the document only after the whole file has been
 * read.
 */
#include "views/BankFileCommands.h"

#include <QFile>
#include <QStringList>

#include "dialogs/FileTypeDialog.h"
#include "files/Export.h"
#include "files/Import.h"
#include "model/Bank.h"
#include "shell/FileChoices.h"
#include "shell/UserPrompts.h"
#include "views/SondrelDoc.h"

namespace {

// The formats' filter entries in table order, joined by ";;", the separator Qt file dialogs expect
// between filters; the chosen filter's index is looked up again through findExportFormat.
QString exportFilters()
{
    QStringList entries;
    for (const sondrel::ExportFormat& format : sondrel::kExportFormats) {
        entries.append(QString::fromLatin1(format.filterEntry));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace

void ImportBankFile(CSondrelDoc& document)
{
    QWidget* parent = document.GetDialogParent();
    UserPrompts& prompts = UserPrompts::instance();
    const UserPrompts::FileChoice choice =
        prompts.getOpenFileName(parent, QObject::tr("Import"), qtFilters(kImportFilter), 1,
                                fileDialogFolder(FileDialogKind::Import, document.GetPathName()));
    // An empty path means the dialog was cancelled: nothing is remembered or shown.
    if (choice.path.isEmpty()) {
        return;
    }
    rememberFileDialogFolder(FileDialogKind::Import, choice.path);
    int imageType = sondrel::kImageTypeAutomatic;
    // The first filter entry leaves the type to be recognised from the content; any later entry
    // asks for the image type, and cancelling that question ends the import.
    if (choice.filterIndex > 1) {
        CFileTypeDialog typeDialog(parent);
        if (prompts.runModal(typeDialog) != QDialog::Accepted) {
            return;
        }
        imageType = typeDialog.ImageType();
    }
    try {
        const sondrel::LoadedBank loaded =
            sondrel::importFile(QFile::encodeName(choice.path).toStdString(), imageType);
        // Reached only when importFile returned, so a failed read leaves the bank as it was.
        document.ReplaceBank(loaded.bank);
    } catch (const std::exception& error) {
        prompts.warning(parent, fileFailureMessage(FileAction::Import, choice.path, error));
    }
}

void ExportBankFile(CSondrelDoc& document)
{
    QWidget* parent = document.GetDialogParent();
    const UserPrompts::FileChoice choice = UserPrompts::instance().getSaveFileName(
        parent, QObject::tr("Export"), exportFilters(), 1,
        fileDialogFolder(FileDialogKind::Export, document.GetPathName()));
    // The lookup gives nullptr for an index with no export format, which is treated like a cancel.
    const sondrel::ExportFormat* format = sondrel::findExportFormat(choice.filterIndex);
    if (choice.path.isEmpty() || format == nullptr) {
        return;
    }
    rememberFileDialogFolder(FileDialogKind::Export, choice.path);
    const QString path =
        completedSavePath(parent, choice.path, QString::fromLatin1(format->extension));
    // An empty completed path ends the command with nothing written.
    if (path.isEmpty()) {
        return;
    }
    try {
        sondrel::writeExport(*document.GetBank(), format->filterIndex,
                             QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        UserPrompts::instance().warning(parent,
                                        fileFailureMessage(FileAction::Export, path, error));
    }
}
