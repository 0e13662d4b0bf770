/*
 * Holds the free functions behind the file commands: filter conversion, extension completion with
 * a replace question, per-dialog start folders kept in the settings group, and the wording of
 * failure messages.
 */
#include "shell/FileChoices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <array>

#include "files/FailureText.h"
#include "shell/ChildFrame.h"
#include "shell/Document.h"
#include "shell/MDIFrameWnd.h"
#include "shell/UserPrompts.h"

namespace {

// The settings name of each dialog's folder, in the order of FileDialogKind.
constexpr std::array<const char*, 5> kFolderKeys{"OpenFolder", "SaveAsFolder", "ImportFolder",
                                                 "ExportFolder", "ListingFolder"};

QString folderKey(FileDialogKind kind)
{
    // The enum's value indexes kFolderKeys, so both must keep the same order and count.
    return QLatin1String(kFolderKeys[static_cast<std::size_t>(kind)]);
}

struct FileDialogsGroup {
    // Each object opens the settings anew and enters the dialogs' group, so each call sees what an
    // earlier one stored, under keys relative to that group.
    QSettings settings{QStringLiteral("Tolm"), QStringLiteral("Sondrel")};
    FileDialogsGroup() { settings.beginGroup(QLatin1String(kFileDialogsGroup)); }
};

QString failureWords(const std::exception& error)
{
    // Reads the failure text in the local 8-bit encoding.
    return QString::fromLocal8Bit(sondrel::failureText(error).c_str());
}

} // namespace

QString qtFilters(const char* entries)
{
    const QStringList parts = QString::fromLatin1(entries).split(QLatin1Char('|'));
    QStringList names;
    // Entries come in pairs of a name and its patterns; the name shows the patterns.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty()) {
            names.append(parts[i]);
        }
    }
    return names.join(QStringLiteral(";;"));
}

QString completedSavePath(QWidget* parent, const QString& path, const QString& suffix)
{
    if (!QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    const QString completed = path + QLatin1Char('.') + suffix;
    // Any answer but Yes, Cancel included, gives an empty path so the save stops.
    if (QFileInfo::exists(completed) &&
        UserPrompts::instance().question(
            parent, QObject::tr("%1 already exists.\nDo you want to replace it?")
                        .arg(QDir::toNativeSeparators(completed))) != UserPrompts::Answer::Yes) {
        return {};
    }
    return completed;
}

QString fileDialogFolder(FileDialogKind kind, const QString& documentPath)
{
    if (!documentPath.isEmpty()) {
        return QFileInfo(documentPath).absolutePath();
    }
    FileDialogsGroup group;
    const QString remembered = group.settings.value(folderKey(kind)).toString();
    // A remembered folder that no longer exists falls back to the working folder.
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered
                                                                  : QDir::currentPath();
}

QString activeDocumentPath(const QWidget* widget)
{
    // A dialog's window is the dialog: its parent leads on to the main window.
    for (const QWidget* w = widget; w != nullptr; w = w->window()->parentWidget()) {
        if (const auto* mainFrame = qobject_cast<const CMDIFrameWnd*>(w->window())) {
            const CChildFrame* frame = mainFrame->MDIGetActive();
            return frame ? frame->GetActiveDocument()->GetPathName() : QString();
        }
    }
    return {};
}

void rememberFileDialogFolder(FileDialogKind kind, const QString& chosenPath)
{
    // A cancelled dialog gives an empty path and keeps the old folder.
    if (chosenPath.isEmpty()) {
        return;
    }
    FileDialogsGroup group;
    group.settings.setValue(folderKey(kind), QFileInfo(chosenPath).absolutePath());
}

QString fileFailureMessage(FileAction action, const QString& path, const std::exception& error)
{
    switch (action) {
    case FileAction::Open:
        return QObject::tr("Cannot open %1: %2")
            .arg(QDir::toNativeSeparators(path), failureWords(error));
    case FileAction::Save:
        return QObject::tr("Cannot save %1: %2")
            .arg(QFileInfo(path).fileName(), failureWords(error));
    case FileAction::Import:
        return QObject::tr("Cannot import %1: %2")
            .arg(QDir::toNativeSeparators(path), failureWords(error));
    case FileAction::Export: {
        // The writer's reason names the file already ("cannot write /x.syx: Permission
        // denied"); the message names it once.
        QString reason = QString::fromLocal8Bit(error.what());
        const QString named = path + QStringLiteral(": ");
        if (const qsizetype at = reason.indexOf(named); at >= 0) {
            // Path "/x.syx" with reason "cannot write /x.syx: Permission denied" leaves
            // "Permission denied"; a reason without the path stays whole.
            reason = reason.mid(at + named.size());
        }
        return QObject::tr("Cannot export to %1: %2").arg(QDir::toNativeSeparators(path), reason);
    }
    case FileAction::Write:
        break;
    }
    // Write shows the reason itself with its first letter capitalised: "cannot write ..." becomes
    // "Cannot write ...".
    QString text = QString::fromLocal8Bit(error.what());
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}
