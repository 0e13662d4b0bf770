// The About box: the application icon, name and version.
#pragma once

#include "app/TintedDialog.h"

class CAboutDialog : public CTintedDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};
