/*
 * Implements the prompt seam with Qt's own dialogs and keeps the instance the rest of the program
 * calls. instance returns an installed replacement when there is one, otherwise a function-local
 * QtPrompts. File choices go through one non-native QFileDialog: its filter list is rewritten for
 * display, its start folder and file come from the given path, and its size is remembered in
 * QSettings across every file dialog. Questions and messages go through showMessage, which titles
 * the box with the application's display name and widens its label so ordinary messages stay on
 * one line.
 */
#include "shell/UserPrompts.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

#include "shell/FileChoices.h"

namespace {

const QString kFileDialogSizeKey = QStringLiteral("Size");

QStringList filterList(const QString& filters)
{
    // Empty entries are dropped, so a trailing ";;" adds no filter and an empty string gives no
    // filters at all.
    return filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

// "*.*" means every file to the user, yet Qt's dialog would hide the many files
// here that have no extension (raw memory dumps among them): it is shown as "*".
QString shownFilter(QString filter)
{
    // Only a filter ending in "(*.*)" changes: "All Files (*.*)" becomes "All Files (*)", while
    // "(*.*;*.txt)" is left as it is.
    const QString everyFile = QStringLiteral("(*.*)");
    if (filter.endsWith(everyFile)) {
        filter.replace(filter.size() - everyFile.size(), everyFile.size(), QStringLiteral("(*)"));
    }
    return filter;
}

QRect availableArea(const QWidget* widget)
{
    // Falls back to the primary screen when there is no widget or the widget has no screen; with
    // no screen at all, the empty rectangle gives widths of 0.
    const QScreen* screen =
        widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A message box wraps its text at about half the screen's width and, past a hard
// limit, breaks words anywhere. A message of normal length gets one line up to three
// quarters of that limit, and a failure's code is kept on the line of its reason.
int showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preferred)
{
    QString shown = text;
    // Non-breaking spaces on both sides of "(code" keep it with the word before and the number
    // after when the text wraps.
    shown.replace(QStringLiteral(" (code "), QStringLiteral("\u00A0(code\u00A0"));
    QMessageBox box(icon, QApplication::applicationDisplayName(), shown, buttons, parent);
    box.setDefaultButton(preferred);
    // The label is found by Qt's internal object name; when it is absent, the box keeps its
    // default width.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const int screenWidth = availableArea(parent).width();
        // Example: a 1920-pixel screen gives min(1440, 1000) = 1000 and a label minimum of at most
        // 750; an 800-pixel screen gives 800 and at most 600. Text of several lines is measured by
        // its widest line.
        const int hardLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
        int textWidth = 0;
        for (const QString& line : shown.split(QLatin1Char('\n'))) {
            textWidth = std::max(textWidth, label->fontMetrics().horizontalAdvance(line) + 1);
        }
        label->setMinimumWidth(std::min(textWidth, hardLimit * 3 / 4));
    }
    return box.exec();
}

// The file dialog's detail list, sized so that its last column, the dates, shows whole.
void showEveryColumn(QFileDialog& dialog)
{
    // Found by the internal object name of the dialog's list; if it is absent or has no columns,
    // nothing is resized.
    const auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list == nullptr || list->header()->count() == 0) {
        return;
    }
    const QHeaderView* header = list->header();
    const int last = header->count() - 1;
    const QFontMetrics metrics = list->fontMetrics();
    // A fixed sample time in the system's short format, with every field two digits long, stands
    // for the widest date the column must show.
    const QString date = QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)),
                                                    QLocale::ShortFormat);
    const int dateWidth =
        std::max(header->sectionSizeHint(last),
                 metrics.horizontalAdvance(date) + 2 * metrics.averageCharWidth());
    if (header->sectionSize(last) < dateWidth) {
        list->header()->resizeSection(last, dateWidth);
    }
    // missing is how far the widened last column would reach past the visible list; the dialog
    // grows by that much, but never beyond the width of the available screen area.
    const int missing = header->sectionPosition(last) + dateWidth - list->viewport()->width();
    if (missing > 0) {
        dialog.resize(std::min(dialog.width() + missing, availableArea(&dialog).width()),
                      dialog.height());
    }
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
        const int button =
            showMessage(parent, QMessageBox::Question, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (button == QMessageBox::Yes) {
            return Answer::Yes;
        }
        // Any result other than Yes or No counts as Cancel.
        return button == QMessageBox::No ? Answer::No : Answer::Cancel;
    }

    void information(QWidget* parent, const QString& text) override
    {
        showMessage(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
    }

    void warning(QWidget* parent, const QString& text) override
    {
        showMessage(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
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
        // selectedFilter is 1-based; 0, or an index past the end of the list, leaves the dialog's
        // own default.
        if (selectedFilter >= 1 && selectedFilter <= entries.size()) {
            dialog.selectNameFilter(entries.at(selectedFilter - 1));
        }
        const QFileInfo start(path);
        // A path that does not exist is not a directory, so it is taken as a file to preselect in
        // its parent folder; an empty path leaves the dialog's default folder.
        if (start.isDir()) {
            dialog.setDirectory(path);
        } else if (!path.isEmpty()) {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
        // One size for every file dialog: the one the user gave it last, or one that
        // shows every column of the file list.
        QSettings settings(QStringLiteral("Tolm"), QStringLiteral("Sondrel"));
        // The group name comes from FileChoices.h; every file dialog reads and writes the same
        // size key under it.
        settings.beginGroup(QLatin1String(kFileDialogsGroup));
        const QSize stored = settings.value(kFileDialogSizeKey).toSize();
        if (stored.isValid()) {
            // A stored size is clipped to the parent's screen; with no size stored, the columns
            // are fitted once the dialog runs, because the zero-delay timer fires only inside
            // exec's event loop.
            dialog.resize(stored.boundedTo(availableArea(parent).size()));
        } else {
            QTimer::singleShot(0, &dialog, [&dialog] { showEveryColumn(dialog); });
        }
        const int result = dialog.exec();
        // The size is written after the dialog closes, even when it was cancelled, but only if it
        // is new or has changed.
        if (!stored.isValid() || dialog.size() != stored) {
            settings.setValue(kFileDialogSizeKey, dialog.size());
        }
        if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        // The chosen filter is looked up among the rewritten entries, which keep the caller's
        // order, so the index matches the caller's list; a filter that is not found gives 0.
        return {dialog.selectedFiles().constFirst(),
                static_cast<int>(entries.indexOf(dialog.selectedNameFilter())) + 1};
    }
};

UserPrompts* g_installed = nullptr;

} // namespace

UserPrompts& UserPrompts::instance()
{
    // Built on first use and kept until the program exits; install(nullptr) makes it the answer
    // again.
    static QtPrompts qtPrompts;
    return g_installed ? *g_installed : qtPrompts;
}

void UserPrompts::install(UserPrompts* prompts)
{
    g_installed = prompts;
}
