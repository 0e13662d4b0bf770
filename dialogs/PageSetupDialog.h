// Page setup for a printer that is no native one (output to PDF, where there is no
// print server): the paper size, the orientation and the margins.
#pragma once

#include "shell/TintedDialog.h"

class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QRadioButton;

class CPageSetupDialog : public CTintedDialog {
    Q_OBJECT
public:
    // Shows the printer's page layout; OK gives the printer the one chosen.
    explicit CPageSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

    void accept() override;

    QComboBox* m_paperSize;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    // Left, top, right, bottom, in millimetres.
    QDoubleSpinBox* m_margins[4];

private:
    QPrinter& m_printer;
};
