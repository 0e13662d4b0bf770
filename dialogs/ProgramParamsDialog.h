// The parameters of one program as its listing, with Save... to a listing file.
#pragma once

#include "dialogs/ParamsDialog.h"

namespace sondrel {
class Program;
}

class CProgramParamsDialog : public CParamsDialog {
    Q_OBJECT

public:
    explicit CProgramParamsDialog(QWidget* parent);

    // The program shown (may be null), in m_bank; not owned.
    const sondrel::Program* m_record = nullptr;

protected:
    [[nodiscard]] int recordNumber() const override;
};
