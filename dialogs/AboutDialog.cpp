/*
 * Builds the About box: the icon, the name with the running application's version, a one-line
 * purpose and an OK button, side by side. Its size starts from the classic box's dialog units and
 * grows only where the laid-out content needs more.
 */
#include "dialogs/AboutDialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The box's size in dialog units, and the icon's in pixels.
constexpr QSize kAboutUnits(235, 55);
constexpr int kIconPixels = 32;

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : CTintedDialog(parent)
{
    setWindowTitle(QStringLiteral("About Sondrel"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/sondrel.png")).pixmap(kIconPixels, kIconPixels));
    // Fixed so the layout can neither stretch nor squeeze the icon.
    icon->setFixedSize(kIconPixels, kIconPixels);
    auto* name = new QLabel(
        QStringLiteral("Sondrel Version %1").arg(QCoreApplication::applicationVersion()), this);
    auto* about = new QLabel(
        QStringLiteral("Librarian for PPG Wave 2.2/2.3 and Waldorf Wave 2.V sound programs"), this);
    about->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(about);
    texts->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    layout->addWidget(buttons, 0, Qt::AlignTop);

    // The proportions of the classic box; a larger font that needs more room gets it.
    const QSize size = MapDialogRect(kAboutUnits);
    // Activates the layout first so its height-for-width is computed from current hints. For
    // example, if the box maps to 470 by 110 pixels but the texts need 130 at that width, the
    // height becomes 130.
    layout->activate();
    const int height = std::max(size.height(), layout->totalHeightForWidth(size.width()));
    setFixedSize(std::max(size.width(), minimumSizeHint().width()), height);
}
