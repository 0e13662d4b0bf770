// The one seam through which the GUI asks the user anything: file dialogs,
// questions, messages and modal dialogs. The default implementation shows Qt's
// (non-native) dialogs; tests install their own so that nothing ever blocks.
#pragma once

#include <QString>

class QDialog;
class QWidget;

class UserPrompts {
public:
    // A chosen file, or an empty path when the user cancelled. filterIndex is the
    // 1-based position of the chosen entry in the filter list.
    struct FileChoice {
        QString path;
        int filterIndex = 0;
    };

    enum class Answer { Yes, No, Cancel };

    virtual ~UserPrompts() = default;

    // filters: Qt's form, entries separated by ";;" ("Sondrel files (*.sdr);;All Files (*.*)");
    // the dialog shows "(*.*)" as "(*)", so files without an extension are listed too.
    // selectedFilter: 1-based entry to preselect. path: folder or file to start with.
    virtual FileChoice getOpenFileName(QWidget* parent, const QString& caption,
                                       const QString& filters, int selectedFilter,
                                       const QString& path) = 0;
    virtual FileChoice getSaveFileName(QWidget* parent, const QString& caption,
                                       const QString& filters, int selectedFilter,
                                       const QString& path) = 0;
    // Yes / No / Cancel.
    virtual Answer question(QWidget* parent, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& text) = 0;
    // Runs the dialog modally and returns its result (QDialog::Accepted or Rejected).
    virtual int runModal(QDialog& dialog) = 0;

    // The prompts in use: the installed ones, or Qt's dialogs when none are installed.
    static UserPrompts& instance();
    // Installs prompts (not owned); nullptr goes back to Qt's dialogs.
    static void install(UserPrompts* prompts);
};
