#include "views/BankFileCommands.h"

#include <QFile>
#include <QStringList>
#include <QTimer>

#include "app/FileTypeDialog.h"
#include "app/MainFrame.h"
#include "app/SondrelApp.h"
#include "app/SondrelDoc.h"
#include "app/UserPrompts.h"
#include "files/Export.h"
#include "files/Import.h"
#include "model/Bank.h"
#include "views/FileChoices.h"

namespace {

QWidget* dialogParent()
{
    CSondrelApp* app = CSondrelApp::current();
    return app ? app->GetMainFrame() : nullptr;
}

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
    QWidget* parent = dialogParent();
    UserPrompts& prompts = UserPrompts::instance();
    const UserPrompts::FileChoice choice = prompts.getOpenFileName(
        parent, QObject::tr("Import"), qtFilters(kImportFilter), 1, QString());
    if (choice.path.isEmpty()) {
        return;
    }
    int imageType = sondrel::kImageTypeAutomatic;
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
        document.GetBank()->assign(loaded.bank);
    } catch (const std::exception& error) {
        prompts.warning(parent, openFailureMessage(choice.path, error));
        return;
    }
    document.SetModifiedFlag(true);
    document.UpdateAllViews(nullptr);
}

void ExportBankFile(CSondrelDoc& document)
{
    QWidget* parent = dialogParent();
    const UserPrompts::FileChoice choice = UserPrompts::instance().getSaveFileName(
        parent, QObject::tr("Export"), exportFilters(), 1, QString());
    const sondrel::ExportFormat* format = sondrel::findExportFormat(choice.filterIndex);
    if (choice.path.isEmpty() || format == nullptr) {
        return;
    }
    const QString path =
        completedSavePath(parent, choice.path, QString::fromLatin1(format->extension));
    if (path.isEmpty()) {
        return;
    }
    try {
        sondrel::writeExport(*document.GetBank(), format->filterIndex,
                             QFile::encodeName(path).toStdString());
    } catch (const std::exception& error) {
        UserPrompts::instance().warning(parent, writeFailureMessage(error));
    }
}

// The import is posted to the new document itself, so it cannot come back here
// and open document after document.
void ImportIntoNewDocument(CSondrelApp& application)
{
    const QList<CDocument*> before = application.GetDocuments();
    application.OnFileNew();
    for (CDocument* document : application.GetDocuments()) {
        if (!before.contains(document)) {
            auto* bankDocument = static_cast<CSondrelDoc*>(document);
            QTimer::singleShot(0, bankDocument, [bankDocument] { ImportBankFile(*bankDocument); });
            return;
        }
    }
}
