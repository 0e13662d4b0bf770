// What the two parameter dialogs share: the listing of one record in a read-only,
// fixed-pitch 8-point text box, the record's number in the caption, and Save...,
// which writes the listing unchanged to a listing file and leaves the dialog open.
#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <string_view>

#include "shell/TintedDialog.h"

class QPlainTextEdit;
class QPushButton;

class CListingDialog : public CTintedDialog {
    Q_OBJECT

public:
    // Builds the listing, sets the caption and the font and shows the text; runs
    // once, when the dialog is first shown, after the opener has chosen the record.
    virtual void OnInitDialog();
    // Asks for a file name (the default one first) and writes the listing there.
    void SaveListing();

    // The listing shown and saved: single-byte text with CR LF line ends.
    std::string m_listing;

protected:
    // captionFormat holds one %1 for the record's number; fileNamePrefix comes
    // before the number in the default file name; size is in dialog units.
    CListingDialog(QWidget* parent, const QString& captionFormat, const QString& fileNamePrefix,
                   QSize dialogUnits);

    // -1 when there is no record.
    [[nodiscard]] virtual int recordNumber() const = 0;
    [[nodiscard]] virtual std::string buildListing() const = 0;
    // The stored name of the record (which is not null).
    [[nodiscard]] virtual std::string_view recordName() const = 0;

    void showEvent(QShowEvent* event) override;

private:
    // The prefix and the number as "%03d", then "_" and the name exactly as stored
    // when it is not empty, then ".lst".
    [[nodiscard]] QString defaultFileName() const;

    QString m_captionFormat;
    QString m_fileNamePrefix;
    QPlainTextEdit* m_text;
    QPushButton* m_okButton;
    QFont m_font;
    bool m_initialized = false;
};

// The listing font: "Courier New" where present, otherwise the system's fixed font; 8 points.
QFont listingFont();
