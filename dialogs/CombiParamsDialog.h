// The parameters of one combiprogram as its listing, with Save... to a listing file.
#pragma once

#include "dialogs/ParamsDialog.h"

namespace sondrel {
class Combiprogram;
}

class CCombiParamsDialog : public CParamsDialog {
    Q_OBJECT

public:
    explicit CCombiParamsDialog(QWidget* parent);

    // The combiprogram shown (may be null), in m_bank; not owned.
    const sondrel::Combiprogram* m_record = nullptr;

protected:
    [[nodiscard]] int recordNumber() const override;
};
