// Small pieces shared by the GUI's file commands: the filter strings of the
// resources in Qt's form, the default extension of a save, where each file dialog
// starts, and the words of every message that a failed read or write shows.
#pragma once

#include <QString>

#include <exception>

class QWidget;

// "Name (*.x)|*.x|All Files (*.*)|*.*||" as Qt's "Name (*.x);;All Files (*.*)".
QString qtFilters(const char* entries);

// The chosen path, with ".suffix" added when it has no extension; empty when the
// completed name belongs to an existing file that the user does not want replaced.
QString completedSavePath(QWidget* parent, const QString& path, const QString& suffix);

// The file dialogs that each remember the folder they were last used in.
enum class FileDialogKind { Open, SaveAs, Import, Export, Listing };

// Where a file dialog starts: the folder of the active document's file, else the
// folder this dialog was last used in, else the working folder.
QString fileDialogFolder(FileDialogKind kind, const QString& documentPath);
// The file of the active document in the main window that widget belongs to (the
// widget may be a dialog over it); empty for a new document or outside a main window.
QString activeDocumentPath(const QWidget* widget);
// Remembers the folder of a chosen file for the dialog's next start.
void rememberFileDialogFolder(FileDialogKind kind, const QString& chosenPath);

// The settings group of the file dialogs' folders and their size.
inline constexpr const char* kFileDialogsGroup = "File Dialogs";

enum class FileAction {
    Open,   // "Cannot open <path>: <reason> (code N)"
    Save,   // "Cannot save <file name>: <reason> (code N)"; the reason names the path
    Write,  // the reason itself, which names the file: "Cannot write <path>: <reason>"
    Import, // "Cannot import <path>: <reason> (code N)"
    Export, // "Cannot export to <path>: <reason>", the path named once
};

// The one message of a file that could not be read or written.
QString fileFailureMessage(FileAction action, const QString& path, const std::exception& error);
