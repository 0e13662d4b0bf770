// The program list of a document: the first window of every document.
#pragma once

#include "views/BankListView.h"

class CSondrelView : public CBankListView {
    Q_OBJECT

public:
    explicit CSondrelView(CDocument* document);
    ~CSondrelView() override;

protected:
    void ShowOtherView() override;
    void RegisterWithDocument(bool registered) override;
};
