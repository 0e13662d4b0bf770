// Small pieces shared by the GUI's file commands: the filter strings of the
// resources in Qt's form, the default extension of a save, and the words of every
// message that a failed read or write shows.
#pragma once

#include <QString>

#include <exception>

class QWidget;

// "Name (*.x)|*.x|All Files (*.*)|*.*||" as Qt's "Name (*.x);;All Files (*.*)".
QString qtFilters(const char* entries);

// The chosen path, with ".suffix" added when it has no extension; empty when the
// completed name belongs to an existing file that the user does not want replaced.
QString completedSavePath(QWidget* parent, const QString& path, const QString& suffix);

enum class FileAction {
    Open,  // "Cannot open <path>: <reason> (code N)"
    Save,  // "Cannot save <file name>: <reason> (code N)"; the reason names the path
    Write, // the reason itself, which names the file: "Cannot write <path>: <reason>"
};

// The one message of a file that could not be read or written.
QString fileFailureMessage(FileAction action, const QString& path, const std::exception& error);
