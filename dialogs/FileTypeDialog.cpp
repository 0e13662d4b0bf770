/*
 * Asks which instrument generation a memory image comes from, with three exclusive radio buttons.
 * The choice lives in m_nType, an index 0 to 2 that matches the button group's ids and the
 * m_buttons array. accept copies the checked button into m_nType, and showEvent puts m_nType back
 * onto the buttons. ImageType turns the index into the value a load takes.
 */
#include "dialogs/FileTypeDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returned by ImageType for the Automatic choice.
constexpr int kAutomaticImageType = -1;
constexpr int kIconSize = 32;

} // namespace

CFileTypeDialog::CFileTypeDialog(QWidget* parent)
    : CTintedDialog(parent), m_buttons{new QRadioButton(tr("&Automatic"), this),
                                       new QRadioButton(tr("Wave 2.&2"), this),
                                       new QRadioButton(tr("Wave 2.&3"), this)}
{
    setWindowTitle(tr("Select file type"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/sondrel.png")).pixmap(kIconSize));
    auto* prompt = new QLabel(tr("Please specify the file type:"), this);

    auto* group = new QButtonGroup(this);
    auto* choices = new QVBoxLayout;
    choices->addWidget(prompt);
    // Each id equals the button's index, the same index m_nType uses.
    for (int i = 0; i < 3; ++i) {
        group->addButton(m_buttons[i], i);
        choices->addWidget(m_buttons[i]);
    }
    choices->addStretch();

    auto* ok = new QPushButton(tr("OK"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addLayout(choices, 0, 1);
    layout->addLayout(buttons, 0, 2);
    layout->setColumnStretch(1, 1);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CFileTypeDialog::ImageType() const
{
    // For example, m_nType 0 gives -1, 1 gives 2 and 2 gives 3.
    return m_nType == 0 ? kAutomaticImageType : m_nType + 1;
}

// The selection moves into m_nType when the dialog is confirmed and back onto the
// buttons whenever it shows.
void CFileTypeDialog::accept()
{
    // The group makes the buttons exclusive, so at most one is checked. If none is, m_nType keeps
    // its earlier value.
    for (int i = 0; i < 3; ++i) {
        if (m_buttons[i]->isChecked()) {
            m_nType = i;
        }
    }
    CTintedDialog::accept();
}

void CFileTypeDialog::showEvent(QShowEvent* event)
{
    // An m_nType outside 0 to 2 leaves the buttons as they are, with no focus set.
    if (m_nType >= 0 && m_nType < 3) {
        m_buttons[m_nType]->setChecked(true);
        m_buttons[m_nType]->setFocus();
    }
    CTintedDialog::showEvent(event);
    // The round buttons keep a white face, so the choice shows on the blue background.
    for (QRadioButton* button : m_buttons) {
        // Applied after CTintedDialog::showEvent has run, on each show.
        QPalette palette = button->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        button->setPalette(palette);
    }
}
