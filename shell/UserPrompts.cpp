#include "shell/UserPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>

namespace {

QStringList filterList(const QString& filters)
{
    return filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

// "*.*" means every file to the user, yet Qt's dialog would hide the many files
// here that have no extension (raw memory dumps among them): it is shown as "*".
QString shownFilter(QString filter)
{
    const QString everyFile = QStringLiteral("(*.*)");
    if (filter.endsWith(everyFile)) {
        filter.replace(filter.size() - everyFile.size(), everyFile.size(), QStringLiteral("(*)"));
    }
    return filter;
}

// Qt's dialogs. The non-native file dialog reports the chosen filter reliably.
class QtPrompts final : public UserPrompts {
public:
    FileChoice getOpenFileName(QWidget* parent, const QString& caption, const QString& filters,
                               int selectedFilter, const QString& path) override
    {
        return runFileDialog(parent, caption, filters, selectedFilter, path,
                             QFileDialog::AcceptOpen);
    }

    FileChoice getSaveFileName(QWidget* parent, const QString& caption, const QString& filters,
                               int selectedFilter, const QString& path) override
    {
        return runFileDialog(parent, caption, filters, selectedFilter, path,
                             QFileDialog::AcceptSave);
    }

    Answer question(QWidget* parent, const QString& text) override
    {
        const auto button = QMessageBox::question(
            parent, QApplication::applicationDisplayName(), text,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (button == QMessageBox::Yes) {
            return Answer::Yes;
        }
        return button == QMessageBox::No ? Answer::No : Answer::Cancel;
    }

    void information(QWidget* parent, const QString& text) override
    {
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
    }

    void warning(QWidget* parent, const QString& text) override
    {
        QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
    }

    int runModal(QDialog& dialog) override { return dialog.exec(); }

private:
    static FileChoice runFileDialog(QWidget* parent, const QString& caption, const QString& filters,
                                    int selectedFilter, const QString& path,
                                    QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(parent, caption);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        QStringList entries = filterList(filters);
        std::transform(entries.begin(), entries.end(), entries.begin(), shownFilter);
        dialog.setNameFilters(entries);
        if (selectedFilter >= 1 && selectedFilter <= entries.size()) {
            dialog.selectNameFilter(entries.at(selectedFilter - 1));
        }
        const QFileInfo start(path);
        if (start.isDir()) {
            dialog.setDirectory(path);
        } else if (!path.isEmpty()) {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return {dialog.selectedFiles().constFirst(),
                static_cast<int>(entries.indexOf(dialog.selectedNameFilter())) + 1};
    }
};

UserPrompts* g_installed = nullptr;

} // namespace

UserPrompts& UserPrompts::instance()
{
    static QtPrompts qtPrompts;
    return g_installed ? *g_installed : qtPrompts;
}

void UserPrompts::install(UserPrompts* prompts)
{
    g_installed = prompts;
}
