// The About box: the application icon, name and version.
#pragma once

#include "shell/TintedDialog.h"

class CAboutDialog : public CTintedDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};
