/*
 * Implements the document's file life cycle: New, Open and Save go through Serialize with a
 * loading or storing archive. Save, Save As and Close are registered as commands that stay enabled
 * until the document starts closing. Title, path and modified changes are reported through
 * titleChanged so frames recaption themselves. Closing sets m_closing, which frames read to skip
 * the save question, and the last view to leave removes the document from its template and deletes
 * it later.
 */
#include "shell/Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/FileIO.h"
#include "files/Import.h"
#include "model/Archive.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocTemplate.h"
#include "shell/FileChoices.h"
#include "shell/MDIFrameWnd.h"
#include "shell/UserPrompts.h"
#include "shell/View.h"

namespace {

std::string localPath(const QString& path)
{
    // Converts to the local 8-bit file name encoding for the std::string based file reader and
    // writer.
    return QFile::encodeName(path).toStdString();
}

} // namespace

CDocument::CDocument()
{
    const auto open = [this] { return !m_closing; };
    AddCommands({
        {ID_FILE_SAVE, [this] { DoSave(m_pathName.isEmpty()); }, open},
        {ID_FILE_SAVE_AS, [this] { DoSave(true); }, open},
        {ID_FILE_CLOSE,
         [this] {
             // Cancel or a failed save leaves the document and its windows open.
             if (SaveModified()) {
                 OnCloseDocument();
             }
         },
         open},
    });
}

CDocument::~CDocument() = default;

bool CDocument::IsModified()
{
    return m_modified;
}

void CDocument::SetModifiedFlag(bool modified)
{
    // No change, no signals: captions and command states are not refreshed for nothing.
    if (m_modified == modified) {
        return;
    }
    m_modified = modified;
    emit titleChanged();
    emit commandStateChanged();
}

bool CDocument::OnNewDocument()
{
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path, QString* failure)
{
    try {
        // Read in blocks as the records are built: a large bank is never held twice.
        sondrel::FileReader file(localPath(path), sondrel::kMaxInputFileSize);
        sondrel::Archive archive(file);
        try {
            Serialize(archive);
        } catch (const sondrel::Failure&) {
            // A read that failed ends the bytes early; its reason is the one to give.
            if (file.failure()) {
                throw *file.failure();
            }
            throw;
        }
    } catch (const std::exception& error) {
        *failure = fileFailureMessage(FileAction::Open, path, error);
        return false;
    }
    // Path and flag change only after a full read; a failed open leaves them untouched.
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path, QString* failure)
{
    try {
        sondrel::Archive archive;
        Serialize(archive);
        // The file is written only after the whole archive is built, so a Serialize failure
        // touches no file.
        sondrel::writeFileAtomically(localPath(path), archive.stored());
    } catch (const std::exception& error) {
        *failure = fileFailureMessage(FileAction::Save, path, error);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    // Set before closing so each frame's closeEvent skips the save question.
    m_closing = true;
    for (CChildFrame* frame : GetFrames()) {
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->close();
    }
}

bool CDocument::SaveModified()
{
    if (!IsModified()) {
        return true;
    }
    // A saved document is named by its file name, a new one by its title such as new1.
    const QString name = m_pathName.isEmpty() ? m_title : QFileInfo(m_pathName).fileName();
    switch (UserPrompts::instance().question(GetDialogParent(),
                                             QStringLiteral("Save changes to %1?").arg(name))) {
    case UserPrompts::Answer::Yes:
        return DoSave(m_pathName.isEmpty());
    case UserPrompts::Answer::No:
        return true;
    case UserPrompts::Answer::Cancel:
        break;
    }
    return false;
}

bool CDocument::DoSave(bool askForPath)
{
    QString path = m_pathName;
    if (askForPath || path.isEmpty()) {
        const QString filter =
            m_pDocTemplate ? m_pDocTemplate->GetDocString(CDocTemplate::filterName) : QString();
        const QString extension =
            m_pDocTemplate ? m_pDocTemplate->GetDocString(CDocTemplate::filterExt) : QString();
        const QString suggestion =
            path.isEmpty()
                ? QDir(fileDialogFolder(FileDialogKind::SaveAs, path)).filePath(m_title + extension)
                : path;
        path = UserPrompts::instance()
                   .getSaveFileName(GetDialogParent(), QStringLiteral("Save As"), filter, 1,
                                    suggestion)
                   .path;
        if (path.isEmpty()) {
            return false;
        }
        rememberFileDialogFolder(FileDialogKind::SaveAs, path);
        // A name typed without an extension gets the native one; the file dialog
        // asked about the typed name only, so replacing the completed one is asked here.
        if (!extension.isEmpty()) {
            // mid(1) drops the leading dot of the stored extension, which completedSavePath puts
            // back.
            path = completedSavePath(GetDialogParent(), path, extension.mid(1));
            if (path.isEmpty()) {
                return false;
            }
        }
    }
    QString failure;
    if (!OnSaveDocument(path, &failure)) {
        UserPrompts::instance().warning(GetDialogParent(), failure);
        return false;
    }
    // Only a save that asked for a path reports the new name.
    if (askForPath) {
        emit savedAs(path);
    }
    return true;
}

QWidget* CDocument::GetDialogParent() const
{
    return m_pDocTemplate ? m_pDocTemplate->GetMainFrame() : nullptr;
}

void CDocument::SetTitle(const QString& title)
{
    m_title = title;
    emit titleChanged();
}

void CDocument::SetPathName(const QString& path)
{
    m_pathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
}

QList<CChildFrame*> CDocument::GetFrames() const
{
    QList<CChildFrame*> frames;
    for (CView* view : m_views) {
        // Views not yet placed in a frame are left out.
        if (CChildFrame* frame = view->GetParentFrame()) {
            frames.append(frame);
        }
    }
    return frames;
}

void CDocument::AddView(CView* view)
{
    m_views.append(view);
}

void CDocument::RemoveView(CView* view)
{
    m_views.removeOne(view);
    if (m_views.isEmpty()) {
        m_closing = true;
        if (m_pDocTemplate) {
            m_pDocTemplate->RemoveDocument(this);
        }
        // Deletion waits for the event loop, so the caller still on the stack can return before
        // the document goes.
        deleteLater();
    } else {
        // The remaining windows renumber; a single window left drops its ":n" suffix.
        UpdateFrameCounts();
    }
}
