// The About box: the application icon beside its name, version and purpose, in
// the classic box of 235 by 55 dialog units.
#pragma once

#include "shell/TintedDialog.h"

class CAboutDialog : public CTintedDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};
