// The base of every dialog of the program: white text on a blue background, with
// a lighter blue behind editable edit boxes and list boxes. A read-only edit box
// shows the dialog background, as a static text would.
#pragma once

#include <QColor>
#include <QDialog>

class CTintedDialog : public QDialog {
    Q_OBJECT
public:
    explicit CTintedDialog(QWidget* parent = nullptr);

    // Stores the colour scheme; every dialog uses this one.
    virtual void SetColors();

    // Paints the dialog and every control in it. Runs on every show; call it again
    // after adding controls or changing their read-only state while shown.
    void ApplyColors();

    // Dialog units in pixels of the dialog's font: a unit across is a quarter of the
    // average character width, a unit down an eighth of the character height.
    QSize MapDialogRect(QSize dialogUnits) const;

    QColor m_textColor;
    QColor m_backColor;
    QColor m_editBackColor;

protected:
    void showEvent(QShowEvent* event) override;
};
