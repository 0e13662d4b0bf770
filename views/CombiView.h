// The combiprogram list of a document, opened from its program list.
#pragma once

#include "views/BankListView.h"

class CCombiView : public CBankListView {
    Q_OBJECT

public:
    explicit CCombiView(CDocument* document);
    ~CCombiView() override;

protected:
    void ShowOtherView() override;
    void RegisterWithDocument(bool registered) override;
};
