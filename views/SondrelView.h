// The program list of a document.
#pragma once

#include "app/View.h"

class CSondrelDoc;
class QTreeView;

class CSondrelView : public CView {
    Q_OBJECT
public:
    explicit CSondrelView(CSondrelDoc* document);
    ~CSondrelView() override;

    CSondrelDoc* GetDocument() const;

    void OnInitialUpdate() override;
    bool OnCmdMsg(int id) override;
    std::optional<bool> OnUpdateCmdUI(int id) override;

private:
    QTreeView* m_pList;
};
