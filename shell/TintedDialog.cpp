/*
 * Colours a dialog and all of its descendant widgets through their palettes. SetColors fills the
 * three colour members; ApplyColors copies them into the dialog's palette and then into each
 * child's; showEvent repeats that, so widgets added after construction are covered. For each
 * child, the nearest ancestor that is an edit box, spin box or item view decides whether it gets
 * the edit background. MapDialogRect converts dialog units to pixels from the dialog's current
 * font.
 */
#include "shell/TintedDialog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

enum class Kind { Edit, ReadOnlyEdit, Other };

// Controls the user types into or picks from get the edit background, unless
// they are read-only: those read like static text.
Kind kindOf(const QWidget* widget)
{
    const auto edit = [](bool readOnly) { return readOnly ? Kind::ReadOnlyEdit : Kind::Edit; };
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return edit(line->isReadOnly());
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return edit(text->isReadOnly());
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return edit(plain->isReadOnly());
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return edit(spin->isReadOnly());
    }
    // Item views count as editable whatever their edit triggers; a widget of none of the listed
    // kinds is Other.
    return qobject_cast<const QAbstractItemView*>(widget) ? Kind::Edit : Kind::Other;
}

// The parts of a control (the viewport of a text box, the scroll bars of a list)
// take the colours of the control they belong to.
bool takesEditBackground(const QWidget* widget, const QWidget* dialog)
{
    // The nearest edit-like widget from the child upward decides; the walk stops at the dialog, so
    // a plain label or button gets the dialog background.
    for (const QWidget* w = widget; w && w != dialog; w = w->parentWidget()) {
        const Kind kind = kindOf(w);
        if (kind != Kind::Other) {
            return kind == Kind::Edit;
        }
    }
    return false;
}

void setColours(QPalette& palette, const QColor& text, const QColor& back, const QColor& base)
{
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base);
}

} // namespace

CTintedDialog::CTintedDialog(QWidget* parent) : QDialog(parent)
{
    // This call runs from the base constructor, where a derived dialog's override of SetColors
    // does not yet run, so the first ApplyColors uses this class's scheme.
    SetColors();
    setAutoFillBackground(true);
    ApplyColors();
}

void CTintedDialog::SetColors()
{
    m_textColor = QColor(255, 255, 255);
    m_backColor = QColor(0, 0, 204);
    m_editBackColor = QColor(64, 64, 204);
}

void CTintedDialog::ApplyColors()
{
    QPalette dialogPalette = palette();
    setColours(dialogPalette, m_textColor, m_backColor, m_editBackColor);
    setPalette(dialogPalette);

    // findChildren is recursive, so nested controls and their internal parts are all covered;
    // Window and Button always get the dialog background, and only Base varies.
    for (QWidget* child : findChildren<QWidget*>()) {
        QPalette childPalette = child->palette();
        const QColor base = takesEditBackground(child, this) ? m_editBackColor : m_backColor;
        setColours(childPalette, m_textColor, m_backColor, base);
        child->setPalette(childPalette);
    }
}

QSize CTintedDialog::MapDialogRect(QSize dialogUnits) const
{
    const QFontMetrics metrics(font());
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The 52 letters' width divided by 26 is twice the average, and adding 1 before halving rounds
    // it: 364 pixels give (14 + 1) / 2 = 7, so 100 units across are 175 pixels; with a 16-pixel
    // font height, 20 units down are 40.
    const int average = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return {dialogUnits.width() * average / 4, dialogUnits.height() * metrics.height() / 8};
}

void CTintedDialog::showEvent(QShowEvent* event)
{
    // Applied before the base show, so the colours are in place for the first paint.
    ApplyColors();
    QDialog::showEvent(event);
}
