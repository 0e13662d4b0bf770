// "Select file type": which instrument generation a memory image comes from,
// asked when an import's chosen filter is not the first.
#pragma once

#include "shell/TintedDialog.h"

class QRadioButton;

class CFileTypeDialog : public CTintedDialog {
    Q_OBJECT

public:
    explicit CFileTypeDialog(QWidget* parent = nullptr);

    // The image type for loading: -1 automatic (m_nType 0), else m_nType + 1 (2 or 3).
    [[nodiscard]] int ImageType() const;

    // The selected button: 0 Automatic, 1 Wave 2.2, 2 Wave 2.3.
    int m_nType = 0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* m_buttons[3];
};
