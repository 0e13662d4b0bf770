// The parameter dialog of either kind of record: the record's listing in a
// read-only, fixed-pitch 8-point text box, the record's number in the caption, and
// Save..., which writes the listing unchanged to a listing file and leaves the
// dialog open. CProgramParamsDialog and CCombiParamsDialog name the record.
#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <string_view>

#include "shell/TintedDialog.h"

class QPlainTextEdit;
class QPushButton;

namespace sondrel {
class Bank;
}

// What differs between the two parameter dialogs.
struct ParamsDialogKind {
    const char* captionFormat;  // one %1 for the record's number
    const char* fileNamePrefix; // before the number in the default file name
    QSize dialogUnits;
    std::string (*listing)(const sondrel::Bank& bank, int position);
    std::string_view (*name)(const sondrel::Bank& bank, int position);
};

class CParamsDialog : public CTintedDialog {
    Q_OBJECT

public:
    // Builds the listing, sets the caption and the font and shows the text; runs
    // once, when the dialog is first shown, after the opener has chosen the record.
    virtual void OnInitDialog();
    // Asks for a file name (the default one first) and writes the listing there.
    void SaveListing();

    // The listing shown and saved: single-byte text with CR LF line ends.
    std::string m_listing;
    // The Bank that holds the record shown; not owned.
    const sondrel::Bank* m_bank = nullptr;

protected:
    CParamsDialog(QWidget* parent, const ParamsDialogKind& kind);

    // The record's position in m_bank; -1 when there is no record.
    [[nodiscard]] virtual int recordNumber() const = 0;

    void showEvent(QShowEvent* event) override;

private:
    // The prefix and the number as "%03d", then "_" and the name exactly as stored
    // when it is not empty, then ".lst".
    [[nodiscard]] QString defaultFileName() const;

    const ParamsDialogKind& m_kind;
    QPlainTextEdit* m_text;
    QPushButton* m_okButton;
    QFont m_font;
    bool m_initialized = false;
};

// The listing font: "Courier New" where present, otherwise the system's fixed font; 8 points.
QFont listingFont();
