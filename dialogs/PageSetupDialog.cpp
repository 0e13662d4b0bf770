/*
 * Edits a QPrinter's page layout: paper size from a fixed list, orientation and four margins in
 * millimetres. The constructor reads the printer's current layout into the widgets. Only accept
 * writes a new layout back, so Cancel leaves the printer untouched. m_margins is indexed left,
 * top, right, bottom throughout, in the same order as kMarginNames, the values array and
 * QMarginsF.
 */
#include "dialogs/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The paper sizes offered, the printer's own added when it is not among them.
constexpr std::array kPaperSizes{QPageSize::A4, QPageSize::Letter, QPageSize::Legal,
                                 QPageSize::A3, QPageSize::A5,     QPageSize::B5};
// Labels in m_margins order, each with its own mnemonic.
constexpr std::array kMarginNames{"&Left:", "&Top:", "&Right:", "&Bottom:"};
// The upper bound of each margin spin box, in millimetres.
constexpr double kMaxMargin = 100;

} // namespace

CPageSetupDialog::CPageSetupDialog(QPrinter& printer, QWidget* parent)
    : CTintedDialog(parent), m_paperSize(new QComboBox(this)),
      m_portrait(new QRadioButton(tr("P&ortrait"), this)),
      m_landscape(new QRadioButton(tr("L&andscape"), this)), m_printer(printer)
{
    setWindowTitle(tr("Page Setup"));
    const QPageLayout layout = printer.pageLayout();

    for (const QPageSize::PageSizeId id : kPaperSizes) {
        // Each entry carries its PageSizeId as data, which is how the current size is found and
        // how accept reads the choice.
        m_paperSize->addItem(QPageSize::name(id), QVariant::fromValue(id));
    }
    const QPageSize::PageSizeId current = layout.pageSize().id();
    // A size not in the list, such as A6, is appended as one more entry. The lookup below then
    // always finds the printer's size.
    if (m_paperSize->findData(QVariant::fromValue(current)) < 0) {
        m_paperSize->addItem(layout.pageSize().name(), QVariant::fromValue(current));
    }
    m_paperSize->setCurrentIndex(m_paperSize->findData(QVariant::fromValue(current)));
    (layout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);

    // Read in millimetres to match the spin boxes and the unit accept writes back.
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const std::array<double, 4> values{margins.left(), margins.top(), margins.right(),
                                       margins.bottom()};
    auto* marginBox = new QGroupBox(tr("Margins (millimetres)"), this);
    auto* marginForm = new QFormLayout(marginBox);
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_margins[i] = new QDoubleSpinBox(marginBox);
        // The spin box clamps a value outside 0 to 100 when it is set, so a 120 mm margin is shown
        // and saved as 100.0.
        m_margins[i]->setRange(0, kMaxMargin);
        m_margins[i]->setDecimals(1);
        m_margins[i]->setValue(values[i]);
        marginForm->addRow(tr(kMarginNames[i]), m_margins[i]);
    }

    auto* paperForm = new QFormLayout;
    paperForm->addRow(tr("&Size:"), m_paperSize);
    auto* orientationBox = new QGroupBox(tr("Orientation"), this);
    auto* orientation = new QVBoxLayout(orientationBox);
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(orientationBox);
    columns->addWidget(marginBox);
    auto* main = new QVBoxLayout(this);
    main->addLayout(paperForm);
    main->addLayout(columns);
    main->addWidget(buttons);
}

void CPageSetupDialog::accept()
{
    // The paper size comes from the current entry's data, not its text.
    const auto size = m_paperSize->currentData().value<QPageSize::PageSizeId>();
    const QMarginsF margins(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                            m_margins[3]->value());
    // Rebuilds the whole layout, so size, orientation and all four margins are written together.
    m_printer.setPageLayout(QPageLayout(
        QPageSize(size), m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
        margins, QPageLayout::Millimeter));
    CTintedDialog::accept();
}
