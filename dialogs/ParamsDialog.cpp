/*
 * Shows one record's parameter listing in a read-only, unwrapped, fixed-pitch text box and lets
 * the user save it. A ParamsDialogKind supplies the caption format, the file-name prefix, the size
 * in dialog units and the functions that build the listing and give the stored name from the bank
 * and a record number. The listing is built in OnInitDialog when the dialog first shows, after the
 * opener has set the record. SaveListing writes that same text and leaves the dialog open.
 */
#include "dialogs/ParamsDialog.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "files/FileIO.h"
#include "model/Failure.h"
#include "shell/FileChoices.h"
#include "shell/UserPrompts.h"

namespace {

constexpr int kListingPoints = 8;
// Written in the pipe-separated form, which qtFilters turns into Qt filters.
const char* const kListingFilters = "Listing Files (*.lst)|*.lst|All Files (*.*)|*.*||";
const char* const kListingSuffix = "lst";

} // namespace

QFont listingFont()
{
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kListingPoints);
    font.setWeight(QFont::Normal);
    // The TypeWriter hint steers font matching toward a fixed-pitch face if the chosen family is
    // replaced.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

CParamsDialog::CParamsDialog(QWidget* parent, const ParamsDialogKind& kind)
    : CTintedDialog(parent), m_kind(kind), m_text(new QPlainTextEdit(this)),
      m_okButton(new QPushButton(tr("OK"), this))
{
    // The raw format stands as the title until OnInitDialog fills in the number.
    setWindowTitle(QString::fromLatin1(m_kind.captionFormat));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* saveButton = new QPushButton(tr("&Save..."), this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Saving does not close the dialog; only OK does.
    connect(saveButton, &QPushButton::clicked, this, &CParamsDialog::SaveListing);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(saveButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    setTabOrder(m_okButton, saveButton);
    setTabOrder(saveButton, m_text);

    // Resized, not fixed, so the user can enlarge the box to read long lines.
    resize(MapDialogRect(m_kind.dialogUnits));
}

void CParamsDialog::OnInitDialog()
{
    // Guarded so that showing the dialog again keeps the listing, title and scroll position built
    // the first time.
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    const int number = recordNumber();
    // With no record the listing stays empty and the bank is not touched.
    m_listing = number >= 0 ? m_kind.listing(*m_bank, number) : std::string();
    setWindowTitle(QString::fromLatin1(m_kind.captionFormat).arg(number));
    m_font = listingFont();
    m_text->setFont(m_font);
    // The box shows lines; the CR of each CR LF belongs to the saved file only.
    m_text->setPlainText(QString::fromLatin1(m_listing).remove(QLatin1Char('\r')));
    m_text->moveCursor(QTextCursor::Start);
    m_text->ensureCursorVisible();
    m_okButton->setFocus();
}

void CParamsDialog::showEvent(QShowEvent* event)
{
    // Runs before the base showEvent, so the text and focus are set when the window appears.
    OnInitDialog();
    CTintedDialog::showEvent(event);
}

QString CParamsDialog::defaultFileName() const
{
    // Example: prefix "C", number 7 and stored name "BRASS" give "C007_BRASS.lst". An empty name
    // gives "C007.lst".
    const int number = recordNumber();
    QString name = QString::fromLatin1(m_kind.fileNamePrefix) +
                   QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
    // Needs a valid number and bank, which SaveListing's check at its start ensures.
    const std::string_view stored = m_kind.name(*m_bank, number);
    if (!stored.empty()) {
        name += QLatin1Char('_') + QString::fromLatin1(stored);
    }
    return name + QLatin1Char('.') + QLatin1String(kListingSuffix);
}

// A failed write names the file and the reason; an existing file is replaced only
// as a whole, so a failure leaves it as it was.
void CParamsDialog::SaveListing()
{
    // Without a record there is nothing to save, so no dialog is opened.
    if (recordNumber() < 0) {
        return;
    }
    UserPrompts& prompts = UserPrompts::instance();
    const QDir folder(fileDialogFolder(FileDialogKind::Listing, activeDocumentPath(this)));
    const QString chosen = prompts
                               .getSaveFileName(this, tr("Save As"), qtFilters(kListingFilters), 1,
                                                folder.filePath(defaultFileName()))
                               .path;
    if (chosen.isEmpty()) {
        return;
    }
    // The folder is remembered as soon as a name is chosen, even if the step below then returns an
    // empty path and nothing is written.
    rememberFileDialogFolder(FileDialogKind::Listing, chosen);
    const QString path = completedSavePath(this, chosen, QLatin1String(kListingSuffix));
    if (path.isEmpty()) {
        return;
    }
    try {
        // The listing is written byte for byte, keeping the CR LF line ends the text box drops.
        const std::vector<std::uint8_t> bytes(m_listing.begin(), m_listing.end());
        sondrel::writeFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    } catch (const sondrel::Failure& failure) {
        // The failure is reported and the dialog stays open, so the user can try again.
        prompts.warning(this, fileFailureMessage(FileAction::Write, path, failure));
    }
}
