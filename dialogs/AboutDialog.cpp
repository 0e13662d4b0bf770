#include "dialogs/AboutDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>

CAboutDialog::CAboutDialog(QWidget* parent) : CTintedDialog(parent)
{
    setWindowTitle(QStringLiteral("About Sondrel"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/sondrel.png")).pixmap(32, 32));
    auto* name = new QLabel(
        QStringLiteral("Sondrel Version %1").arg(QCoreApplication::applicationVersion()), this);
    auto* about = new QLabel(
        QStringLiteral("Librarian for PPG Wave 2.2/2.3 and Waldorf Wave 2.V sound programs"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(about, 1, 1);
    layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
